// Where a ticket goes by the ticket printer setting, and the pieces both
// tickets share.
#include "files/LineFile.h"
#include "PdfTools.h"
#include "print/PrintBuffer.h"
#include "PseudoTerminal.h"
#include "ReturnFixture.h"
#include "counter/TicketOutput.h"
#include "printing/UnitImprime.h"

#include <QFile>
#include <QPrinter>
#include <QTest>

class TestTicketOutput : public QObject
{
    Q_OBJECT
    ReturnFixture db;

    // The sample ticket has non-ASCII text and an empty line. Every output is compared against
    // these same lines.
    static QStringList ticket()
    {
        return {QStringLiteral("          Cupom de Devolucao"), QStringLiteral("Cliente FULANO DE TAL"),
                QStringLiteral(" - AÇÃO NA SELVA"), QString(), QStringLiteral("Saldo em C/Corrente:      -6,00")};
    }
    // PrepareBuffer runs before the first line is added.
    static void fill(PrintBuffer &buffer, const QStringList &lines)
    {
        PrepareBuffer(&buffer);
        for (const QString &l : lines)
            buffer.addLine(l);
    }
    // What the port should receive is each line passed through PrinterPort::encodeLine, joined
    // with nothing in between.
    static QByteArray asSent(const QStringList &lines)
    {
        QByteArray bytes;
        for (const QString &l : lines)
            bytes += PrinterPort::encodeLine(l);
        return bytes;
    }
    // The printer writes a PDF file into the fixture's folder, where the text printed can be read
    // back.
    std::unique_ptr<QPrinter> pdfPrinter(const QString &name)
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(db.dir->filePath(name));
        return printer;
    }

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void routes_data()
    {
        QTest::addColumn<QString>("print");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("port");
        QTest::addColumn<bool>("printer");
        // "Visualizar" goes to the viewer and "Nao Imprimir" to no output. "Informa porta" goes to
        // the port named in porta, and any other text is taken as a printer's name.
        QTest::newRow("Visualizar") << "Visualizar" << true << false << false;
        QTest::newRow("Nao Imprimir") << "Nao Imprimir" << false << false << false;
        QTest::newRow("Informa porta") << "Informa porta" << false << true << false;
        QTest::newRow("a printer's name") << "EPSON TM-T20 Balcao" << false << false << true;
    }

    // Each setting sends the ticket to its output and nowhere else.
    void routes()
    {
        QFETCH(QString, print);
        QFETCH(bool, viewer);
        QFETCH(bool, port);
        QFETCH(bool, printer);
        PseudoTerminal line;
        QString why;
        // Without a pseudo-terminal there is no port to read from, so the case is skipped, not
        // failed.
        if (!line.start(&why))
            QSKIP(qPrintable(why));
        // The ports file maps COM2 to the pseudo-terminal's end, so porta COM2 reaches line.
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM2=") + line.portEnd()}));
        PrintBuffer buffer;
        fill(buffer, ticket());
        const std::unique_ptr<QPrinter> pdf = pdfPrinter(QStringLiteral("ticket.pdf"));
        TicketSettings settings;
        settings.print = print;
        settings.porta = QStringLiteral("COM2");

        ViewerWatch watch;
        QVERIFY(TicketOutput(&buffer, settings, nullptr, pdf.get()));
        QCOMPARE(watch.shown, viewer ? QStringList{ticket().join(QLatin1Char('\n'))} : QStringList());
        const QByteArray expected = asSent(ticket());
        // Bytes are awaited for up to 10 s when the port is the route. Otherwise the read waits
        // 200 ms and must find nothing.
        QCOMPARE(line.read(expected.size(), port ? 10000 : 200), port ? expected : QByteArray());
        QCOMPARE(QFile::exists(pdf->outputFileName()), printer);
        if (printer) {
            QStringList printed;
            // The PDF's text has no blank lines and no surrounding spaces, so the expected lines
            // are trimmed and blanks dropped.
            for (const QString &l : ticket())
                if (!l.trimmed().isEmpty())
                    printed << l.trimmed();
            QCOMPARE(PdfTools::textLines(pdf->outputFileName()), printed);
            QCOMPARE(PdfTools::title(pdf->outputFileName()), QStringLiteral("Ticket"));
        }
        QCOMPARE(db.messages, QStringList());
    }

    void outputThatFailsShowsTheTicket_data()
    {
        QTest::addColumn<QString>("print");
        QTest::addColumn<QString>("message");
        // Only the port's failure is checked word for word; for the printer, just the count of
        // messages is.
        QTest::newRow("port that cannot be opened") << "Informa porta" << "    Erro ao tentar imprimir     ";
        QTest::newRow("printer that cannot print") << "Balcao" << "";
    }

    // The rows of the ticket are written already: the operator is told and
    // gets the ticket in the viewer, from where it can still be printed.
    void outputThatFailsShowsTheTicket()
    {
        QFETCH(QString, print);
        QFETCH(QString, message);
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("LPT1=") + db.dir->filePath(QStringLiteral("lp0"))}));
        QPrinter broken(QPrinter::HighResolution);
        broken.setOutputFormat(QPrinter::PdfFormat);
        broken.setOutputFileName(db.dir->filePath(QStringLiteral("no/such/folder/ticket.pdf")));
        PrintBuffer buffer;
        fill(buffer, ticket());
        TicketSettings settings;
        settings.print = print;
        settings.porta = QStringLiteral("LPT1");
        ViewerWatch watch;
        // A failed output returns false, yet the viewer still gets the whole ticket and one
        // message is shown.
        QVERIFY(!TicketOutput(&buffer, settings, nullptr, &broken));
        QCOMPARE(watch.shown, QStringList{ticket().join(QLatin1Char('\n'))});
        QCOMPARE(db.messages.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(db.messages.first(), message);
    }

    void settingsRow()
    {
        // LFINAL 3 is stored here and, read back, gives four end lines.
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET PRINT = ?, PORTA = ?, TIPOCUPOM = ?, LFINAL = ?"),
                        {QStringLiteral("Informa porta"), QStringLiteral("COM1"), QStringLiteral("S"), 3}));
        TicketSettings s;
        QString error;
        QVERIFY2(readTicketSettings(db.logon->Logon(), &s, &error), qPrintable(error));
        QCOMPARE(ticketRoute(s.print), TicketRoute::Port);
        QCOMPARE(s.porta, QStringLiteral("COM1"));
        QVERIFY(!s.sendsTickets());
        QCOMPARE(ticketEndLines(s.lFinal), 4);
    }

    void endLines_data()
    {
        QTest::addColumn<QVariant>("lFinal");
        QTest::addColumn<int>("lines");
        // A count of zero or more gives that count plus one. Negative, null or non-numeric values
        // give no end lines.
        QTest::newRow("3") << QVariant(3) << 4;
        QTest::newRow("0") << QVariant(0) << 1;
        QTest::newRow("negative") << QVariant(-1) << 0;
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Int)) << 0;
        QTest::newRow("not a number") << QVariant(QStringLiteral("x")) << 0;
    }

    void endLines()
    {
        QFETCH(QVariant, lFinal);
        QFETCH(int, lines);
        QCOMPARE(ticketEndLines(lFinal), lines);
    }

    void messageLines()
    {
        // A missing file gives no lines. In the file, the whitespace-only line is skipped and the
        // rest are trimmed, and nothing after the empty line is returned.
        QCOMPARE(ticketMessageLines(QStringLiteral("MensaDev.INI")), QStringList());
        QVERIFY(LineFile::save(db.dir->filePath(QStringLiteral("MensaDev.INI")),
                               {QStringLiteral("OBRIGADO"), QStringLiteral("   "), QStringLiteral(" VOLTE SEMPRE "),
                                QString(), QStringLiteral("QUINTA LINHA")}));
        QCOMPARE(ticketMessageLines(QStringLiteral("MensaDev.INI")), (QStringList{"OBRIGADO", "VOLTE SEMPRE"}));
    }
};

QTEST_MAIN(TestTicketOutput)
#include "tst_TicketOutput.moc"
