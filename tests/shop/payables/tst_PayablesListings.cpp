/*
 * Checks the four payables listings, each built from one shared table of listing descriptions,
 * against six titles that init writes to a fresh fixture database. Each test gets the rows for a
 * listing kind and a PayablesFilter through payablesListingRows, opens them and runs a
 * TFormRelPagarQui report. shape then cuts the printed lines down to day headings, title numbers
 * and totals, so a whole report fits one expected list. Other tests read the heading lines,
 * compare two runs of one form, check the statement plan Firebird gives each listing's SQL, and
 * drive the TFormRelPagarX dialog through its showReport hook in place of a preview.
 */
#include "PayablesFixture.h"
#include "base/Format.h"
#include "data/Firebird.h"
#include "data/QueryDataset.h"
#include "payables/PayablesListings.h"
#include "payables/UnitRelPagarQui.h"
#include "payables/UnitRelPagarX.h"
#include "shell/MainCommands.h"
#include "shell/SharedState.h"
#include "widgets/Input.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <QToolButton>

using Kind = PayablesListingKind;
using State = PayablesFilter::State;
// These declarations let QTest::addColumn and QFETCH carry a listing kind, a state or a whole
// filter as a data-row column.
Q_DECLARE_METATYPE(PayablesListingKind)
Q_DECLARE_METATYPE(PayablesFilter::State)
Q_DECLARE_METATYPE(PayablesFilter)

// The four payables listings from their one table: which titles each
// takes, in what order, grouped by which date with what totals, and the
// dialog each opens.
class TestPayablesListings : public QObject
{
    Q_OBJECT
    PayablesFixture db;

    // The report's body in short: "#date" at a day, the title number of
    // each line, "=value/interest" at a day's total, "==" at the grand total.
    static QStringList shape(const QStringList &lines, const QString &groupCaption)
    {
        QStringList out;
        // body stays false until the column-header line, whose first cell is TITULO, so the title,
        // company and period lines above it never reach the output.
        bool body = false;
        for (const QString &line : lines) {
            // Cells are tab-separated: a detail line "10\t7\tFILMES NORTE\t..." gives just "10",
            // and a day total with value 9.876.553,50 and interest 1,50 gives
            // "=9.876.553,50/1,50".
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (cells.first() == QLatin1String("TITULO")) {
                body = true;
                continue;
            }
            if (!body)
                continue;
            // The day heading's first cell is the listing's own caption, "DATA DO VENCIMENTO" for
            // the due listing, so the caller passes it in. Any line matching none of the three
            // captions counts as a title line.
            if (cells.first() == groupCaption)
                out << QLatin1Char('#') + cells.value(1);
            else if (cells.first() == QLatin1String("TOTAL DO DIA"))
                out << QLatin1Char('=') + cells.value(1) + QLatin1Char('/') + cells.value(2);
            else if (cells.first() == QLatin1String("TOTAL GERAL"))
                out << QStringLiteral("==") + cells.value(1) + QLatin1Char('/') + cells.value(2);
            else
                out << cells.first();
        }
        return out;
    }

    static bool hasLine(const QStringList &lines, const QString &start)
    {
        // Matches by prefix, so whatever a line carries after the checked text does not matter.
        return std::any_of(lines.begin(), lines.end(), [&start](const QString &l) { return l.startsWith(start); });
    }

    QStringList print(Kind kind, const PayablesFilter &filter)
    {
        auto rows = payablesListingRows(db.logon->Logon(), payablesListing(kind), filter);
        // If the rows fail to open, the list holds one "<error>" line with the database error, so
        // a comparing test fails showing that text.
        if (!rows->open())
            return {QStringLiteral("<error> ") + rows->lastError()};
        TFormRelPagarQui form(payablesListing(kind), rows.get());
        // The period is passed as formatted text; with march() the heading prints it as 01/03/24 A
        // 31/03/24.
        form.SetPeriodo(Format::formatDate(filter.first), Format::formatDate(filter.last));
        return form.Run().lines();
    }

