// bench_cash_desk [FILE.FDB]: opening and closing the cash desk on the
// benchmark store (1,000 cash numbers issued) through CashDesk, against the
// bare statements in one transaction each (the opening's update and its
// CONTDATA row, the closing's update), in turns in the same run. The store
// is left as it was found: the openings made here are deleted and the
// desk's row put back.
#include "BenchStore.h"
#include "cash/CashDesk.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"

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
    out << QString::asprintf("  %-22s bare %7.3f ms (p90 %7.3f)   caixa %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what, b.median,
                             b.p90, d.median, d.p90, b.median > 0 ? d.median / b.median : 0.0);
    out.flush();
}

double ms(QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

bool measure(const QString &path)
{
    TLOGON logon;
    if (!BenchStore::open(logon, path, BenchStore::Size(), out))
        return false;
    QSqlDatabase db = logon.Logon();
    CashDesk desk(db);
    QString error;
    if (!desk.refresh(&error) || !desk.state().hasRow) {
        out << "falhou: " << error << '\n';
        return false;
    }
    const CashDesk::State found = desk.state();
    out << path << ": " << found.issued << " caixas abertos ate aqui\n";
    if (found.isOpen()) {
        out << "  o caixa " << found.open << " esta aberto: fechado para a medida e reaberto no fim\n";
        desk.close();
    }

    QSqlQuery open(db), insert(db), close(db);
    int number = 0;
    const auto bareOpen = [&] {
        TransactionScope scope(db);
        open.prepare(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = COALESCE(NUMEDADOR, 0) + 1, NUMEDADOR = COALESCE(NUMEDADOR, 0) + 1 "
                                    "WHERE ID = ? AND COALESCE(CAIXA, 0) = 0 RETURNING NUMEDADOR"));
        open.addBindValue(found.id);
        open.exec();
        open.next();
        number = open.value(0).toInt();
        insert.prepare(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), ?, ?, ?)"));
        insert.addBindValue(number);
        insert.addBindValue(QDate::currentDate());
        insert.addBindValue(50.0);
        insert.exec();
        scope.commit();
    };
    const auto bareClose = [&] {
        TransactionScope scope(db);
        close.prepare(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0 WHERE ID = ? AND CAIXA = ? RETURNING ID"));
        close.addBindValue(found.id);
        close.addBindValue(number);
        close.exec();
        close.next();
        scope.commit();
    };
    std::vector<double> bo, bc, dopen, dclose;
    bool ok = true;
    for (int i = 0; i < 120 && ok; ++i) {
        QElapsedTimer t;
        t.start();
        bareOpen();
        bo.push_back(ms(t));
        t.restart();
        bareClose();
        bc.push_back(ms(t));
        t.restart();
        ok = desk.open(QDate::currentDate(), 5000).outcome == CashDesk::Outcome::Done;
        dopen.push_back(ms(t));
        t.restart();
        ok = ok && desk.close().outcome == CashDesk::Outcome::Done;
        dclose.push_back(ms(t));
    }
    if (!ok)
        out << "  falhou: o caixa nao abriu ou nao fechou\n";
    // The first rounds warm the statements and the pages up on both sides.
    for (auto *v : {&bo, &bc, &dopen, &dclose})
        v->erase(v->begin(), v->begin() + std::min<size_t>(20, v->size()));
    print("abrir caixa", bo, dopen);
    print("fechar caixa", bc, dclose);

    // The store as it was.
    QSqlQuery restore(db);
    restore.prepare(QStringLiteral("DELETE FROM CONTDATA WHERE CAIXA > ?"));
    restore.addBindValue(found.issued);
    restore.exec();
    restore.prepare(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?, NUMEDADOR = ? WHERE ID = ?"));
    restore.addBindValue(found.open);
    restore.addBindValue(found.issued);
    restore.addBindValue(found.id);
    restore.exec();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    return measure(args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first()) ? 0 : 1;
}
