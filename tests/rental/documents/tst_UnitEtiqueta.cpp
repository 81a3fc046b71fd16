/*
 * Tests the title barcode labels. TitleLabels picks copies from the LOCACAO table, either by a
 * range of codes or as the last ones registered, and fills a label-line table with up to three
 * codes a line. TFormEtiqBar then lays those lines out on a sheet at positions read from the
 * layout file by TitleLabelLayout. TFormEtiqueta is the dialog that chooses the copies and hands a
 * ReportForm to showReport; the tests replace showReport to catch the document instead of
 * previewing it. TFormAjuEti1 edits the layout file, and the barcode check paints part of the page
 * and reads it back as Code 39.
 */
#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "data/MemDataset.h"
#include "RentalReportsFixture.h"
#include "shell/SharedState.h"
#include "documents/UnitAjuEti1.h"
#include "documents/UnitEtiqBar.h"
#include "documents/UnitEtiqueta.h"
#include "report/ReportPainter.h"
#include "report/ReportUnits.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Copies of the given codes, registered in the order given after the
// fixture's three, each titled "TITULO " and its code.
bool addCopies(RentalReportsFixture &f, const QStringList &codes)
{
    // IDs count up from 10 in the order given. The first failed insert stops the loop and returns
    // false.
    int id = 10;
    for (const QString &code : codes) {
        if (!f.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, STATUS) VALUES (?, ?, ?, 'Disponivel')"),
                    {id++, code, QStringLiteral("TITULO ") + code}))
            return false;
    }
    return true;
}

QStringList codesOf(const QList<TitleLabels::Copy> &copies)
{
    QStringList out;
    for (const auto &c : copies)
        out.append(c.code);
    return out;
}

// Each label line as its places' codes joined by "|", "-" for a free place.
QStringList linesOf(MemDataset &table1)
{
    QStringList out;
    for (table1.first(); !table1.eof(); table1.next()) {
        QStringList places;
        // Each line has three places, Cod1 to Cod3.
        for (int p = 1; p <= 3; ++p) {
            const QString code = table1.text(QStringLiteral("Cod%1").arg(p));
            places.append(code.isEmpty() ? QStringLiteral("-") : code);
        }
        // Trailing free places are dropped but the first place always stays. A line holding only D
        // reads "D", and a line with no codes reads "-".
        while (places.size() > 1 && places.last() == QLatin1String("-"))
            places.removeLast();
        out.append(places.join(QLatin1Char('|')));
    }
    return out;
}

std::unique_ptr<MemDataset> labelTable()
{
    auto t = std::make_unique<MemDataset>(QStringLiteral("Table1"));
    // The line fields are declared before the dataset is created from them.
    TitleLabels::declareLines(*t);
    t->createDataset();
    return t;
}

// Code 39, each character nine elements, bar first, 1 for a wide one.
QChar code39(int pattern)
{
    static const QString chars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*");
    static const int patterns[] = {0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109,
                                   0x049, 0x148, 0x019, 0x118, 0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043,
                                   0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016, 0x181, 0x0C1, 0x1C0,
                                   0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094};
    // Linear search of the pattern table. A pattern not in it reads as '?', so the comparison
    // fails and shows where.
    for (int i = 0; i < int(chars.size()); ++i)
        if (patterns[i] == pattern)
            return chars[i];
    return QLatin1Char('?');
}