    // Both ends of March 2024 are included. Supplier 0 and kind 0 apply no filter, as the "every
    // supplier" and "every kind" rows show.
    static PayablesFilter march(int supplier = 0, int kind = 0, State state = State::All)
    {
        PayablesFilter f;
        f.first = QDate(2024, 3, 1);
        f.last = QDate(2024, 3, 31);
        f.supplier = supplier;
        f.kind = kind;
        f.state = state;
        return f;
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        CompanyName = QStringLiteral("LOCADORA ESTRELA");
        QVERIFY(db.addSuppliers());
        using T = PayablesFixture::Title;
        // Each Title gives number, supplier code and name, issue, due and settlement dates, value,
        // interest and kind; an empty settlement date leaves it open. Title 50 falls outside March
        // on every date, and 20 and 30 each lie one day outside it on one date.
        const QString sol = QStringLiteral("DISTRIBUIDORA SOL"), norte = QStringLiteral("FILMES NORTE");
        // Written out of number order; "9" and "10" share every date.
        for (const T &t : {T{"9", 5, sol, {2024, 3, 1}, {2024, 3, 10}, {2024, 3, 5}, 10, 0.5, 1},
                           T{"10", 7, norte, {2024, 3, 1}, {2024, 3, 10}, {2024, 3, 5}, 9876543.5, 1.0, 2},
                           T{"20", 7, norte, {2024, 2, 29}, {2024, 3, 31}, {}, 30, {}, {}},
                           T{"30", 5, sol, {2024, 3, 31}, {2024, 4, 1}, {}, 40, {}, {}},
                           T{"40", 5, sol, {2024, 3, 2}, {2024, 3, 1}, {2024, 3, 31}, 50, 2.0, 1},
                           T{"50", 7, norte, {2024, 4, 1}, {2024, 2, 29}, {2024, 4, 1}, 60, {}, {}}})
            QVERIFY(db.addTitle(t));
    }
    void cleanup()
    {
        CompanyName.clear();
        db.tearDown();
    }

    void theFourListings_data();
    void theFourListings();
    void aLineAndItsHeading();
    void everyRunTotalsAfresh();
    void eachReadsOneStatementOverItsDateIndex();
    void theDialogOfEachListing_data();
    void theDialogOfEachListing();
    void datesToCorrectAndACodeThatIsNoNumber();
};

void TestPayablesListings::theFourListings_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<PayablesFilter>("filter");
    // First row worked through: 01/03 holds 10 (9.876.543,50, interest 1,00) and 9 (10,00,
    // interest 0,50), giving 9.876.553,50/1,50. Adding 40 and 30 gives 9.876.643,50/3,50. Title
    // 20, issued 29/02, and title 50, issued 01/04, are left out.
    QTest::addColumn<QStringList>("expected");
    // The period's ends are in it, the day after and before are not; a
    // day's titles in number order as text, "10" before "9".
    QTest::newRow("issued, every supplier") << Kind::Issued << march()
        << QStringList{"#01/03/24", "10", "9", "=9.876.553,50/1,50", "#02/03/24", "40", "=50,00/2,00",
                       "#31/03/24", "30", "=40,00/0,00", "==9.876.643,50/3,50"};
    QTest::newRow("issued, supplier 7") << Kind::Issued << march(7)
        << QStringList{"#01/03/24", "10", "=9.876.543,50/1,00", "==9.876.543,50/1,00"};
    // Groups by settlement date. 50, settled 01/04, is left out, and so are the open titles 20 and
    // 30.
    QTest::newRow("settled, every kind") << Kind::Settled << march()
        << QStringList{"#05/03/24", "10", "9", "=9.876.553,50/1,50", "#31/03/24", "40", "=50,00/2,00", "==9.876.603,50/3,50"};
    // Kind 1 keeps 9 and 40 and drops 10, whose kind is 2: 10,00 + 50,00 = 60,00 and 0,50 + 2,00 =
    // 2,50.
    QTest::newRow("settled, kind 1") << Kind::Settled << march(0, 1)
        << QStringList{"#05/03/24", "9", "=10,00/0,50", "#31/03/24", "40", "=50,00/2,00", "==60,00/2,50"};
    QTest::newRow("settled, a kind none has") << Kind::Settled << march(0, 4) << QStringList{"==0,00/0,00"};
    // Groups by due date, and the state splits on the settlement date: open keeps only 20, since
    // 30 falls due on 01/04.
    QTest::newRow("due, open only") << Kind::Due << march(0, 0, State::Open)
        << QStringList{"#31/03/24", "20", "=30,00/0,00", "==30,00/0,00"};
    QTest::newRow("due, settled only") << Kind::Due << march(0, 0, State::Settled)
        << QStringList{"#01/03/24", "40", "=50,00/2,00", "#10/03/24", "10", "9", "=9.876.553,50/1,50", "==9.876.603,50/3,50"};
    QTest::newRow("due, all") << Kind::Due << march(0, 0, State::All)
        << QStringList{"#01/03/24", "40", "=50,00/2,00", "#10/03/24", "10", "9", "=9.876.553,50/1,50",
                       "#31/03/24", "20", "=30,00/0,00", "==9.876.633,50/3,50"};
    // Supplier 5 has 9, 30 and 40; 30 falls due on 01/04, which leaves 40 and 9.
    QTest::newRow("by supplier 5, all") << Kind::BySupplier << march(5, 0, State::All)
        << QStringList{"#01/03/24", "40", "=50,00/2,00", "#10/03/24", "9", "=10,00/0,50", "==60,00/2,50"};
    QTest::newRow("by supplier 0 lists all, open") << Kind::BySupplier << march(0, 0, State::Open)
        << QStringList{"#31/03/24", "20", "=30,00/0,00", "==30,00/0,00"};
    // Filters a listing does not have are not applied.
    QTest::newRow("issued ignores a kind and a state") << Kind::Issued << march(7, 1, State::Open)
        << QStringList{"#01/03/24", "10", "=9.876.543,50/1,00", "==9.876.543,50/1,00"};
}

