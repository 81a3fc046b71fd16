#include "accounts/DebtList.h"

#include "data/SqlSteps.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "report/Report.h"

namespace DebtList {

namespace {

// Each customer's balance summed on the server over the account's index,
// rounded to cents there as SaldoContaCorrente rounds it: a balance whose
// credits and debits cancel is 0, not a remainder of binary noise.
const QString Settle = QStringLiteral(
    "UPDATE CLIENTES C SET LIMITE = COALESCE((SELECT ROUND(SUM(COALESCE(E.CREDITO, 0)) - SUM(COALESCE(E.DEBITO, 0)), 2) "
    "FROM LOCARCC E WHERE E.CODIGO = C.CODIGO), 0)");

bool settleHere(const QSqlDatabase &db, QString *error) { return SqlSteps::exec(db, Settle, {}, error); }

}

bool settle(const QSqlDatabase &db, QString *error)
{
    return TransactionScope::run(db, [&] { return settleHere(db, error); }, error);
}

bool run(const QSqlDatabase &db, Dataset &tabCliente, Report &report, ReportPageSink &pages, QString *error)
{
    return TransactionScope::run(db, [&] {
        if (!settleHere(db, error))
            return false;
        tabCliente.setFilter(Predicate::notEqual(QStringLiteral("LIMITE"), 0));
        tabCliente.setFiltered(true);
        // Rows read before the statement would show the figures of before.
        if (!tabCliente.open() || !tabCliente.refresh()) {
            if (error)
                *error = tabCliente.lastError();
            return false;
        }
        // The run reads its rows in the transaction open here.
        return report.run(pages, error);
    }, error);
}

void end(Dataset &tabCliente)
{
    tabCliente.setFiltered(false);
}

}
