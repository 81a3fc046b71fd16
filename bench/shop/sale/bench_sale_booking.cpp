// bench_sale_booking [FILE.FDB]: the confirmation of a ten-line sale on the
// benchmark store (50,000 products, 1,000,000 stock movements, 200,000
// sales) through bookSale, against the bare statements doing the same writes
// in one transaction (the desk's row locked, the two counters stepped, the
// discount's expense, the receivable, the sale row, and per line the stock
// lowered and the exit; on account also the customer's row locked, the
// balance summed and the debit), in turns in the same run. The store is left
// as it was found: the rows written are deleted and the counters, the
// stock and the desk put back.
#include "BenchStore.h"
#include "base/Amount.h"
#include "data/LostCommit.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"
#include "sale/SaleBooking.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// Each counter process writes its result line here, and the parent reads it back from the child's
// standard output.
QTextStream out(stdout);

using BenchData::Spread;
using BenchData::spread;

// The lines per sale; productCode turns 0 to 9 into the ten products whose stock is saved and put
// back after the runs.
constexpr int Lines = 10;
// The customer of the on-account sales; its CAPITAL is set to 0 for the runs and restored
// afterwards.
constexpr int Customer = 4321;

// The ratio is the booked median over the bare median, and 0 when the bare median is 0: a bare
// median of 2.0 ms and a booked one of 3.0 ms print 1.50.
void print(const char *what, const std::vector<double> &bare, const std::vector<double> &piece)
{
    const Spread b = spread(bare), d = spread(piece);
    out << QString::asprintf("  %-26s bare %7.3f ms (p90 %7.3f)   venda %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what, b.median,
                             b.p90, d.median, d.p90, b.median > 0 ? d.median / b.median : 0.0);
    out.flush();
}

