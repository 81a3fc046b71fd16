// bench_sale [FILE.FDB]: the sale desk on the benchmark store (50,000
// products, 50,000 movements of product 000001): leaving the code box (the
// code rule and the look-up), adding a line with the stock check, and one
// timer tick with automatic sale, each against its bare statements (the
// product's SELECT, and the SELECT plus the ESTFIC sum), in turns in the
// same run. Nothing is written: the lines live in memory and are dropped.
#include "BenchStore.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "sale/CouponSettings.h"
#include "sale/SaleDesk.h"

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

void print(const char *what, const std::vector<double> &bare, const std::vector<double> &desk)
{
    const Spread b = spread(bare), d = spread(desk);
    out << QString::asprintf("  %-26s bare %7.3f ms (p90 %7.3f)   venda %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what, b.median,
                             b.p90, d.median, d.p90, b.median > 0 ? d.median / b.median : 0.0);
    out.flush();
}

double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

bool bareProduct(QSqlDatabase db, const QString &code)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT FIRST 1 CODIGO, NOME, VALOR, VALOR1, VALOR2 FROM PRODUTOS WHERE CODIGO = ?"));
    q.addBindValue(code);
    return q.exec() && q.next();
}

bool bareStock(QSqlDatabase db, const QString &code)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC WHERE CODIGO = ?"));
    q.addBindValue(code);
    return q.exec() && q.next();
}

bool measure(const QString &path)
{
    TLOGON logon;
    if (!BenchStore::open(logon, path, BenchStore::Size(), out))
        return false;
    QSqlDatabase db = logon.Logon();
    TTabela tables(logon);
    SaleDesk desk(tables, db);
    QString error;
    if (!desk.open(&error)) {
        out << "falhou: " << error << '\n';
        return false;
    }
    // Only read here: a desk shown as open lets the lines in.
    CurrentCashNumber = qMax(CurrentCashNumber, 1);
    CouponValues.stockCheck = QStringLiteral("S");
    const QString busy = QStringLiteral("000001");

    std::vector<double> bl, dl, ba, da, bt, dt;
    bool ok = true;
    for (int i = 0; i < 120 && ok; ++i) {
        QElapsedTimer t;
        t.start();
        ok = bareProduct(db, busy);
        bl.push_back(ms(t));
        t.restart();
        ok = ok && desk.lookUp(QStringLiteral("1"), SaleDesk::Tier::A).status == SaleDesk::Found::Product;
        dl.push_back(ms(t));

        t.restart();
        ok = ok && bareStock(db, busy);
        ba.push_back(ms(t));
        t.restart();
        ok = ok && desk.add({busy, QStringLiteral("X"), QStringLiteral("0,001"), QStringLiteral("1,00")}).status != SaleDesk::AddStatus::Failed;
        da.push_back(ms(t));
        desk.discard();

        t.restart();
        ok = ok && bareProduct(db, busy);
        bt.push_back(ms(t));
        t.restart();
        ok = ok && desk.tick(busy, true).action == SaleDesk::TickAction::AutoSale;
        dt.push_back(ms(t));
    }
    if (!ok)
        out << "  falhou: um passo nao deu o resultado esperado\n";
    for (auto *v : {&bl, &dl, &ba, &da, &bt, &dt})
        v->erase(v->begin(), v->begin() + std::min<size_t>(20, v->size()));
    print("sair do codigo", bl, dl);
    print("incluir linha c/ estoque", ba, da);
    print("um tique", bt, dt);
    desk.close();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    return measure(args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first()) ? 0 : 1;
}
