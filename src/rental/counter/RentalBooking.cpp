/*
 * Writes a rental inside one database transaction: the checkout's rows first, then for each copy a
 * conditional status update in LOCACAO, an open-rental row in LOCARFIC and a history row in
 * LOCARHIST. When a copy no longer matches what the counter saw, its update touches no row,
 * writeCopies fails with copyChangedMessage, and the whole unit fails. rentalWritten checks later
 * whether a given control number left a history or cash row behind.
 */
#include "counter/RentalBooking.h"

#include "base/Amount.h"
#include "data/Firebird.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalRules.h"
#include "data/SqlSteps.h"
#include "data/Transaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// A null bound as a null of the column's type, which the driver needs.
template <typename T>
QVariant orNull(const QVariant &v)
{
    // A plain QVariant() carries no type, so the null is rebuilt with T's metatype.
    return v.isNull() ? QVariant(QMetaType::fromType<T>()) : v;
}

// The three statements are prepared once and bound again for each copy, and the first failure ends
// the loop with its error.
bool writeCopies(const QSqlDatabase &db, const RentalOrder &order, QString *error)
{
    // The copy is taken only as it was seen: a counter that rented it
    // meanwhile changed its status or its count, and this update finds no row.
    QSqlQuery take(db), open(db), history(db);
    if (!take.prepare(QStringLiteral("UPDATE LOCACAO SET STATUS = 'Locado', LOCACAO = COALESCE(LOCACAO, 0) + 1 "
                                     "WHERE CODIGO = ? AND ID IS NOT DISTINCT FROM ? AND STATUS IS NOT DISTINCT FROM ? "
                                     "AND LOCACAO IS NOT DISTINCT FROM ?")))
        return SqlSteps::failed(take, error);
    if (!open.prepare(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CONTROLE, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
                                     "VALUES (GEN_ID(LOCARFIC, 1), ?, ?, ?, ?, ?, ?, 0, ?)")))
        return SqlSteps::failed(open, error);
    if (!history.prepare(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) "
                                        "VALUES (GEN_ID(LOCARHIST, 1), ?, ?, ?, ?)")))
        return SqlSteps::failed(history, error);
    const QString customer = RentalRules::openRentalCustomer(order.customerCode);
    for (const BookedCopy &c : order.copies) {
        take.addBindValue(c.code);
        take.addBindValue(orNull<int>(c.id));
        take.addBindValue(orNull<QString>(c.statusSeen));
        take.addBindValue(orNull<int>(c.timesSeen));
        if (!TransactionScope::exec(take))
            return SqlSteps::failed(take, error);
        // Zero affected rows means ID, STATUS or LOCACAO changed since the copy was read. The
        // false returned here makes the unit in bookRental fail.
        if (take.numRowsAffected() < 1) {
            if (error)
                *error = copyChangedMessage(c.code);
            return false;
        }
        // These are bound in column order: copy code, control, customer, DTLOCACAO from the copy's
        // due date, DATA from the rental date, the price as a double, and the payment form. ID
        // comes from the generator, and TIPO is fixed at 0.
        for (const QVariant &v : {QVariant(c.code), QVariant(order.control), QVariant(customer), QVariant(c.due),
                                  QVariant(order.rentalDate), QVariant(Amount::toDouble(c.price)), QVariant(order.paymentForm)})
            open.addBindValue(v);
        if (!TransactionScope::exec(open))
            return SqlSteps::failed(open, error);
        // Here CODIGO takes the customer code and CODFILME the copy code, the reverse of
        // LOCARFIC's CODIGO.
        for (const QVariant &v : {QVariant(order.customerCode), QVariant(order.rentalDate), QVariant(c.code), QVariant(order.control)})
            history.addBindValue(v);
        if (!TransactionScope::exec(history))
            return SqlSteps::failed(history, error);
    }
    return true;
}

}

QString copyChangedMessage(const QString &code)
{
    // The message names the copy and tells the operator to take it out with F7 and confirm again.
    return QStringLiteral("|    Filme %1 foi locado ou devolvido em outro terminal.    |\n"
                          "|    Nada foi gravado: retire-o da locação [F7] e confirme de novo.    |")
        .arg(code);
}

bool bookRental(const QSqlDatabase &db, const RentalOrder &order, RentalCheckout &checkout, QString *error)
{
    QString unitError, runError;
    // unitError is cleared at the start of each call, in case run calls the lambda more than once.
    // writeCopies runs only after the checkout rows were written.
    const bool ok = TransactionScope::run(db, [&] {
        unitError.clear();
        return checkout.writeRows(db, &unitError) && writeCopies(db, order, &unitError);
    }, &runError);
    if (!ok && error)
        *error = runError.isEmpty() ? unitError : runError;
    return ok;
}

std::optional<bool> rentalWritten(const QSqlDatabase &db, int control, QString *error)
{
    // A rental writes its cash row whatever it holds, and a history row per
    // copy; a return takes neither away.
    return SqlSteps::exists(db,
                             QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM LOCARHIST WHERE CONTROLE = ?) "
                                            "OR EXISTS (SELECT 1 FROM LOCARCAIXA WHERE CONTROLE = ?)"),
                             {control, control}, error);
}