// Reads row y of image from x0 to x1 as a scanner would: the widths of the
// dark and light runs from the first bar to the last, each narrow or wide,
// nine a character with a narrow gap between characters. narrowMm: the
// mean width of the narrow elements.
QString readCode39(const QImage &image, int y, int x0, int x1, double dotsPerMm, double *narrowMm)
{
    // Runs alternate dark and light, starting with the first dark pixel. Light pixels before it
    // are skipped.
    QList<int> runs;
    int start = -1;
    bool dark = false;
    for (int x = x0; x <= x1; ++x) {
        // x == x1 is always treated as light, so a bar touching the strip's right edge still
        // closes its run.
        const bool d = x < x1 && qGray(image.pixel(x, y)) < 128;
        if (start < 0) {
            if (d) {
                start = x;
                dark = true;
            }
            continue;
        }
        if (d != dark) {
            runs.append(x - start);
            start = x;
            dark = d;
        }
    }
    if (!runs.isEmpty() && runs.size() % 2 == 0)
        runs.removeLast(); // the light run after the last bar
    // A symbol of k characters has 9k elements plus k - 1 gaps, 10k - 1 runs in all. Any other
    // count returns the count itself, so a failed comparison shows it.
    if (runs.size() % 10 != 9)
        return QStringLiteral("(%1 elements)").arg(runs.size());
    const auto [lo, hi] = std::minmax_element(runs.cbegin(), runs.cend());
    // The threshold lies halfway between the narrowest and widest runs. With narrow runs of 4 px
    // and wide ones of 10 px it is 7, and anything above 7 is wide.
    const double threshold = (*lo + *hi) / 2.0;
    QString text;
    double narrowSum = 0;
    int narrowCount = 0;
    for (int i = 0; i < runs.size(); i += 10) {
        int bits = 0;
        // The nine elements of a character are read first to last into bits, most significant
        // first. The gap at i + 9 is skipped.
        for (int j = 0; j < 9; ++j) {
            const bool wide = runs[i + j] > threshold;
            bits = bits << 1 | int(wide);
            if (!wide) {
                narrowSum += runs[i + j];
                ++narrowCount;
            }
        }
        text.append(code39(bits));
    }
    *narrowMm = narrowSum / narrowCount / dotsPerMm;
    return text;
}

// A strip of the page, drawn as the printer draws it.
QImage strip(const ReportPage &page, const QRectF &mm, double dotsPerMm)
{
    // The image covers the strip at dotsPerMm pixels per millimetre, with its resolution set to
    // match: 20 per mm is 20000 per metre.
    QImage image((mm.size() * dotsPerMm).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The translation, in pixels, moves the strip's top-left corner to the image origin.
    // Antialiased edges may come out grey, which the reader's 128 cut decides.
    painter.translate(-mm.left() * dotsPerMm, -mm.top() * dotsPerMm);
    ReportPainter::paintPage(painter, page);
    return image;
}

// Converts a length in screen pixels, the unit of the layout file's positions, to millimetres.
constexpr double px(double pixels) { return ReportUnits::toMm(pixels, ReportUnits::Unit::ScreenPixel); }

}

// The title barcode labels: which copies, how they fill the label lines,
// where the sheet puts them and what the barcode reads.
class TestUnitEtiqueta : public QObject
{
    Q_OBJECT
private slots:
    void sixCopiesFillTwoLinesInOrder();
    void dialogChoosesTheCopies_data();
    void dialogChoosesTheCopies();
    void rangeComparesCodesAsText();
    void labelLines_data();
    void labelLines();
    void layoutFile_data();
    void layoutFile();
    void sheetFollowsTheLayoutFile();
    void barcodeReadsBackAsTheCode();
    void adjustmentRestoreThenReturnKeepsTheFile();
    void adjustmentShortFileAndConfirm();
    void unreadCopiesAreToldAndNothingPrinted();
};

// Copies that could not be read would print as a sheet of no labels, or of
// some: the dialog says why, prints nothing, and closes as usual.
void TestUnitEtiqueta::unreadCopiesAreToldAndNothingPrinted()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    // Without the LOCACAO table the dialog cannot read the copies.
    QVERIFY(f.exec(QStringLiteral("DROP TABLE LOCACAO")));
    f.recordMessages();
    const QStringList &told = f.told;
    bool shown = false;
    {
        TFormEtiqueta dialog;
        // The message comes while the dialog is being built, before anything is clicked.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("Etiquetas Codigo de Barra: os dados não puderam ser lidos"))
                     && told.first().contains(QStringLiteral("LOCACAO")),
                 qPrintable(told.first()));
        // Printing is disabled while the return button stays usable.
        QVERIFY(!dialog.BitBtn1->isEnabled());
        QVERIFY(dialog.BitBtn2->isEnabled());
        dialog.showReport = [&](ReportForm &) { shown = true; };
        dialog.BitBtn2->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
    QVERIFY(!shown);
    QCOMPARE(told.size(), 1);

    // A walk of the copies cut short gives no copies, and why.
    MemDataset copies(QStringLiteral("TabLocacao"));
    // Fields are added but the dataset is never created, so it is not open.
    copies.addField(QStringLiteral("CODIGO"), QMetaType::QString, 14);
    copies.addField(QStringLiteral("NOME"), QMetaType::QString, 40);
    QString error;
    QVERIFY(TitleLabels::inRange(copies, QStringLiteral("0"), QStringLiteral("9"), &error).isEmpty());
    QVERIFY2(error.contains(QStringLiteral("Os dados de TabLocacao não estão abertos")), qPrintable(error));
    QVERIFY(TitleLabels::newest(copies, 5, &error).isEmpty());
    QVERIFY(!error.isEmpty());
}