void TestPayablesListings::theFourListings()
{
    QFETCH(Kind, kind);
    QFETCH(PayablesFilter, filter);
    QFETCH(QStringList, expected);
    // The group caption comes from the listing, so each kind's day headings are recognised.
    QCOMPARE(shape(print(kind, filter), payablesListing(kind).groupCaption), expected);
}

void TestPayablesListings::aLineAndItsHeading()
{
    const QStringList lines = print(Kind::Due, march());
    QCOMPARE(lines.value(0), QStringLiteral("Contas a Pagar - Relatório de Titulos por Periodo"));
    QVERIFY(lines.value(1).startsWith(QStringLiteral("EMPRESA\tLOCADORA ESTRELA")));
    QVERIFY2(hasLine(lines, QStringLiteral("PERIODO\t01/03/24 A 31/03/24")), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY(lines.contains(QStringLiteral("TITULO\tCODIGO\tFORNECEDOR\tEMISSÃO\tVENCIMENTO\tBAIXA\tVALOR\tJUROS\tTIPO")));
    QVERIFY(lines.contains(QStringLiteral("DATA DO VENCIMENTO\t10/03/24")));
    // Columns follow the header's order; 9876543.5 prints with dot thousands and a comma decimal.
    QVERIFY(lines.contains(QStringLiteral("10\t7\tFILMES NORTE\t01/03/24\t10/03/24\t05/03/24\t9.876.543,50\t1,00\t2")));
    // No settlement date: the blank date, and no kind.
    QVERIFY(lines.contains(QStringLiteral("20\t7\tFILMES NORTE\t29/02/24\t31/03/24\t/  /\t30,00\t0,00\t")));
}

void TestPayablesListings::everyRunTotalsAfresh()
{
    auto rows = payablesListingRows(db.logon->Logon(), payablesListing(Kind::Settled), march(0, 1));
    QVERIFY(rows->open());
    TFormRelPagarQui form(payablesListing(Kind::Settled), rows.get());
    const ReportDocument preview = form.Run();
    // The day totals as the text columns print them: twelve characters.
    bool found = false;
    // Several items can hold 10,00, so the loop only counts one in a group-footer band padded to
    // twelve characters: seven spaces, then the five characters of 10,00.
    for (const ReportItem &item : preview.pages[0].find(QStringLiteral("10,00")))
        found = found || (item.band == BandKind::GroupFooter && item.text == QStringLiteral("       10,00"));
    QVERIFY(found);
    // Printing from the preview is another run: the same totals, not twice them.
    QCOMPARE(form.Run().lines(), preview.lines());
}

void TestPayablesListings::eachReadsOneStatementOverItsDateIndex()
{
    for (const PayablesListing &listing : payablesListings()) {
        // Three filters per listing, from none to supplier, kind and state all set, so each
        // optional condition's SQL is planned at least once.
        for (const PayablesFilter &filter : {march(), march(7, 2, State::Open), march(5, 1, State::Settled)}) {
            auto rows = payablesListingRows(db.logon->Logon(), listing, filter);
            QSqlQuery q(db.logon->Logon());
            QVERIFY2(q.prepare(rows->sql()), qPrintable(rows->sql()));
            const QString plan = Firebird::statementPlan(q);
            // The plan must walk the index named IX_PAGARQ_ plus the listing's dateColumn and hold
            // no SORT, so rows come in date order without a sort step. On failure the message
            // shows both the plan and the SQL.
            QVERIFY2(plan.contains(QStringLiteral("ORDER IX_PAGARQ_") + listing.dateColumn) && !plan.contains(QLatin1String("SORT")),
                     qPrintable(plan + QLatin1Char('\n') + rows->sql()));
        }
    }
    // The ledger card's rows of a supplier too.
    QSqlQuery q(db.logon->Logon());
    QVERIFY(q.prepare(QStringLiteral("SELECT DATA FROM PAGFIC WHERE CODIGO = ? AND DATA BETWEEN ? AND ? ORDER BY CODIGO, DATA, ID")));
    QVERIFY(Firebird::statementPlan(q).contains(QLatin1String("IX_PAGFIC_CODIGO_DATA")));
}

void TestPayablesListings::theDialogOfEachListing_data()
{
    QTest::addColumn<Kind>("kind");
    // A null code marks a dialog with no code box, here the settled one; any other value is typed
    // into the box.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("settled") << Kind::Settled << QString() << QStringList{"#05/03/24", "10", "9", "=9.876.553,50/1,50", "#31/03/24", "40", "=50,00/2,00", "==9.876.603,50/3,50"};
    QTest::newRow("issued") << Kind::Issued << QStringLiteral("7") << QStringList{"#01/03/24", "10", "=9.876.543,50/1,00", "==9.876.543,50/1,00"};
    QTest::newRow("due") << Kind::Due << QStringLiteral("0") << QStringList{"#31/03/24", "20", "=30,00/0,00", "==30,00/0,00"};
    // Supplier 5 with the dialog's default state, open only, finds nothing: its one open title,
    // 30, falls due 01/04.
    QTest::newRow("by supplier") << Kind::BySupplier << QStringLiteral("5") << QStringList{"==0,00/0,00"};
}

// Each dialog from its line of the table: caption, fields, Enter order,
// the report of what was typed, and whether it stays for another.
void TestPayablesListings::theDialogOfEachListing()
{
    QFETCH(Kind, kind);
    QFETCH(QString, code);
    QFETCH(QStringList, expected);
    const PayablesListing &listing = payablesListing(kind);
    // The menu caption of the listing's form class must match the table's menuText.
    QCOMPARE(MainCommands::commandFor(listing.formClass).value().caption, listing.menuText);

    TFormRelPagarX dialog(kind);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QCOMPARE(dialog.windowTitle(), listing.caption);
    QCOMPARE(dialog.BitBtn1->text(), QStringLiteral("&Imprimir"));
    QCOMPARE(dialog.BitBtn2->text(), QStringLiteral("&Retornar"));
    QVERIFY(dialog.RadioVideo->isChecked());
    QCOMPARE(dialog.EditCodigo != nullptr, !code.isNull());
    QCOMPARE(dialog.BtnFornecedor != nullptr, kind == Kind::BySupplier);
    QCOMPARE(dialog.ComboTipos != nullptr, kind == Kind::Settled);
    QCOMPARE(dialog.ComboSituacao != nullptr, kind == Kind::Due || kind == Kind::BySupplier);
    if (dialog.ComboTipos) {
        QCOMPARE(dialog.ComboTipos->currentText(), QStringLiteral("000 Todos"));
        QCOMPARE(dialog.ComboTipos->itemText(1), QStringLiteral("001 DINHEIRO"));
    }
    if (dialog.ComboSituacao)
        QCOMPARE(dialog.ComboSituacao->currentText(), QStringLiteral("So em aberto"));
    QWidget *first = dialog.EditCodigo ? static_cast<QWidget *>(dialog.EditCodigo) : dialog.MaskEdit1;
    QCOMPARE(QApplication::focusWidget(), first);
    if (dialog.EditCodigo) {
        QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("0"));
        QCOMPARE(Input::enterTarget(dialog.EditCodigo), dialog.MaskEdit1);
        dialog.EditCodigo->setText(code);
    }
    QCOMPARE(Input::enterTarget(dialog.MaskEdit1), dialog.MaskEdit2);
    QCOMPARE(Input::enterTarget(dialog.MaskEdit2), dialog.ComboTipos ? static_cast<QWidget *>(dialog.ComboTipos) : dialog.BitBtn1);

    dialog.MaskEdit1->setText(QStringLiteral("01/03/24"));
    dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
    QStringList lines;
    int shown = 0;
    // The hook replaces showing the report. It counts calls and keeps the printed lines, so the
    // click can be checked with no preview window.
    dialog.showReport = [&](ReportForm &form) {
        ++shown;
        lines = form.Run().lines();
    };
    dialog.BitBtn1->click();
    QCOMPARE(shown, 1);
    QCOMPARE(shape(lines, listing.groupCaption), expected);
    QVERIFY(hasLine(lines, QStringLiteral("PERIODO\t01/03/24 A 31/03/24")));
    QCOMPARE(dialog.ProgressBar1->value(), 100);
    QCOMPARE(dialog.isVisible(), listing.staysOpen);
    if (listing.staysOpen) {
        QVERIFY(dialog.BitBtn1->isEnabled());
        // Only the settled dialog has ComboTipos, so this branch relies on staysOpen being set for
        // that listing alone. Index 1 is 001 DINHEIRO, and the lines expected are those of settled
        // kind 1.
        dialog.ComboTipos->setCurrentIndex(1);
        dialog.BitBtn1->click();
        QCOMPARE(shown, 2);
        QCOMPARE(shape(lines, listing.groupCaption), (QStringList{"#05/03/24", "9", "=10,00/0,50", "#31/03/24", "40", "=50,00/2,00", "==60,00/2,50"}));
    }
}

