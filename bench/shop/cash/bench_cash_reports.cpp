// bench_cash_reports [FILE.FDB]: the cash-desk closing report of a busy
// cash number (2,000 sales, 10,000 sale exits) and of a quiet one (200
// sales, 1,000 exits) in each of its three forms to PDF, each against the
// same figures read by bare forward-only queries and drawn straight on a
// QPdfWriter; and the cash-number picker against the bare grouped query.
// The store is built when missing; each case runs in a process of its own
// for its peak memory.
#include "BenchRun.h"
#include "ShopReportsStore.h"
#include "cash/CashClosing.h"
#include "cash/UnitFecQui40.h"
#include "cash/UnitFecQui80.h"
#include "cash/UnitVerCaixa.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "print/PrintBuffer.h"
#include "printing/UnitImprime.h"
#include "report/ReportFormat.h"
#include "report/ReportOutput.h"

#include <QApplication>
#include <QListWidget>
#include <QPrinter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Holds the log-on and the table set built on it; tabela stays null until open succeeds, and
// engine reads TabEmpresa through it, so open must come first.
struct Store
{
    TLOGON logon;
    std::unique_ptr<TTabela> tabela;
    bool open(const QString &path)
    {
        logon.setDatabaseName(path);
        QString error;
        // On a failed log-on the message goes to stderr and the child run ends with 1.
        if (!logon.open(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        // The table set is built only over a connection that opened.
        tabela = std::make_unique<TTabela>(logon);
        return true;
    }
};

// Loads the cash number's closing figures into c, with the sale items only when withItems is set;
// any error is printed and false returned.
bool load(Store &s, int cash, bool withItems, CashClosing *c)
{
    QString error;
    if (LoadCashClosing(s.logon.Logon(), cash, withItems, c, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

bool toPdf(Report &report, const QString &out)
{
    QString error;
    if (ReportOutput::exportTo(report, ExportFormat::Pdf, out, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// Forms "40" and "80" go through their report forms; any other form, "texto" in the cases, takes
// the plain-text path below.
bool engine(Store &s, const QString &form, int cash, const QString &out)
{
    CashClosing c;
    // Items are loaded only for the 80-column form, the one form whose straight counterpart also
    // reads the sale exits.
    if (!load(s, cash, form == QLatin1String("80"), &c))
        return false;
    if (form == QLatin1String("40")) {
        TFormFecQui40 report(c, s.tabela->TabEmpresa);
        return toPdf(report.QuickRep1(), out);
    }
    if (form == QLatin1String("80")) {
        TFormfecQui80 report(c, s.tabela->TabEmpresa);
        return toPdf(report.QuickRep1(), out);
    }
    // The text report as the viewer prints it: its buffer on a printer.
    PrintBuffer buffer;
    buffer.setPlainText(CashClosingText(c).join(QLatin1Char('\n')));
    // A high-resolution printer set to PDF output writes the buffer to the file at out.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    QString error;
    if (PrintRichEditToPrinter(QStringLiteral("Relatorio"), &buffer, printer, &error))
        return true;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// The same figures by bare statements, one after another, and their lines
// drawn straight: the lists, then the totals.
int straight(Store &s, const QString &form, int cash, const QString &out)
{
    // Returns the page count from drawStraight, or -1 as soon as a statement fails; child treats a
    // negative result as a failed run.
    QSqlDatabase db = s.logon.Logon();
    QList<QStringList> lines;
    auto money = [](double v) { return ReportFormat::number(QStringLiteral("#,##0.00"), v); };
    // Runs one statement with the cash number bound to its single placeholder and hands each row
    // to row; a failed exec returns false, which through the && chain below skips every later
    // read.
    auto read = [&](const QString &sql, const std::function<void(const QSqlQuery &)> &row) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(sql);
        q.addBindValue(cash);
        if (!q.exec())
            return false;
        while (q.next())
            row(q);
        return true;
    };
    // kinds sums value plus interest of this cash number's titles by the first digit of their
    // DUPLICATA, 0 to 5.
    double kinds[6] = {0, 0, 0, 0, 0, 0}, spent = 0, received = 0, reserve = 0;
    // The reserve is the opening amount of the first CONTDATA row by ID; with no row it stays 0.
    bool ok = read(QStringLiteral("SELECT FIRST 1 ABERTURA FROM CONTDATA WHERE CAIXA = ? ORDER BY CAIXA, ID"),
                   [&](const QSqlQuery &q) { reserve = q.value(0).toDouble(); })
        && read(QStringLiteral("SELECT DUPLICATA, VALOR, JUROS FROM RECARQ WHERE CAIXA = ?"), [&](const QSqlQuery &q) {
               // A blank or non-digit first character gives 0 from toInt, so such titles count in
               // kinds[0]; digits 6 to 9 fail the range check and stay out of every total.
               const int kind = q.value(0).toString().trimmed().left(1).toInt();
               if (kind >= 0 && kind < 6)
                   kinds[kind] += q.value(1).toDouble() + q.value(2).toDouble();
           })
        && read(QStringLiteral("SELECT DUPLICATA, VENCIMENTO, VALOR, JUROS FROM RECARQ WHERE CAIXABAIXA = ?"), [&](const QSqlQuery &q) {
               // Titles settled at this cash number (CAIXABAIXA, not CAIXA) add to received, each
               // with a line showing its due date.
               received += q.value(2).toDouble() + q.value(3).toDouble();
               lines.append({q.value(0).toString(), ReportFormat::value(q.value(1)), money(q.value(2).toDouble() + q.value(3).toDouble())});
           })
        && read(QStringLiteral("SELECT HISTORICO, VALOR FROM DESPLOJA WHERE CAIXA = ?"), [&](const QSqlQuery &q) {
               // Expenses add to spent, each with a line whose middle column is empty.
               spent += q.value(1).toDouble();
               lines.append({q.value(0).toString(), QString(), money(q.value(1).toDouble())});
           });
    // Only the 80-column form lists the sale exits that carry a fiscal note; the product name
    // comes from the first PRODUTOS row with that code by ID.
    if (ok && form == QLatin1String("80")) {
        ok = read(QStringLiteral("SELECT e.NFISCAL, e.CODIGO, (SELECT FIRST 1 p.NOME FROM PRODUTOS p WHERE p.CODIGO = e.CODIGO ORDER BY p.CODIGO, p.ID), "
                                 "e.SAIDA, e.VALOR FROM ESTFIC e WHERE e.CAIXA = ? AND e.NFISCAL > 0 ORDER BY e.CAIXA, e.ID"),
                  [&](const QSqlQuery &q) {
                      // Note, code and name, then the quantity with one decimal, then quantity
                      // times unit value as money, e.g. 2.5 at 4.00 gives 10.00.
                      lines.append({q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString(),
                                    ReportFormat::number(QStringLiteral("#,##0.0"), q.value(3).toDouble()),
                                    money(q.value(3).toDouble() * q.value(4).toDouble())});
                  });
    }
    if (!ok)
        return -1;
    // Kind 4 is left out of the sale total. Example: kinds {100, 0, 0, 50, 30, 20}, received 40
    // and spent 10 give sales 170, total 200, "Total" 150 and, with reserve 25, "Total com
    // Reserva" 225.
    const double sales = kinds[0] + kinds[1] + kinds[2] + kinds[3] + kinds[5];
    const double total = sales + received - spent;
    // The eight totals follow every list line, in this order.
    for (const auto &[caption, value] : QList<std::pair<const char *, double>>{{"Total a Vista", kinds[0]}, {"Total C Debito", kinds[5]},
                                                                               {"Total em Carnet", kinds[3]}, {"Total da Venda", sales},
                                                                               {"Total Geral", total}, {"Total", total - kinds[3]},
                                                                               {"Reserva de Caixa", reserve}, {"Total com Reserva", reserve + total}})
        lines.append({QString::fromLatin1(caption), QString(), money(value)});
    // Forms "40" and "texto" are drawn on the narrow custom page, the 80-column form on letter.
    const bool narrow = form != QLatin1String("80");
    const PageSetup page = narrow ? PageSetup::custom(84.9, 279.4) : PageSetup::letter();
    // The three columns take 60%, 15% and 25% of the body width from the left margin.
    const double left = page.margins.left(), width = page.body().width();
    // The header texts are fixed, the cash label included, whatever cash number is drawn.
    const QList<BenchRun::HeaderText> header{{left, 0, QStringLiteral("Fechamento do Caixa - Não Fiscal")},
                                              {left, 6, QStringLiteral("EMP.")},
                                              {left, 22, QStringLiteral("Caixa...:0000042")}};
    // Index of the next line to hand out; the callback returns false once every line is drawn,
    // which ends the drawing.
    int next = 0;
    return BenchRun::drawStraight(out, page.pageLayout(), QFont(QStringLiteral("DejaVu Sans"), 7), page.margins.top(),
                                  page.size().height() - page.margins.bottom(), header, 28,
                                  {{left, width * 0.6, false}, {left + width * 0.6, width * 0.15, true}, {left + width * 0.75, width * 0.25, true}},
                                  4.5, [&](QStringList *texts) {
                                      if (next >= lines.size())
                                          return false;
                                      *texts = lines[next++];
                                      return true;
                                  });
}

// Builds the picker on the loaded cash entries; the run passes only when its list holds 202
// entries, the count the main run names for the store.
bool pickerEngine(Store &s)
{
    QStringList entries;
    QString error;
    if (!LoadCashEntries(s.logon.Logon(), &entries, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    TFormVerCaixa picker(entries);
    return picker.ListBox1->count() == 202;
}

// One entry per nonzero cash number with its earliest sale date, as "number - dd/MM/yy"; like the
// picker side it passes only at 202 entries.
bool pickerStraight(Store &s)
{
    QSqlQuery q(s.logon.Logon());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT CAIXA, MIN(DATA) FROM FATURA WHERE CAIXA <> 0 GROUP BY CAIXA ORDER BY CAIXA")))
        return false;
    QStringList entries;
    while (q.next())
        entries << q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toDate().toString(QStringLiteral("dd/MM/yy"));
    return entries.size() == 202;
}

// args[1] to args[3] are mode, store and output file, which main guarantees; value() gives an
// empty form and cash 0 when they are missing, as in the picker cases.
int child(const QStringList &args)
{
    const QString mode = args[1], db = args[2], out = args[3];
    const QString form = args.value(4);
    const int cash = args.value(5).toInt();
    Store s;
    if (!s.open(db))
        return 1;
    // From the open connection on: what the report costs, not the log-in.
    QElapsedTimer t;
    t.start();
    // Starts at 1 so the picker modes report one page; the straight mode replaces it with its
    // drawn count and engine with the count read from its PDF.
    int pages = 1;
    bool ok = true;
    // Any mode not matched here runs the bare picker query.
    if (mode == QLatin1String("engine"))
        ok = engine(s, form, cash, out);
    else if (mode == QLatin1String("straight"))
        ok = (pages = straight(s, form, cash, out)) >= 0;
    else if (mode == QLatin1String("picker-engine"))
        ok = pickerEngine(s);
    else
        ok = pickerStraight(s);
    if (!ok)
        return 1;
    // Time is taken before the engine's PDF is read back, so counting its pages stays out of the
    // figure.
    const double ms = t.nsecsElapsed() / 1e6;
    if (mode == QLatin1String("engine"))
        pages = BenchRun::pdfPages(out);
    BenchRun::report(ms, pages);
    return 0;
}

}

int main(int argc, char **argv)
{
    // The offscreen platform lets widgets and the printer run without a display; it must be set
    // before QApplication is made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Four or more arguments mark a child run started for one case; fewer mean the parent that
    // drives the cases.
    if (args.size() >= 4)
        return child(args);

    // An empty path means no store could be had, and the run ends with 1.
    const QString db = ShopReportsStore::storeFor(args);
    if (db.isEmpty())
        return 1;
    // Both PDFs live in a temporary directory removed on exit and are overwritten by each case:
    // a.pdf for the engine side, b.pdf for the straight side.
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    std::printf("bench_cash_reports: %s\n", qPrintable(db));
    struct Case { const char *what; QString form; int cash; };
    const QList<Case> cases{{"fechamento 40 colunas, 2.000 vendas", QStringLiteral("40"), ShopReportsStore::BusyCash},
                            {"fechamento texto, 2.000 vendas", QStringLiteral("texto"), ShopReportsStore::BusyCash},
                            {"fechamento 80 colunas, 200 vendas / 1.000 saidas", QStringLiteral("80"), ShopReportsStore::QuietCash},
                            {"fechamento 80 colunas, 2.000 vendas / 10.000 saidas", QStringLiteral("80"), ShopReportsStore::BusyCash}};
    // The first failing case ends the run with 1 and skips the rest.
    for (const Case &c : cases) {
        const QStringList tail{c.form, QString::number(c.cash)};
        if (!ShopReportsStore::compare(c.what, QStringList{QStringLiteral("engine"), db, a} + tail,
                                       QStringList{QStringLiteral("straight"), db, b} + tail, 3))
            return 1;
    }
    // The picker case passes no form or cash; its modes use neither.
    if (!ShopReportsStore::compare("seletor de caixas (100.000 vendas em 202 caixas)", {QStringLiteral("picker-engine"), db, a},
                                   {QStringLiteral("picker-straight"), db, b}, 5, "lista do seletor", "consulta agrupada simples"))
        return 1;
    return 0;
}