void TestUnitEtiqueta::sixCopiesFillTwoLinesInOrder()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    // Codes are registered out of order, to show the labels come out sorted by code.
    QVERIFY(addCopies(f, {"000106", "000101", "000104", "000102", "000105", "000103"}));
    // CompanyName is shared state. The dialog shows it in upper case, and the test clears it at
    // the end so other tests don't see it.
    CompanyName = QStringLiteral("Locadora Estrela");
    ReportDocument doc;
    bool shown = false;
    {
        TFormEtiqueta dialog;
        QCOMPARE(dialog.Edit4->text(), QStringLiteral("LOCADORA ESTRELA"));
        QVERIFY(dialog.RadioGroup1[2]->isChecked());
        QCOMPARE(dialog.ComboBox1->currentText(), QStringLiteral("01 de cada"));
        dialog.Edit1->setText(QStringLiteral("000101"));
        dialog.Edit2->setText(QStringLiteral("000106"));
        // A count of 0 makes the dialog use the code range.
        dialog.Edit3->setText(QStringLiteral("0"));
        dialog.showReport = [&](ReportForm &form) {
            shown = true;
            doc = form.Run();
        };
        dialog.BitBtn1Click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QVERIFY(shown);
    // Six copies at three a line make two lines, and they fit on one page.
    QCOMPARE(doc.pageCount(), 1);
    const QString empresa = QStringLiteral("LOCADORA ESTRELA\tLOCADORA ESTRELA\tLOCADORA ESTRELA");
    // Each line: the store name, the codes, the titles, then the barcodes (read by their data).
    QCOMPARE(doc.lines(), (QStringList{empresa, "000101\t000102\t000103", "TITULO 000101\tTITULO 000102\tTITULO 000103",
                                       "000101\t000102\t000103", empresa, "000104\t000105\t000106",
                                       "TITULO 000104\tTITULO 000105\tTITULO 000106", "000104\t000105\t000106"}));
    QVERIFY(doc.warnings.isEmpty());
    // The copies table is left indexed on Codigo and closed.
    QCOMPARE(f.tabela->TabLocacao->indexFieldNames(), QStringLiteral("Codigo"));
    QVERIFY(!f.tabela->TabLocacao->active());
    CompanyName.clear();
}

void TestUnitEtiqueta::dialogChoosesTheCopies_data()
{
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("countAfter");
    QTest::addColumn<QStringList>("codes");
    // The fixture's copies come first (000123, 000200, 000300), then these by ID: 000400, 000050.
    QTest::newRow("the last two registered, oldest first") << "2" << "2" << QStringList{"000400", "000050"};
    QTest::newRow("the last one") << "1" << "1" << QStringList{"000050"};
    QTest::newRow("more than there are") << "99" << "99" << QStringList{"000123", "000200", "000300", "000400", "000050"};
    // A count of 0 and a count that is not a number both use the range 000100 to 000300, which
    // only the fixture's three copies fall in.
    QTest::newRow("zero: the codes range") << "0" << "0" << QStringList{"000123", "000200", "000300"};
    QTest::newRow("not a number: the codes range") << "dez" << "0" << QStringList{"000123", "000200", "000300"};
}

void TestUnitEtiqueta::dialogChoosesTheCopies()
{
    QFETCH(QString, count);
    QFETCH(QString, countAfter);
    QFETCH(QStringList, codes);
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    TestDb::useDataFolder(f.dir);
    QVERIFY(addCopies(f, {"000400", "000050"}));
    QStringList printed;
    TFormEtiqueta dialog;
    // At start the codes box spans every copy.
    QCOMPARE(dialog.Edit1->text(), QStringLiteral("000050"));
    QCOMPARE(dialog.Edit2->text(), QStringLiteral("000400"));
    // The count box starts at 10.
    QCOMPARE(dialog.Edit3->text(), QStringLiteral("10"));
    dialog.Edit1->setText(QStringLiteral("000100"));
    dialog.Edit2->setText(QStringLiteral("000300"));
    dialog.Edit3->setText(count);
    dialog.RadioGroup1[0]->setChecked(true);
    dialog.showReport = [&](ReportForm &form) {
        // Collects the barcodes' text from the first page in printing order.
        for (const ReportItem &item : form.Run().pageAt(0).items)
            if (item.kind == ReportItem::Kind::Barcode)
                printed.append(item.text);
    };
    dialog.BitBtn1Click();
    QCOMPARE(printed, codes);
    // A count that is not a number is written back as 0.
    QCOMPARE(dialog.Edit3->text(), countAfter);
    QVERIFY(!f.tabela->TabLocacao->filtered());
}

