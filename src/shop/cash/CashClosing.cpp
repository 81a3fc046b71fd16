/*
 * Reads the figures of one cash closing and formats the 40-column text report from them.
 * LoadCashClosing resets the struct, then runs the readers in a fixed order inside one read scope:
 * the heading (date and float), the sales by kind with the on-account discounts, the expenses, the
 * receivables settled in the cash, and the items when asked. Each reader converts money to cents
 * as it reads and adds to the struct's running totals, so CashClosing's derived totals need no
 * further pass. CashClosingText only formats what the struct holds.
 */
#include "cash/CashClosing.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/ReadRows.h"
#include "data/Transaction.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"

#include <QHash>
#include <QSqlQuery>

namespace {

// A null amount counts as 0; any other amount becomes cents through Amount, so every total below
// adds integers.
qint64 cents(const QVariant &v)
{
    return v.isNull() ? 0 : Amount::fromDouble(v.toDouble());
}

// The total a settled receivable counts in, by the first character of its
// number; null for a number that names no kind of payment.
qint64 *kindTotal(CashClosing *c, const QString &duplicata)
{
    // Only the first character after trimming matters: " 3015" counts in carnet, while a number
    // starting with "4", or an empty one, gets null and is left out of every total.
    const QString kind = duplicata.trimmed().left(1);
    if (kind == QLatin1String("0"))
        return &c->avista;
    if (kind == QLatin1String("1"))
        return &c->cheques;
    if (kind == QLatin1String("2"))
        return &c->credito;
    if (kind == QLatin1String("3"))
        return &c->carnet;
    if (kind == QLatin1String("5"))
        return &c->debito;
    return nullptr;
}

bool readSales(const QSqlDatabase &db, CashClosing *c, QString *error)
{
    QSqlQuery q(db);
    QHash<qint64, qint64> onAccount; // sale number -> gross, of the sales on account
    // Sales are the RECARQ rows whose CAIXA is this cash; each row counts VALOR plus JUROS in the
    // total of its kind.
    const bool read = ReadRows::run(q, QStringLiteral("SELECT DUPLICATA, VALOR, JUROS, NFISCAL FROM RECARQ WHERE CAIXA = ? ORDER BY CAIXA, ID"),
                                    {c->caixa}, [&](const QSqlQuery &r) {
                                        qint64 *total = kindTotal(c, r.value(0).toString());
                                        if (!total)
                                            return true;
                                        *total += cents(r.value(1)) + cents(r.value(2));
                                        // For a carnet row that has a sale number, only VALOR
                                        // (without interest) is gathered per sale, to be set
                                        // against that sale's FATURA value.
                                        if (total == &c->carnet && !r.value(3).isNull())
                                            onAccount[r.value(3).toLongLong()] += cents(r.value(1));
                                        return true;
                                    },
                                    error);
    // With no on-account sales there is no discount to find, so FATURA is not read.
    if (!read || onAccount.isEmpty())
        return read;
    // The discount of a sale on account is its gross less what the sale row
    // says it was sold for.
    QSqlQuery f(db);
    QHash<qint64, qint64> net;
    if (!ReadRows::run(f, QStringLiteral("SELECT NOTA, VALOR FROM FATURA WHERE CAIXA = ? ORDER BY CAIXA, ID"), {c->caixa},
                       [&](const QSqlQuery &r) {
                           // Only the first FATURA row of each NOTA, by ID, is kept; rows without
                           // a number are skipped.
                           if (!r.value(0).isNull() && !net.contains(r.value(0).toLongLong()))
                               net.insert(r.value(0).toLongLong(), cents(r.value(1)));
                           return true;
                       },
                       error))
        return false;
    for (auto it = onAccount.cbegin(); it != onAccount.cend(); ++it) {
        const auto sold = net.constFind(it.key());
        // A discount counts only when the sale row is below the gross, and a negative sale value
        // counts as 0. Gross 10000 with sold 9500 adds 500, sold -100 adds 10000, and a sale
        // missing from FATURA adds nothing.
        if (sold != net.cend() && *sold < it.value())
            c->descontosCarnet += it.value() - qMax<qint64>(*sold, 0);
    }
    return true;
}

bool readExpenses(const QSqlDatabase &db, CashClosing *c, QString *error)
{
    QSqlQuery q(db);
    return ReadRows::run(q, QStringLiteral("SELECT DATA, HISTORICO, VALOR FROM DESPLOJA WHERE CAIXA = ? ORDER BY CAIXA, ID"), {c->caixa},
                         [&](const QSqlQuery &r) {
                             // Each expense is kept for the report's list and added to despesas in
                             // the same pass.
                             CashClosing::Expense e{r.value(0).toDate(), r.value(1).toString(), cents(r.value(2))};
                             c->despesas += e.valor;
                             c->expenses.append(e);
                             return true;
                         },
                         error);
}

bool readReceivables(const QSqlDatabase &db, CashClosing *c, QString *error)
{
    QSqlQuery q(db);
    // Receivables settled in this cash are matched on CAIXABAIXA, not on CAIXA as the sales are,
    // and come in duplicata order for the list.
    return ReadRows::run(q,
                         QStringLiteral("SELECT DUPLICATA, VENCIMENTO, NOME, VALOR, JUROS, VALOR3 FROM RECARQ WHERE CAIXABAIXA = ? "
                                        "ORDER BY CAIXABAIXA, DUPLICATA, ID"),
                         {c->caixa}, [&](const QSqlQuery &r) {
                             // A nonzero VALOR3 takes the place of VALOR, and JUROS is added
                             // either way: VALOR 100.00, VALOR3 95.00 and JUROS 2.00 give 9700
                             // cents.
                             const qint64 valor3 = cents(r.value(5));
                             CashClosing::Receivable e{r.value(0).toString(), r.value(1).toDate(), r.value(2).toString(),
                                                       (valor3 != 0 ? valor3 : cents(r.value(3))) + cents(r.value(4))};
                             c->recebidos += e.valor;
                             c->receivables.append(e);
                             return true;
                         },
                         error);
}

bool readItems(const QSqlDatabase &db, CashClosing *c, QString *error)
{
    QSqlQuery q(db);
    // The product of a line is named by its code, unless it was deleted
    // since: a product registered under that code later is another.
    return ReadRows::run(q,
                         QStringLiteral("SELECT e.NFISCAL, e.CODIGO, e.HISTORICO, e.VENDEDOR, e.SAIDA, e.VALOR, "
                                        "IIF(e.EXCLUIDO IS NULL, (SELECT FIRST 1 p.NOME FROM PRODUTOS p WHERE p.CODIGO = e.CODIGO "
                                        "ORDER BY p.CODIGO, p.ID), NULL), e.TOTAL "
                                        "FROM ESTFIC e WHERE e.CAIXA = ? AND e.NFISCAL > 0 ORDER BY e.CAIXA, e.ID"),
                         {c->caixa}, [&](const QSqlQuery &r) {
                             // Only lines with a positive NFISCAL are read, so each item belongs
                             // to a sale; its name is cut to 30 characters for the report.
                             CashClosing::Item i;
                             i.nota = r.value(0).toLongLong();
                             i.codigo = r.value(1).toString();
                             // A line sold under a typed name, or a product deleted since: its own text.
                             i.produto = (r.value(6).isNull() ? r.value(2).toString() : r.value(6).toString()).left(30);
                             i.vendedor = r.value(3);
                             i.quantidade = r.value(4).toDouble();
                             i.unitario = r.value(5).toDouble();
                             // What the line charged, as its exit carries it (a scale
                             // label's amount); an exit of an earlier version has
                             // only its quantity and price.
                             i.total = r.value(7).isNull() ? Amount::fromDouble(i.quantidade * i.unitario) : cents(r.value(7));
                             // itemsTotal adds the same cents each item carries, so it equals the
                             // sum of the listed totals.
                             c->itemsTotal += i.total;
                             c->items.append(i);
                             return true;
                         },
                         error);
}

// The cash's date (of its first stock movement) and its opening float, in
// one read.
bool readHeading(const QSqlDatabase &db, CashClosing *c, QString *error)
{
    QSqlQuery q(db);
    return ReadRows::run(q,
                         QStringLiteral("SELECT (SELECT FIRST 1 DATA FROM ESTFIC WHERE CAIXA = ? ORDER BY CAIXA, ID), "
                                        "(SELECT FIRST 1 ABERTURA FROM CONTDATA WHERE CAIXA = ? ORDER BY CAIXA, ID) FROM RDB$DATABASE"),
                         {c->caixa, c->caixa}, [&](const QSqlQuery &r) {
                             // The query selects from RDB$DATABASE, which has one row, so both
                             // values arrive together. A cash with no movement or no opening row
                             // leaves an invalid date or a 0 float.
                             c->data = r.value(0).toDate();
                             c->reserva = cents(r.value(1));
                             return false;
                         },
                         error);
}

}

