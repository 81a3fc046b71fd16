// Where a receipt goes by the receipt printer setting, and what happens to
// it when that output cannot take it.
#include "account/AccountPayment.h"
#include "files/LineFile.h"
#include "PdfTools.h"
#include "print/PrintBuffer.h"
#include "PseudoTerminal.h"
#include "account/ReceiptOutput.h"
#include "AccountsFixture.h"
#include "ViewerWatch.h"
#include "printing/UnitImprime.h"

#include <QFile>
#include <QPrinter>
#include <QTest>

class TestReceiptOutput : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // A receipt filled in field by field rather than from the company globals, so the expected
    // lines need no company setup.
    static PaymentReceipt receipt()
    {
        PaymentReceipt r;
        r.companyName = QStringLiteral("LOCADORA ESTRELA");
        r.storePhone = QStringLiteral("3232-4545");
        r.customerName = QStringLiteral("MARIA DA SILVA");
        r.amount = 2500;
        r.description = QStringLiteral("PARCELA MARCO");
        r.dateText = QStringLiteral("12/03/24");
        return r;
    }
    // What one output run carries: two copies of the same lines.
    static QStringList bothCopies() { return paymentReceiptLines(receipt()) + paymentReceiptLines(receipt()); }

private slots:
    void init() { QVERIFY(db.setUp(true)); }
    void cleanup() { db.tearDown(); }

    void routes_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QString>("port"); // the port that gets the lines, or none
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("printer");
        // Setting 0 shows the viewer. Settings 1 to 3 go to LPT1, COM1 and COM2. Settings 4 and 5
        // print. An empty or unknown value goes nowhere, yet ReceiptOutput still returns true.
        QTest::newRow("0 viewer") << "0" << "" << true << false;
        QTest::newRow("1 LPT1") << "1" << "LPT1" << false << false;
        QTest::newRow("2 COM1") << "2" << "COM1" << false << false;
        QTest::newRow("3 COM2") << "3" << "COM2" << false << false;
        QTest::newRow("4 printer") << "4" << "" << false << true;
        QTest::newRow("5 printer") << "5" << "" << false << true;
        QTest::newRow("empty: nowhere") << "" << "" << false << false;
        QTest::newRow("9: nowhere") << "9" << "" << false << false;
    }

    // Each setting sends the 52 lines to its output and nowhere else.
    void routes()
    {
        QFETCH(QString, impressora);
        QFETCH(QString, port);
        QFETCH(bool, viewer);
        QFETCH(bool, printer);
        // Each port name on a line of its own; only the one asked for may hear anything.
        PseudoTerminal lpt1, com1, com2;
        QString why;
        // The test is skipped where the pseudo-terminals cannot be started. Each one's port end is
        // written into the printer ports file under its port name.
        if (!lpt1.start(&why) || !com1.start(&why) || !com2.start(&why))
            QSKIP(qPrintable(why));
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("LPT1=") + lpt1.portEnd(), QStringLiteral("COM1=") + com1.portEnd(),
                                                    QStringLiteral("COM2=") + com2.portEnd()}));
        PrintBuffer buffer;
        buildPaymentReceipt(&buffer, receipt());
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(db.dir->filePath(QStringLiteral("recibo.pdf")));

        ViewerWatch watch;
        QVERIFY(ReceiptOutput(&buffer, impressora, nullptr, &pdf));
        QCOMPARE(watch.shown, viewer ? QStringList{bothCopies().join(QLatin1Char('\n'))} : QStringList());
        QByteArray sent;
        // What a port should receive: every line of both copies, each encoded by
        // PrinterPort::encodeLine.
        for (const QString &l : bothCopies())
            sent += PrinterPort::encodeLine(l);
        for (auto [name, line] : {std::pair{"LPT1", &lpt1}, std::pair{"COM1", &com1}, std::pair{"COM2", &com2}}) {
            const bool asked = port == QLatin1String(name);
            // The port that was asked for gets a wait of 10000 and must give exactly those bytes.
            // The others get 200 and must give nothing.
            QCOMPARE(line->read(sent.size(), asked ? 10000 : 200), asked ? sent : QByteArray());
        }
        // A port route also leaves its name in ReceiptPortName.
        if (!port.isEmpty())
            QCOMPARE(ReceiptPortName, port);
        QCOMPARE(QFile::exists(pdf.outputFileName()), printer);
        // In the PDF, the text lines are the non-blank lines of both copies, trimmed, and the
        // document title is "100".
        if (printer) {
            QStringList printed;
            for (const QString &l : bothCopies())
                if (!l.trimmed().isEmpty())
                    printed << l.trimmed();
            QCOMPARE(PdfTools::textLines(pdf.outputFileName()), printed);
            QCOMPARE(PdfTools::title(pdf.outputFileName()), QStringLiteral("100"));
        }
        // No route sends any message to the operator.
        QCOMPARE(db.messages, QStringList());
    }

    void outputThatFailsShowsTheReceipt_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QString>("message");
        QTest::newRow("port that cannot be opened") << "2" << "    Erro ao tentar imprimir     ";
        QTest::newRow("printer that cannot print") << "5" << "";
    }

    // The payment is written already: the operator is told and gets the
    // receipt in the viewer, from where it can still be printed.
    void outputThatFailsShowsTheReceipt()
    {
        QFETCH(QString, impressora);
        QFETCH(QString, message);
        // COM1 points at a path that does not exist, so setting 2 cannot open its port. The PDF
        // printer writes into a folder that does not exist, so setting 5 cannot print.
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM1=") + db.dir->filePath(QStringLiteral("no-such-tty"))}));
        QPrinter broken(QPrinter::HighResolution);
        broken.setOutputFormat(QPrinter::PdfFormat);
        broken.setOutputFileName(db.dir->filePath(QStringLiteral("no/such/folder/recibo.pdf")));
        PrintBuffer buffer;
        buildPaymentReceipt(&buffer, receipt());
        ViewerWatch watch;
        // A failed output returns false, shows both copies in the viewer, and gives exactly one
        // message. The message text is checked only for the port row.
        QVERIFY(!ReceiptOutput(&buffer, impressora, nullptr, &broken));
        QCOMPARE(watch.shown, QStringList{bothCopies().join(QLatin1Char('\n'))});
        QCOMPARE(db.messages.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(db.messages.first(), message);
    }

    void settingRow()
    {
        // SETPROM's IMPRESSORA holds the setting. Reading back "3" gives the port route to COM2.
        QVERIFY(db.exec(QStringLiteral("UPDATE SETPROM SET IMPRESSORA = ?"), {QStringLiteral("3")}));
        QString value;
        QString error;
        QVERIFY2(readReceiptSetting(db.logon->Logon(), &value, &error), qPrintable(error));
        QString port;
        QCOMPARE(receiptRoute(value, &port), ReceiptRoute::Port);
        QCOMPARE(port, QStringLiteral("COM2"));
    }
};

QTEST_MAIN(TestReceiptOutput)
#include "tst_ReceiptOutput.moc"