void TestUnitEtiqueta::rangeComparesCodesAsText()
{
    RentalReportsFixture f;
    QVERIFY(f.setUp());
    // Codes chosen to show text comparison. "0001000" sorts between "000100" and "000123", since
    // it only extends "000100". "00010" sorts before "000100", "0002" after "000199", and
    // "000199A" after "000199", so those three fall outside.
    QVERIFY(addCopies(f, {"000199", "0002", "000150", "00010", "000100", "000199A", "0001000"}));
    Dataset *locacao = f.tabela->TabLocacao;
    QVERIFY(locacao->open());
    QCOMPARE(codesOf(TitleLabels::inRange(*locacao, QStringLiteral("000100"), QStringLiteral("000199"))),
             (QStringList{"000100", "0001000", "000123", "000150", "000199"}));
    QVERIFY(!locacao->filtered());
    // With the ends reversed no code lies in the range, and the result is empty.
    QVERIFY(TitleLabels::inRange(*locacao, QStringLiteral("000199"), QStringLiteral("000100")).isEmpty());
}

void TestUnitEtiqueta::labelLines_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("entry"); // position in "Opção de impressão"
    QTest::addColumn<int>("perLine");
    QTest::addColumn<QStringList>("lines");
    // Entry 0 gives one label of each copy, which share lines. Entries 1 and 2 give three and six
    // of each, and each copy then starts a fresh line.
    QTest::newRow("01 de cada, three a line, four copies: the last line's places stay free")
        << 4 << 0 << 3 << QStringList{"A|B|C", "D"};
    QTest::newRow("01 de cada, two a line") << 3 << 0 << 2 << QStringList{"A|B", "C"};
    QTest::newRow("01 de cada, one a line") << 2 << 0 << 1 << QStringList{"A", "B"};
    QTest::newRow("03 de cada, three a line: a line each") << 2 << 1 << 3 << QStringList{"A|A|A", "B|B|B"};
    QTest::newRow("06 de cada, three a line: two lines each") << 2 << 2 << 3 << QStringList{"A|A|A", "A|A|A", "B|B|B", "B|B|B"};
    QTest::newRow("03 de cada, two a line: the next copy on a line of its own")
        << 2 << 1 << 2 << QStringList{"A|A", "A", "B|B", "B"};
    QTest::newRow("03 de cada, one a line") << 1 << 1 << 1 << QStringList{"A", "A", "A"};
    QTest::newRow("no copies") << 0 << 3 << 3 << QStringList{};
}

void TestUnitEtiqueta::labelLines()
{
    QFETCH(int, copies);
    QFETCH(int, entry);
    QFETCH(int, perLine);
    QFETCH(QStringList, lines);
    QList<TitleLabels::Copy> chosen;
    for (int i = 0; i < copies; ++i)
        chosen.append({QString(QChar(u'A' + i)), QStringLiteral("TITULO")});
    auto table1 = labelTable();
    QString error;
    QVERIFY2(TitleLabels::fillLines(*table1, chosen, TitleLabels::labelsOfEach(entry), perLine, &error), qPrintable(error));
    QCOMPARE(linesOf(*table1), lines);
}

