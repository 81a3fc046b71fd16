// The A4 contract: the customer's data and photo, then the document's text
// over as many pages as it needs, from the registry's button.
#include "ContractsFixture.h"
#include "PdfTools.h"
#include "documents/UnitCliQui2.h"
#include "report/ReportPreview.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

namespace {

// What one A4 printout's preview held while it was open. printA4 fills it from inside the modal
// preview's handler, and the tests read it after the printout returns.
struct Shown
{
    QString pdf;
    // Stays 0 if the handler never ran, so a preview that did not open fails the page checks.
    int pages = 0;
    QList<ReportItem> firstPage;
    QList<ReportItem> lastPage;
    // Read inside the handler, so it tells whether the button was disabled for as long as the
    // preview was up. buttonOnAfter is read only after PrintContractA4 returns.
    bool buttonOffMeanwhile = false;
    bool buttonOnAfter = false;
};

// Runs the A4 printout and keeps what its preview showed, as a PDF too.
Shown printA4(const QString &pdf)
{
    // PrintContractA4 gets this button so its enabled state can be watched both during and after
    // the preview.
    QPushButton button;
    Shown shown;
    shown.pdf = pdf;
    // The handler is armed before PrintContractA4 opens the preview. The preview runs modally, so
    // this is the test's only chance to inspect it.
    whenModal<ReportPreview>([&](ReportPreview *preview) {
        QString error;
        // A failed export only logs, and the PdfTools checks on the file then fail with their own
        // message.
        if (!preview->exportTo(ExportFormat::Pdf, pdf, &error))
            qWarning("%s", qPrintable(error));
        shown.pages = preview->document().pageCount();
        shown.firstPage = preview->document().pageAt(0).items;
        shown.lastPage = preview->document().pageAt(shown.pages - 1).items;
        shown.buttonOffMeanwhile = !button.isEnabled();
        // Closing the preview ends its modal loop, so PrintContractA4 can finish and enable the
        // button again.
        preview->close();
    });
    if (!PrintContractA4(ContractsFixture::Code, nullptr, &button))
        qWarning("the printout did not run");
    shown.buttonOnAfter = button.isEnabled();
    return shown;
}

// Each match adds its bool as 0 or 1. An image only counts when it holds a picture, so an empty
// photo frame gives 0.
int count(const QList<ReportItem> &items, ReportItem::Kind kind, BandKind band)
{
    int n = 0;
    for (const ReportItem &item : items)
        n += item.kind == kind && item.band == band && (kind != ReportItem::Kind::Image || !item.image.isNull());
    return n;
}

// Collapses each run of whitespace to one space and trims the ends, so PDF text compares whatever
// spacing the extractor produced.
QString simplified(const QString &text) { return text.simplified(); }

}

class TestUnitCliQui2 : public QObject
{
    Q_OBJECT
private slots:
    void longContractRunsOverPages();
    void missingDocumentPrintsDataAndPhoto();
};

