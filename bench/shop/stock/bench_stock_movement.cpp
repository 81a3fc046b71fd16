// bench_stock_movement [FILE.FDB]: stock movements on the benchmark store
// through StockMovement, against the bare two statements in one transaction
// (the product's stock stepped and the ESTFIC row), in turns in the same
// run: an exit (what the sale closing books per line) on an ordinary
// product and on the busy product 000001 with its 50,000 movements, and an
// entry with a cost, whose average cost reads the product's movements. The
// store is left as it was found: the rows written are deleted and the
// products' columns put back.
#include "BenchStore.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"
#include "stock/StockMovement.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

QTextStream out(stdout);

using BenchData::Spread;
using BenchData::spread;

void print(const char *what, const std::vector<double> &bare, const std::vector<double> &piece)
{
    const Spread b = spread(bare), d = spread(piece);
    out << QString::asprintf("  %-30s bare %7.3f ms (p90 %7.3f)   movimento %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what, b.median,
                             b.p90, d.median, d.p90, b.median > 0 ? d.median / b.median : 0.0);
    out.flush();
}

double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

struct Saved
{
    int id = 0;
    QString code;
    QVariant stock, average, cost;
};

bool product(QSqlDatabase db, const QString &code, Saved *s)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ID, CODIGO, ESTGERAL, MEDIO, CUSTO FROM PRODUTOS WHERE CODIGO = ?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return false;
    *s = {q.value(0).toInt(), q.value(1).toString(), q.value(2), q.value(3), q.value(4)};
    return true;
}

bool measure(const QString &path)
{
    TLOGON logon;
    if (!BenchStore::open(logon, path, BenchStore::Size(), out))
        return false;
    QSqlDatabase db = logon.Logon();
    Saved busy, plain;
    if (!product(db, QStringLiteral("000001"), &busy) || !product(db, QStringLiteral("025000"), &plain)) {
        out << "falhou: produtos 000001 e 025000 nao encontrados\n";
        return false;
    }
    int lastId = 0;
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT MAX(ID) FROM ESTFIC"));
        q.next();
        lastId = q.value(0).toInt();
    }
    out << path << ": movimentos ate o ID " << lastId << '\n';

    QSqlQuery step(db), insert(db);
    const auto bare = [&](const Saved &p) {
        TransactionScope scope(db);
        step.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - ? WHERE ID = ?"));
        step.addBindValue(1.0);
        step.addBindValue(p.id);
        step.exec();
        insert.prepare(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, VALOR, CAIXA) "
                                      "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v : QVariantList{p.code, QDate::currentDate(), QStringLiteral("BENCH"), 1.0, 1, 2.5, 1})
            insert.addBindValue(v);
        insert.exec();
        scope.commit();
    };
    const auto movement = [&](const Saved &p, bool entry) {
        StockMovement m;
        m.productId = p.id;
        m.kind = entry ? StockMovement::Kind::Entry : StockMovement::Kind::Exit;
        m.quantityMilli = 1000;
        m.date = QDate::currentDate();
        m.history = QStringLiteral("BENCH");
        m.valueCents = 250;
        m.updateCost = entry;
        if (!entry) {
            m.invoice = 1;
            m.cashNumber = 1;
        }
        return m.book(db).ok;
    };
    bool ok = true;
    const auto rounds = [&](const char *what, const Saved &p, bool entry) {
        std::vector<double> b, d;
        for (int i = 0; i < 120 && ok; ++i) {
            QElapsedTimer t;
            t.start();
            bare(p);
            b.push_back(ms(t));
            t.restart();
            ok = movement(p, entry);
            d.push_back(ms(t));
        }
        // The first rounds warm the statements and the pages up on both sides.
        for (auto *v : {&b, &d})
            v->erase(v->begin(), v->begin() + std::min<size_t>(20, v->size()));
        print(what, b, d);
    };
    rounds("saida, produto comum", plain, false);
    rounds("saida, produto de 50.000 mov.", busy, false);
    rounds("entrada com custo, comum", plain, true);
    rounds("entrada com custo, 50.000 mov.", busy, true);
    if (!ok)
        out << "  falhou: um movimento nao foi gravado\n";

    // The store as it was.
    QSqlQuery restore(db);
    restore.prepare(QStringLiteral("DELETE FROM ESTFIC WHERE ID > ?"));
    restore.addBindValue(lastId);
    restore.exec();
    for (const Saved &p : {busy, plain}) {
        restore.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = ?, MEDIO = ?, CUSTO = ? WHERE ID = ?"));
        for (const QVariant &v : QVariantList{p.stock, p.average, p.cost, p.id})
            restore.addBindValue(v);
        restore.exec();
    }
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    return measure(args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first()) ? 0 : 1;
}