// Nanoseconds are turned into fractional milliseconds: 1,234,567 ns gives 1.234567 ms, printed as
// 1.235.
double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Returns the first column of the first row, or an invalid QVariant when the statement fails or
// returns no row; the restore later binds these values as they are.
QVariant single(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// Offsets the codes by 101 and pads them to six digits: 0 gives "000101" and 9 gives "000110".
QString productCode(int i) { return QString::number(101 + i).rightJustified(6, QLatin1Char('0')); }

// A fresh order is built for every booking, so each one carries its own LostCommit token.
SaleOrder saleOrder(int cash, bool onAccount)
{
    SaleOrder o;
    o.cashNumber = cash;
    o.kind = onAccount ? SaleKind::OnAccount : SaleKind::Cash;
    o.customerCode = onAccount ? Customer : 0;
    o.customerLabel = onAccount ? QStringLiteral("Cliente: BENCH") : QStringLiteral("Consumidor");
    o.date = QDate::currentDate();
    for (int i = 0; i < Lines; ++i) {
        o.lines << SaleOrderLine{productCode(i), QStringLiteral("PRODUTO"), 1000 + 250 * (i % 2), 199 + i};
        o.grossCents += (199 + i) * (1000 + 250 * (i % 2)) / 1000;
    }
    o.discountCents = 100;
    o.token = LostCommit::newToken();
    return o;
}

// The same writes, written out by hand.
class Bare
{
public:
    explicit Bare(QSqlDatabase db) : m_db(db) {}

    // All statements run in one TransactionScope. m_ok is reset here and cleared by any failed
    // statement, and commit is reached only when every statement succeeded.
    bool book(const SaleOrder &o)
    {
        TransactionScope scope(m_db);
        const QDate day = o.date;
        m_ok = true;
        // Only the lock matters here, and the selected value is discarded. The lock is taken
        // first, so bookings on the same desk row queue at this point.
        run(QStringLiteral("SELECT FIRST 1 CAIXA FROM CONTCAIXA ORDER BY ID WITH LOCK"), {});
        const qint64 net = o.grossCents - o.discountCents;
        if (o.kind == SaleKind::OnAccount) {
            // The lock and the balance sum are taken for their cost only; neither result is used.
            run(QStringLiteral("SELECT CAPITAL FROM CLIENTES WHERE CODIGO = ? ORDER BY ID WITH LOCK"), {o.customerCode});
            run(QStringLiteral("SELECT SUM(CREDITO), SUM(DEBITO) FROM LOCARCC WHERE CODIGO = ?"), {o.customerCode});
        }
        // RETURNING gives the value after the step, so counter - 1 in the expense history is the
        // value the row held before.
        const int counter = run(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1 RETURNING NUMERADOR"), {}).toInt();
        // Only the first CONTDATA row, in ID order, for this cash number is stepped.
        const int coupon = run(QStringLiteral("UPDATE CONTDATA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1 "
                                              "WHERE ID = (SELECT FIRST 1 ID FROM CONTDATA WHERE CAIXA = ? ORDER BY ID) RETURNING NUMERADOR"),
                               {o.cashNumber}).toInt();
        // The sale number is the cash number followed by the coupon padded to five digits: cash 3
        // and coupon 42 give "300042", which becomes the integer 300042.
        const QString number = QString::number(o.cashNumber) + QString::number(coupon).rightJustified(5, QLatin1Char('0'));
        const int sale = number.toInt();
        run(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (GEN_ID(DESPLOJA, 1), ?, ?, ?, ?)"),
            {day, QStringLiteral("Desconto Compra / Cupom %1").arg(counter - 1), Amount::toDouble(o.discountCents), o.cashNumber});
        if (o.kind == SaleKind::OnAccount)
            run(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, DEBITO, HISTORICO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, 'Debito')"),
                {o.customerCode, day, Amount::toDouble(net)});
        // DUPLICATA is the kind's numeric value, a dash and the sale number. The receivable
        // carries the gross amount, while FATURA below carries the net.
        run(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA) "
                           "VALUES (GEN_ID(RECARQ, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QString::number(o.kind) + QLatin1Char('-') + number, o.customerCode, o.customerLabel, day, day, day, o.seller, sale,
             Amount::toDouble(o.grossCents), o.cashNumber});
        run(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA, LANCAMENTO) VALUES (GEN_ID(FATURA, 1), ?, ?, ?, ?, ?, ?, ?)"),
            {sale, day, o.customerLabel, Amount::toDouble(net), o.seller, o.cashNumber, o.token});
        // The stock is lowered on the first PRODUTOS row with the code. Its RETURNING value feeds
        // the ESTFIC exit, so a code with no row leaves that exit with an empty code.
        for (const SaleOrderLine &l : o.lines) {
            const QString code = run(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - ? "
                                                    "WHERE ID = (SELECT FIRST 1 ID FROM PRODUTOS WHERE CODIGO = ? ORDER BY ID) RETURNING CODIGO"),
                                     {double(l.quantityMilli) / 1000.0, l.code})
                                     .toString();
            run(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, VENDEDOR, VALOR, CLIENTE, CAIXA) "
                               "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {code, day, QStringLiteral("Cli: %1   Valor: %2").arg(o.customerCode).arg(l.priceCents), double(l.quantityMilli) / 1000.0,
                 sale, o.seller, Amount::toDouble(l.priceCents), o.customerCode, o.cashNumber});
        }
        return m_ok && scope.commit();
    }

private:
    // The statement is prepared again on each call and its values are bound in order. A failure
    // clears m_ok and yields an invalid QVariant, as does a statement that returns no row, such as
    // an INSERT.
    QVariant run(const QString &sql, const QVariantList &values)
    {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec()) {
            m_ok = false;
            return QVariant();
        }
        return q.next() ? q.value(0) : QVariant();
    }
    QSqlDatabase m_db;
    bool m_ok = true;
};

// The state read before any sale, so the restore can put the store back as it was.
struct Saved
{
    QVariant deskCash, empresa, coupon;
    QList<QVariant> stock;
    QStringList lastIds; // per table, in SavedTables order
};
// The tables the bookings insert into; the restore deletes every row whose ID is above the maximum
// saved here.
const QStringList SavedTables{"DESPLOJA", "LOCARCC", "RECARQ", "FATURA", "ESTFIC"};