void TestPayablesListings::datesToCorrectAndACodeThatIsNoNumber()
{
    TFormRelPagarX dialog(Kind::Issued);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    int shown = 0;
    QStringList lines;
    dialog.showReport = [&](ReportForm &form) {
        ++shown;
        lines = form.Run().lines();
    };
    // 31/02/24 is no date, so the click warns and prints nothing.
    dialog.MaskEdit1->setText(QStringLiteral("31/02/24"));
    dialog.MaskEdit2->setText(QStringLiteral("31/03/24"));
    dialog.BitBtn1->click();
    QCOMPARE(db.messages, QStringList{"   verifique as datas...     "});
    QCOMPARE(shown, 0);
    // The button is enabled again and the focus is back on the start date, ready for a correction.
    QVERIFY(dialog.BitBtn1->isEnabled());
    QCOMPARE(QApplication::focusWidget(), dialog.MaskEdit1);
    // Corrected, with a code that is no number: every supplier.
    dialog.MaskEdit1->setText(QStringLiteral("01/03/24"));
    // A code with no digits is taken as 0 and written back into the box. The report then covers
    // every supplier and ends on the unfiltered issued grand total.
    dialog.EditCodigo->setText(QStringLiteral(" X "));
    dialog.BitBtn1->click();
    QCOMPARE(shown, 1);
    QCOMPARE(dialog.EditCodigo->text(), QStringLiteral("0"));
    QCOMPARE(shape(lines, QStringLiteral("DATA DA EMISSÃO")).last(), QStringLiteral("==9.876.643,50/3,50"));
    QVERIFY(!dialog.isVisible());

    // By supplier: leaving the code with no number in it closes the dialog.
    TFormRelPagarX bySupplier(Kind::BySupplier);
    bySupplier.show();
    QApplication::setActiveWindow(&bySupplier);
    QVERIFY(QTest::qWaitForWindowActive(&bySupplier));
    bySupplier.EditCodigo->setFocus();
    bySupplier.EditCodigo->setText(QStringLiteral("ABC"));
    // Moving the focus off the code box runs its check; with no number in ABC the by-supplier
    // dialog closes and prints nothing.
    bySupplier.MaskEdit1->setFocus();
    QVERIFY(!bySupplier.isVisible());
}

QTEST_MAIN(TestPayablesListings)
#include "tst_PayablesListings.moc"
