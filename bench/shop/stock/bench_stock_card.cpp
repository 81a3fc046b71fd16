// bench_stock_card [FILE.FDB]: the stock card of a product with 50,000
// movements and of one with 5,000, over all their movements, to PDF,
// against the opening balance and the movements read by bare forward-only
// queries and drawn straight on a QPdfWriter, each case in a process of
// its own for its peak memory. The store is built when missing.
#include "BenchRun.h"
#include "ShopReportsStore.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "report/ReportFormat.h"
#include "report/ReportOutput.h"
#include "stock/UnitFicMov.h"
#include "stock/UnitFicQui.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The date window used by both paths; the opening balance covers everything dated before First.
const QDate First(2019, 1, 1), Last(2030, 12, 31);

bool engine(TLOGON &logon, const QString &code, const QString &out)
{
    TTabela tabela(logon);
    QString error;
    bool found = false;
    QString name;
    // A product that is not found also fails here, with whatever text error holds.
    if (!FindStockProduct(logon.Logon(), code, &found, &name, &error) || !found) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    Dataset *rows = tabela.TabEstFic;
    SelectStockCard(*rows, code, First, Last);
    if (!rows->open()) {
        std::fprintf(stderr, "%s\n", qPrintable(rows->lastError()));
        return false;
    }
    TFormFicQui form(rows, tabela.TabEmpresa);
    form.SetProduto(QStringLiteral("PRODUTO  : ") + name);
    const QSqlDatabase db = logon.Logon();
    // The opening balance is supplied as a callback that captures the connection and the code by
    // value.
    form.SetOpening([db, code](double *stock, QString *why) { return StockBefore(db, code, First, stock, why); });
    if (ReportOutput::exportTo(form.QuickRep1(), ExportFormat::Pdf, out, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// Returns the number of pages drawn, or -1 when either query fails.
int straight(TLOGON &logon, const QString &code, const QString &out)
{
    QSqlDatabase db = logon.Logon();
    double stock = 0;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // The opening balance sums the movements before First together with those that have no
        // date.
        q.prepare(QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC WHERE CODIGO = ? AND (DATA < ? OR DATA IS NULL)"));
        q.addBindValue(code);
        q.addBindValue(First);
        if (!q.exec() || !q.next())
            return -1;
        stock = q.value(0).toDouble();
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL FROM ESTFIC WHERE CODIGO = ? AND DATA BETWEEN ? AND ? "
                             "ORDER BY CODIGO, DATA, ID"));
    q.addBindValue(code);
    q.addBindValue(First);
    q.addBindValue(Last);
    if (!q.exec())
        return -1;
    const PageSetup page = PageSetup::letter();
    const double left = page.margins.left();
    const QString quantity = QStringLiteral("##,##0.0");
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Controle de Estoque - Ficha de Movimento")},
                                              {left, 9, QStringLiteral("EMPRESA")},
                                              {left, 33, QStringLiteral("Data")},
                                              {left + 20, 33, QStringLiteral("Historico")}};
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 8), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 40,
                                  {{left, 18, false}, {left + 20, 100, false}, {left + 122, 24, true}, {left + 148, 24, true}, {left + 174, 21.9, true}},
                                  4.5, [&](QStringList *texts) {
                                      if (!q.next())
                                          return false;
                                      const double in = q.value(2).toDouble(), outQty = q.value(3).toDouble();
                                      // Running balance: an opening of 10, then an entry of 5 and
                                      // an exit of 2, shows 13 on that row.
                                      stock += in - outQty;
                                      *texts = {ReportFormat::value(q.value(0)),
                                                QStringLiteral("NF:") + QString::number(q.value(4).toLongLong()) + QLatin1Char(' ') + q.value(1).toString(),
                                                ReportFormat::number(quantity, in), ReportFormat::number(quantity, outQty),
                                                ReportFormat::number(quantity, stock)};
                                      return true;
                                  });
}

int child(const QStringList &args)
{
    // args[0] is the program; the mode, database, output file and product code follow.
    const QString mode = args[1], db = args[2], out = args[3], code = args.value(4);
    TLOGON logon;
    logon.setDatabaseName(db);
    QString error;
    if (!logon.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // From the open connection on: what the report costs, not the log-in.
    QElapsedTimer t;
    t.start();
    int pages = 0;
    if (mode == QLatin1String("engine")) {
        if (!engine(logon, code, out))
            return 1;
    } else if ((pages = straight(logon, code, out)) < 0) {
        return 1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    // The engine's pages are counted from the PDF after the timer stops, so counting them is not
    // timed.
    if (mode == QLatin1String("engine"))
        pages = BenchRun::pdfPages(out);
    BenchRun::report(ms, pages);
    return 0;
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four or more arguments mean this process is one case started by ShopReportsStore::compare.
    if (args.size() >= 4)
        return child(args);

    const QString db = ShopReportsStore::storeFor(args);
    if (db.isEmpty())
        return 1;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    std::printf("bench_stock_card: %s\n", qPrintable(db));
    struct Case { const char *what; QString code; };
    // The quiet product runs before the busy one, and the first failing case ends the program with
    // 1.
    for (const Case &c : QList<Case>{{"ficha de 5.000 movimentos", ShopReportsStore::QuietProduct},
                                     {"ficha de 50.000 movimentos", ShopReportsStore::BusyProduct}}) {
        if (!ShopReportsStore::compare(c.what, {QStringLiteral("engine"), db, a, c.code}, {QStringLiteral("straight"), db, b, c.code}, 3))
            return 1;
    }
    return 0;
}