bool measure(const QString &path)
{
    TLOGON logon;
    if (!BenchStore::open(logon, path, BenchStore::Size(), out))
        return false;
    QSqlDatabase db = logon.Logon();
    // The highest cash number in CONTDATA serves as the desk for every sale in both series.
    const int cash = single(db, QStringLiteral("SELECT MAX(CAIXA) FROM CONTDATA")).toInt();
    Saved saved;
    saved.deskCash = single(db, QStringLiteral("SELECT FIRST 1 CAIXA FROM CONTCAIXA ORDER BY ID"));
    saved.empresa = single(db, QStringLiteral("SELECT NUMERADOR FROM EMPRESA"));
    saved.coupon = single(db, QStringLiteral("SELECT NUMERADOR FROM CONTDATA WHERE CAIXA = %1").arg(cash));
    for (const QString &t : SavedTables)
        saved.lastIds << QString::number(single(db, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(t)).toLongLong());
    for (int i = 0; i < Lines; ++i)
        saved.stock << single(db, QStringLiteral("SELECT ESTGERAL FROM PRODUTOS WHERE CODIGO = '%1'").arg(productCode(i)));
    const QVariant capital = single(db, QStringLiteral("SELECT CAPITAL FROM CLIENTES WHERE CODIGO = %1").arg(Customer));
    {
        QSqlQuery q(db);
        // The desk row is pointed at this cash number and the customer's CAPITAL is zeroed;
        // neither result is checked.
        q.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = %1").arg(cash));
        q.exec(QStringLiteral("UPDATE CLIENTES SET CAPITAL = 0 WHERE CODIGO = %1").arg(Customer));
    }
    out << path << ": caixa " << cash << " aberto, " << Lines << " linhas por venda\n";

    Bare bare(db);
    bool ok = true;
    QString error;
    // Each round books one bare sale and then one through bookSale, for the same kind. The loop
    // stops at the first failure, and a failed bare booking also skips that round's bookSale.
    const auto rounds = [&](const char *what, bool onAccount) {
        std::vector<double> b, d;
        for (int i = 0; i < 120 && ok; ++i) {
            QElapsedTimer t;
            t.start();
            ok = bare.book(saleOrder(cash, onAccount));
            b.push_back(ms(t));
            // The bookSale order is built before the timer restarts, so only the booking itself is
            // timed on that side.
            const SaleOrder o = saleOrder(cash, onAccount);
            t.restart();
            ok = ok && bookSale(db, o, nullptr, &error);
            d.push_back(ms(t));
        }
        // The first rounds warm the statements and the pages up on both sides.
        for (auto *v : {&b, &d})
            v->erase(v->begin(), v->begin() + std::min<size_t>(20, v->size()));
        print(what, b, d);
    };
    rounds("a vista, 10 linhas", false);
    rounds("conta corrente, 10 linhas", true);
    if (!ok)
        out << "  falhou: " << (error.isEmpty() ? QStringLiteral("uma venda nao foi gravada") : error) << '\n';

    // The store as it was.
    QSqlQuery restore(db);
    // The rows are deleted before the counters and stock are put back. The ID cut-off is a string
    // taken from the saved maximum.
    for (int i = 0; i < SavedTables.size(); ++i)
        restore.exec(QStringLiteral("DELETE FROM %1 WHERE ID > %2").arg(SavedTables.at(i), saved.lastIds.at(i)));
    // One query is reused for every statement: each prepare replaces the previous statement and
    // its bindings. Results are not checked.
    const auto put = [&](const QString &sql, const QVariantList &values) {
        restore.prepare(sql);
        for (const QVariant &v : values)
            restore.addBindValue(v);
        restore.exec();
    };
    put(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?"), {saved.deskCash});
    put(QStringLiteral("UPDATE EMPRESA SET NUMERADOR = ?"), {saved.empresa});
    // This updates every CONTDATA row with this cash number, not only the one the bookings
    // stepped.
    put(QStringLiteral("UPDATE CONTDATA SET NUMERADOR = ? WHERE CAIXA = ?"), {saved.coupon, cash});
    put(QStringLiteral("UPDATE CLIENTES SET CAPITAL = ? WHERE CODIGO = ?"), {capital, Customer});
    for (int i = 0; i < Lines; ++i)
        put(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = ? WHERE CODIGO = ?"), {saved.stock.at(i), productCode(i)});
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    return measure(args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first()) ? 0 : 1;
}