void TestUnitCliQui2::longContractRunsOverPages()
{
    ContractsFixture f;
    QVERIFY(f.setUpStore());
    QVERIFY(f.writePhoto());
    QTextDocument contract;
    // A centred title and 120 numbered clauses, each long enough to wrap, make a contract that
    // cannot fit on one A4 page.
    QStringList html{QStringLiteral("<p align=center><b><span style='font-size:14pt'>CONTRATO DE LOCAÇÃO</span></b></p>")};
    for (int i = 1; i <= 120; ++i)
        html << QStringLiteral("<p>Clausula %1: o locatario devolve os titulos locados na data combinada, em perfeito "
                               "estado, e responde pelos danos e atrasos.</p>")
                    .arg(i);
    contract.setHtml(html.join(QString()));
    QVERIFY(RentalContracts::saveContractA4(contract));
    f.tabela->TabCliente->open();
    // Another customer is made current before printing, and the checks at the end see which row
    // the printout leaves current.
    QVERIFY(f.tabela->TabCliente->locate(QStringLiteral("CODIGO"), 3));

    const Shown shown = printA4(f.dir->filePath(QStringLiteral("contrato.pdf")));
    QVERIFY(shown.buttonOffMeanwhile && shown.buttonOnAfter);
    QVERIFY(shown.pages >= 3);
    // The exported PDF must have as many pages as the preview showed.
    QCOMPARE(PdfTools::pageCount(shown.pdf), shown.pages);
    QCOMPARE(PdfTools::title(shown.pdf), QStringLiteral("Contrato de Locação"));

    QList<int> clauses;
    const QRegularExpression clause(QStringLiteral("^Clausula (\\d+):"));
    for (int p = 1; p <= shown.pages; ++p) {
        const QStringList lines = PdfTools::textLines(shown.pdf, p);
        // section(' ', 0, 2) keeps the first three words. Every page must open with the store's
        // header, so the header band repeats on each page.
        QCOMPARE(simplified(lines.value(0)).section(QLatin1Char(' '), 0, 2), QStringLiteral("LOCADORA LOCADORA ESTRELA"));
        QVERIFY(simplified(lines.value(1)).startsWith(QStringLiteral("DATA 02/04/24 18:30")));
        for (const QString &line : lines) {
            // Only lines that begin with "Clausula N:" count. A paragraph split across pages still
            // counts once, while a repeated or lost one changes the list.
            const QRegularExpressionMatch m = clause.match(line);
            if (m.hasMatch())
                clauses << m.captured(1).toInt();
        }
    }
    QList<int> expected;
    for (int i = 1; i <= 120; ++i)
        expected << i;
    QCOMPARE(clauses, expected); // every paragraph once, in order

    const QString all = simplified(PdfTools::text(shown.pdf));
    QCOMPARE(all.count(QStringLiteral("Contrato de Locação")), 1); // the contract's band is not repeated
    const QString first = simplified(PdfTools::text(shown.pdf, 1));
    for (const char *expectedText : {"Codigo 000012", "Cliente : MARIA APARECIDA", "Endereço : RUA SÃO JOÃO, 450",
                                     "CPF : 123.456.789-09", "R.G. : 12.345.678-9", "Depend DEPENDENTE UM",
                                     "DEPENDENTE CINCO", "CONTRATO DE LOCAÇÃO"})
        QVERIFY2(first.contains(QString::fromUtf8(expectedText)), expectedText);
    QVERIFY(!all.contains(QStringLiteral("OUTRO CLIENTE")));
    // Exactly one non-empty image sits in the first page's column header: the customer's photo.
    QCOMPARE(count(shown.firstPage, ReportItem::Kind::Image, BandKind::ColumnHeader), 1);
    QCOMPARE(count(shown.lastPage, ReportItem::Kind::Line, BandKind::Summary), 1);

    // Back in the registry: every customer again, this one current; the company row closed.
    QVERIFY(!f.tabela->TabCliente->filtered());
    QCOMPARE(f.tabela->TabCliente->asInt(QStringLiteral("CODIGO")), ContractsFixture::Code);
    // Two rows means the filter the printout used is gone and both of the fixture's customers are
    // visible again.
    QCOMPARE(f.tabela->TabCliente->recordCount(), 2);
    QVERIFY(!f.tabela->TabEmpresa->active());
    QVERIFY(f.messages.isEmpty());
}

// No contract document is saved, so the printout has only the customer's block.
void TestUnitCliQui2::missingDocumentPrintsDataAndPhoto()
{
    ContractsFixture f;
    QVERIFY(f.setUpStore());
    QVERIFY(f.writePhoto());
    const Shown shown = printA4(f.dir->filePath(QStringLiteral("sem-texto.pdf")));
    QCOMPARE(shown.pages, 1);
    QCOMPARE(count(shown.firstPage, ReportItem::Kind::Image, BandKind::ColumnHeader), 1);
    // Any rich-text item left on the page holds only whitespace.
    for (const ReportItem &item : shown.firstPage)
        QVERIFY(item.kind != ReportItem::Kind::RichText || item.text.trimmed().isEmpty());
    QCOMPARE(count(shown.firstPage, ReportItem::Kind::Line, BandKind::Summary), 1);
    const QString text = simplified(PdfTools::text(shown.pdf));
    QVERIFY(text.contains(QStringLiteral("Cliente : MARIA APARECIDA")));
    QVERIFY(text.contains(QStringLiteral("DEPENDENTE CINCO")));
    QVERIFY(f.messages.isEmpty()); // a missing document is an empty one
}

QTEST_MAIN(TestUnitCliQui2)
#include "tst_UnitCliQui2.moc"