void TestUnitEtiqueta::layoutFile_data()
{
    QTest::addColumn<QStringList>("file"); // empty: no file
    QTest::addColumn<QList<int>>("layout"); // line height, left 1 to 3, top margin
    // The file's fifth line is read but not among these values. Missing or unreadable lines in an
    // existing file fall back to 184 for the second left and 360 for the third, not the no-file
    // defaults 232 and 472.
    QTest::newRow("no file: the defaults") << QStringList{} << QList<int>{71, 8, 232, 472, 7};
    QTest::newRow("every line") << QStringList{"80", " 10 ", "200", "400", "536", "5"} << QList<int>{80, 10, 200, 400, 5};
    QTest::newRow("an empty third line: 184") << QStringList{"71", "8", "", "472", "536", "7"} << QList<int>{71, 8, 184, 472, 7};
    // "alto", "3,5" and "x" do not read as whole numbers, so their lines take the fallbacks 71,
    // 360 and 7. Spaces around a number, as in " 10 ", are ignored.
    QTest::newRow("words where numbers belong")
        << QStringList{"alto", "8", "232", "3,5", "536", "x"} << QList<int>{71, 8, 232, 360, 7};
    QTest::newRow("two lines: the others fall back") << QStringList{"90", "12"} << QList<int>{90, 12, 184, 360, 7};
}

void TestUnitEtiqueta::layoutFile()
{
    QFETCH(QStringList, file);
    QFETCH(QList<int>, layout);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("etiqueta1.INI"));
    if (!file.isEmpty())
        QVERIFY(LineFile::save(path, file));
    const TitleLabelLayout read = TitleLabelLayout::read(path);
    QCOMPARE((QList<int>{read.lineHeight, read.left[0], read.left[1], read.left[2], read.topMargin}), layout);
}

void TestUnitEtiqueta::sheetFollowsTheLayoutFile()
{
    QTemporaryDir dir;
    TestDb::useDataFolder(dir);
    // Line height 80 px, lefts of 8 px, the fallback 184 px for the empty third line and 472 px,
    // and a top margin of 12 mm.
    QVERIFY(LineFile::save(TitleLabelFile(), {"80", "8", "", "472", "536", "12"}));
    auto table1 = labelTable();
    // One of each, three a line: A1, B2 and C3 on the first line, D4 alone on the second.
    QVERIFY(TitleLabels::fillLines(*table1, {{"A1", "UM"}, {"B2", "DOIS"}, {"C3", "TRES"}, {"D4", "QUATRO"}}, 1, 3, nullptr));
    TFormEtiqBar form(table1.get(), TitleLabelLayout::read(TitleLabelFile()));
    // The C3 position check below shows that 2 here prints all three places.
    form.SetLabelsPerLine(2);
    form.SetEmpresa(QStringLiteral("UMA LOCADORA DE NOME BEM COMPRIDO"));
    const ReportDocument doc = form.Run();
    const ReportPage page = doc.pageAt(0);
    const auto at = [&](const QString &text) { return page.find(text).value(0).rect; };
    const double margin = 10;
    // Each place starts 10 mm in plus its left position converted from screen pixels.
    QCOMPARE(at(QStringLiteral("A1")).left(), margin + px(8));
    QCOMPARE(at(QStringLiteral("B2")).left(), margin + px(184));
    QCOMPARE(at(QStringLiteral("C3")).left(), margin + px(472));
    // The title sits right under the code, one code height below it.
    QCOMPARE(at(QStringLiteral("UM")).top() - at(QStringLiteral("A1")).top(), at(QStringLiteral("A1")).height());
    // The line height from line 1, the top margin from line 6 in millimetres.
    const QList<ReportItem> names = page.find(QStringLiteral("UMA LOCADORA DE NOME BEM"));
    // The store's name prints on each of the four labels. The fourth label opens the second line,
    // one line height below the first.
    QCOMPARE(names.size(), 4);
    QCOMPARE(names[0].rect.top(), 12.0);
    QCOMPARE(names[3].rect.top(), 12.0 + px(80));
    // Every label ends inside its line.
    for (const ReportItem &item : page.items)
        QVERIFY2(item.rect.bottom() <= 12.0 + 2 * px(80) + 1e-6, qPrintable(item.text));

    // Two a line: the third place prints empty.
    TFormEtiqBar two(table1.get(), TitleLabelLayout::read(TitleLabelFile()));
    two.SetLabelsPerLine(1);
    QVERIFY(two.Run().pageAt(0).find(QStringLiteral("C3")).isEmpty());
}

