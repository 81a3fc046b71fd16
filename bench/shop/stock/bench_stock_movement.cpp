// bench_stock_movement [FILE.FDB]: stock movements on the benchmark store
// through StockMovement, against the bare two statements in one transaction
// (the product row updated and the ESTFIC row written), in turns in the same
// run: an exit (what the sale closing books per line) and an entry with a
// cost, whose average cost weighs the stock on hand, on an ordinary product,
// on one with 500 movements (made here) and on the busy product 000001 with
// its 50,000. For the entry the bare update also sets the average cost and
// the cost, worked out beforehand. The last line says how much the entry
// grows from 500 movements to 50,000: about 1 when it reads the product row
// and not the product's history. The store is left as it was found: the
// rows written are deleted and the products' columns put back.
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

// The product with 500 movements, made for the run and deleted after it.
const QString HundredsCode = QStringLiteral("BENCH500");
constexpr int HundredsMovements = 500;

double print(const char *what, const std::vector<double> &bare, const std::vector<double> &piece)
{
    const Spread b = spread(bare), d = spread(piece);
    out << QString::asprintf("  %-32s bare %7.3f ms (p90 %7.3f)   movimento %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what, b.median,
                             b.p90, d.median, d.p90, b.median > 0 ? d.median / b.median : 0.0);
    out.flush();
    return d.median;
}

double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

struct Saved
{
    int id = 0;
    QString code;
    QVariant stock, average, cost, onHand;
};

bool product(QSqlDatabase db, const QString &code, Saved *s)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT ID, CODIGO, ESTGERAL, MEDIO, CUSTO, ESTMOV FROM PRODUTOS WHERE CODIGO = ?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next())
        return false;
    *s = {q.value(0).toInt(), q.value(1).toString(), q.value(2), q.value(3), q.value(4), q.value(5)};
    return true;
}

// A product with its initial stock and HundredsMovements movements in all.
bool makeHundreds(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN\n"
                                 "INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR, CUSTO, MEDIO, ESTGERAL) "
                                 "VALUES (GEN_ID(PRODUTOS, 1), '%1', 'PRODUTO DE 500 MOVIMENTOS', 5, 2.5, 2.5, 1000);\n"
                                 "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) "
                                 "VALUES (GEN_ID(ESTFIC, 1), '%1', DATE '2015-01-01', 'Estoque Inicial', 1000);\n"
                                 "WHILE (i < %2) DO BEGIN\n"
                                 "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR) "
                                 "VALUES (GEN_ID(ESTFIC, 1), '%1', DATEADD(:i DAY TO DATE '2015-01-01'), 'Ajuste de estoque', 1, 2.5);\n"
                                 "i = i + 1;\n"
                                 "END\n"
                                 "END")
                      .arg(HundredsCode)
                      .arg(HundredsMovements));
}

bool measure(const QString &path)
{
    TLOGON logon;
    if (!BenchStore::open(logon, path, BenchStore::Size(), out))
        return false;
    QSqlDatabase db = logon.Logon();
    int lastId = 0;
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT MAX(ID) FROM ESTFIC"));
        q.next();
        lastId = q.value(0).toInt();
    }
    Saved busy, plain, hundreds;
    if (!product(db, QStringLiteral("000001"), &busy) || !product(db, QStringLiteral("025000"), &plain)) {
        out << "falhou: produtos 000001 e 025000 nao encontrados\n";
        return false;
    }
    if (!makeHundreds(db) || !product(db, HundredsCode, &hundreds)) {
        out << "falhou: o produto de 500 movimentos nao foi gravado\n";
        return false;
    }
    out << path << ": movimentos ate o ID " << lastId << '\n';

    QSqlQuery step(db), insert(db);
    const auto bare = [&](const Saved &p, bool entry) {
        TransactionScope scope(db);
        if (entry) {
            step.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) + ?, MEDIO = ?, CUSTO = ? WHERE ID = ?"));
            for (const QVariant &v : QVariantList{1.0, 2.5, 2.5, p.id})
                step.addBindValue(v);
        } else {
            step.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = COALESCE(ESTGERAL, 0) - ? WHERE ID = ?"));
            step.addBindValue(1.0);
            step.addBindValue(p.id);
        }
        step.exec();
        insert.prepare(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, %1, NFISCAL, VALOR, CAIXA) "
                                      "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?)")
                           .arg(entry ? QStringLiteral("ENTRADA") : QStringLiteral("SAIDA")));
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
            bare(p, entry);
            b.push_back(ms(t));
            t.restart();
            ok = movement(p, entry);
            d.push_back(ms(t));
        }
        // The first rounds warm the statements and the pages up on both
        // sides; the very first movement of a product whose row does not
        // keep its stock on hand yet works it out from its movements, once.
        for (auto *v : {&b, &d})
            v->erase(v->begin(), v->begin() + std::min<size_t>(20, v->size()));
        return print(what, b, d);
    };
    rounds("saida, produto comum", plain, false);
    rounds("saida, produto de 500 mov.", hundreds, false);
    rounds("saida, produto de 50.000 mov.", busy, false);
    rounds("entrada com custo, comum", plain, true);
    const double atHundreds = rounds("entrada com custo, 500 mov.", hundreds, true);
    const double atBusy = rounds("entrada com custo, 50.000 mov.", busy, true);
    out << QString::asprintf("  entrada com custo, 50.000 mov. / 500 mov.: %5.2f\n", atHundreds > 0 ? atBusy / atHundreds : 0.0);
    if (!ok)
        out << "  falhou: um movimento nao foi gravado\n";

    // The store as it was.
    QSqlQuery restore(db);
    restore.prepare(QStringLiteral("DELETE FROM ESTFIC WHERE ID > ?"));
    restore.addBindValue(lastId);
    restore.exec();
    restore.prepare(QStringLiteral("DELETE FROM PRODUTOS WHERE ID = ?"));
    restore.addBindValue(hundreds.id);
    restore.exec();
    for (const Saved &p : {busy, plain}) {
        restore.prepare(QStringLiteral("UPDATE PRODUTOS SET ESTGERAL = ?, MEDIO = ?, CUSTO = ?, ESTMOV = ? WHERE ID = ?"));
        for (const QVariant &v : QVariantList{p.stock, p.average, p.cost, p.onHand, p.id})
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