bool LoadCashClosing(const QSqlDatabase &db, int caixa, bool withItems, CashClosing *out, QString *error)
{
    *out = CashClosing();
    // The struct was just reset, so totals from an earlier load never carry over.
    out->caixa = caixa;
    // Every reader below runs at the same moment of the database, so the totals match the lists.
    ReadScope moment(db);
    // The readers run in this order and stop at the first failure, leaving error as that reader
    // set it; items are read only when withItems is set.
    return readHeading(db, out, error) && readSales(db, out, error) && readExpenses(db, out, error)
        && readReceivables(db, out, error) && (!withItems || readItems(db, out, error));
}

bool HighestCashWithSales(const QSqlDatabase &db, int *caixa, QString *error)
{
    QSqlQuery q(db);
    *caixa = 0;
    // MAX over an empty FATURA gives null, which toInt turns into the 0 set above.
    return ReadRows::run(q, QStringLiteral("SELECT MAX(CAIXA) FROM FATURA"), {}, [&](const QSqlQuery &r) {
        *caixa = r.value(0).toInt();
        return false;
    }, error);
}

QString ClosingAmount(const QString &pattern, int width, qint64 cents)
{
    return FormatFloatPadLeft(pattern, width, Amount::toDouble(cents));
}

QString ClosingCashNumber(int caixa)
{
    return FormatFloatPadLeft(QStringLiteral("0000000"), 7, caixa);
}