void TestUnitEtiqueta::barcodeReadsBackAsTheCode()
{
    // A short code, a 14-character one, and one with a letter and a dash.
    const QStringList codes{"000150", "12345678901234", "AB-7"};
    auto table1 = labelTable();
    QList<TitleLabels::Copy> copies;
    for (const QString &c : codes)
        copies.append({c, QStringLiteral("TITULO")});
    QVERIFY(TitleLabels::fillLines(*table1, copies, 1, 3, nullptr));
    TFormEtiqBar form(table1.get(), TitleLabelLayout{});
    const ReportDocument doc = form.Run();
    QVERIFY(doc.warnings.isEmpty());
    const ReportPage page = doc.pageAt(0);
    constexpr double dotsPerMm = 20;
    for (const QString &code : codes) {
        const QList<ReportItem> found = page.find(code);
        const auto barcode = std::find_if(found.cbegin(), found.cend(), [](const ReportItem &i) { return i.kind == ReportItem::Kind::Barcode; });
        QVERIFY2(barcode != found.cend(), qPrintable(code));
        QRectF bars;
        // The union of the bar rectangles is the whole symbol.
        for (const QRectF &bar : barcode->bars)
            bars |= bar;
        // The symbol stays on its label.
        QVERIFY(bars.width() <= TFormEtiqBar::LabelWidth + 1e-6);
        // Widening the strip by 1 mm on each side keeps light space around the first and last
        // bars, and the reading is taken at mid height.
        const QRectF area = bars.adjusted(-1, 0, 1, 0);
        const QImage image = strip(page, area, dotsPerMm);
        double narrow = 0;
        // Code 39 symbols are framed by '*', so the scan must read the code between two of them.
        QCOMPARE(readCode39(image, image.height() / 2, 0, image.width(), dotsPerMm, &narrow), QLatin1Char('*') + code + QLatin1Char('*'));
        // A short code keeps the narrow bar of the sheet; a long one is narrowed to fit the label.
        if (code.size() < 10)
            QVERIFY2(qAbs(narrow - TFormEtiqBar::ModuleWidth) < 0.06, qPrintable(QString::number(narrow)));
        else
            QVERIFY(narrow < TFormEtiqBar::ModuleWidth);
    }
}

void TestUnitEtiqueta::adjustmentRestoreThenReturnKeepsTheFile()
{
    QTemporaryDir dir;
    TestDb::useDataFolder(dir);
    QVERIFY(LineFile::save(TitleLabelFile(), {"80", "9", "200", "400", "500", "5"}));
    QFile file(TitleLabelFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    TFormAjuEti1 form;
    // Edits[2] holds the file's third line, and Edits[4], the fifth line, is hidden.
    QCOMPARE(form.Edits[2]->text(), QStringLiteral("200"));
    QVERIFY(form.Edits[4]->isHidden());
    // BitBtn2Click puts the default lines into the boxes without writing them.
    form.BitBtn2Click();
    QStringList shown;
    for (const QLineEdit *e : std::as_const(form.Edits))
        shown.append(e->text());
    QCOMPARE(shown, TitleLabelLayout::defaultLines());
    // BitBtn3 rejects the dialog, and the file keeps its exact bytes.
    form.BitBtn3->click();
    QCOMPARE(form.result(), int(QDialog::Rejected));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestUnitEtiqueta::adjustmentShortFileAndConfirm()
{
    QTemporaryDir dir;
    TestDb::useDataFolder(dir);
    // The file has only two lines, the second of them empty.
    QVERIFY(LineFile::save(TitleLabelFile(), {"80", ""}));
    QStringList said;
    // Every message is recorded and answered with Ok, so none waits for a click.
    Messages::setResponder([&](const Messages::Request &r) {
        said.append(r.text);
        return QMessageBox::Ok;
    });
    TFormAjuEti1 form;
    QStringList shown;
    for (const QLineEdit *e : std::as_const(form.Edits))
        shown.append(e->text());
    // The lines the file has, as they stand; the defaults for the missing ones, without a complaint.
    QCOMPARE(shown, (QStringList{"80", "", "232", "472", "536", "7"}));
    QVERIFY(said.isEmpty());
    // The spaces around 12 are trimmed when saving.
    form.Edits[1]->setText(QStringLiteral(" 12 "));
    form.BitBtn1Click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // Saving writes all six lines, the defaults included.
    QCOMPARE(LineFile::load(TitleLabelFile()), (QStringList{"80", "12", "232", "472", "536", "7"}));
    QCOMPARE(TitleLabelLayout::read(TitleLabelFile()).left[0], 12);
    // The responder is reset so later tests get the usual message handling.
    Messages::setResponder({});
}

QTEST_MAIN(TestUnitEtiqueta)
#include "tst_UnitEtiqueta.moc"