QStringList CashClosingText(const CashClosing &c)
{
    const QString rule38 = RepeatString(QStringLiteral("-"), 38);
    // Both line kinds are 36 characters wide when their captions fit: 24 + 12 and 25 + 11.
    auto line24 = [](const char *caption, qint64 value) {
        return PadRight(QString::fromUtf8(caption), 24) + ClosingAmount(QStringLiteral("#,##0.00"), 12, value);
    };
    auto line25 = [](const QString &caption, qint64 value) {
        return PadRight(caption, 25) + ClosingAmount(QStringLiteral("#,##0.00"), 11, value);
    };
    QStringList l;
    l << QStringLiteral("FECHAMENTO DO CAIXA - NAO FISCAL") << CompanyName << CompanyAddress
      << CompanyCity + QStringLiteral(" - ") + CompanyState
      << QStringLiteral("Cx.:") + ClosingCashNumber(c.caixa) + QStringLiteral(" Data..:") + Format::formatDate(c.data) + QStringLiteral(" Ter.:")
      << RepeatString(QStringLiteral("-"), 40)
      << line24("Total a Vista", c.avista) << line24("Total a C. Debito", c.debito) << line24("Total em Carnet", c.carnet)
      << line24("Total em Cheques-pre", c.cheques) << line24("Total em Cartao Credito", c.credito)
      << PadRight(QStringLiteral(" "), 24) + QStringLiteral("------------") << line24("Total da Venda", c.totalVenda())
      << QString() << CompanyAddress << QStringLiteral("Despesas Gerais") << rule38
      << QStringLiteral("Historico                 Valor") << rule38;
    // A long text keeps its end and pushes its amount along rather than lose it.
    for (const CashClosing::Expense &e : c.expenses)
        l << e.historico.leftJustified(29) + ClosingAmount(QStringLiteral("##,##0.00"), 9, e.valor);
    l << rule38 << PadRight(QStringLiteral("Total das Despesas"), 29) + ClosingAmount(QStringLiteral("##,##0.00"), 9, c.despesas) << QString()
      << QStringLiteral("Duplicata   Vencimento   Valor") << rule38;
    // Each receivable line is its number, a space, the due date and the amount in 11 columns.
    for (const CashClosing::Receivable &r : c.receivables)
        l << r.duplicata + QStringLiteral(" ") + Format::formatDate(r.vencimento) + ClosingAmount(QStringLiteral("#,##0.00"), 11, r.valor);
    // The receivables total sits under its list with a blank caption; the float is shown on its
    // own and is added only in the next total.
    l << rule38 << line25(QStringLiteral(" "), c.recebidos) << QStringLiteral(" ")
      << line25(QStringLiteral("Reserva do Caixa"), c.reserva) << line25(QStringLiteral("Total C/Reser.de Caixa"), c.totalComReserva())
      << QString() << QStringLiteral("P/Dep(Av.+Cobr.-Desp.-Carnet)") << line25(QStringLiteral("Total"), c.deposito());
    return l;
}
