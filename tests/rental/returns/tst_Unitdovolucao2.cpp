// The return screen as the operator works it: the fee, the look-up by copy
// code with its questions and refusals, the customer path through the two
// pickers, removal, the keys, and the hand-over to the return payment.
#include "widgets/KeyHandlers.h"
#include "files/LineFile.h"
#include "shell/MainCommands.h"
#include "data/MemDataset.h"
#include "RentalScreens.h"
#include "returns/ReturnDesk.h"
#include "ReturnFixture.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "search/UnitBusca.h"
#include "returns/UnitCancel.h"
#include "returns/UnitFecDev.h"
#include "returns/UnitSelFilme.h"
#include "database/UnitTabela.h"
#include "returns/Unitdovolucao2.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// Fixes month and year so the tests name only the day: day(10) is a Friday, day(12) the Sunday
// that init marks as not charged, and day(13) the Monday the look-ups count against, as
// lookUpByCode states.
QDate day(int d) { return QDate(2026, 7, d); }
}

// Drives the return screen through its widgets against a ReturnFixture database rebuilt for each
// test, and reads what the operator was asked from db.messages and db.requests.
class TestUnitdovolucao2 : public QObject
{
    Q_OBJECT
    ReturnFixture db;

    // Gives the box focus first, then sends Return, so the look-up runs through the screen's own
    // key handling. Setting the text alone does not look it up, as functionKeys shows when it
    // still needs F3.
    static void typeCode(TFormDevolucao2 &s, const QString &code)
    {
        // Focus goes first so that Return reaches EditCodigo.
        s.EditCodigo->setFocus();
        s.EditCodigo->setText(code);
        QTest::keyClick(s.EditCodigo, Qt::Key_Return);
    }
    // Turns each listed row into "CODIGO|DIAS", in list order, so one compare checks both which
    // copies are listed and how many days late each was counted; for example "A1|2".
    static QStringList codes(TFormDevolucao2 &s)
    {
        QStringList out;
        for (int row = 0; row < s.desk().list().recordCount(); ++row)
            out << s.desk().list().valueAt(row, QStringLiteral("CODIGO")).toString() + QLatin1Char('|')
                       + s.desk().list().valueAt(row, QStringLiteral("DIAS")).toString();
        return out;
    }
    // The customer search hands back the customer current when it closes.
    static void pickCustomer(int code)
    {
        // The handler has to be registered before the button that opens the search is clicked. It
        // makes the customer current in TabCliente, and closing the search hands that row back.
        onModal<TFormBusca>([code](TFormBusca *search) {
            QVERIFY(Tabela()->TabCliente->locate(QStringLiteral("CODIGO"), code));
            search->close();
        });
    }

private slots:
    // Customer 42 has A1 and A2 on rental 500 and A3 on rental 502; B1 belongs to customer 43 on
    // rental 501, so the tests can mix two customers.
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL DA SILVA SAURO")));
        QVERIFY(db.addCustomer(43, QStringLiteral("BELTRANO")));
        for (const char *code : {"A1", "A2", "A3", "B1"})
            QVERIFY(db.addCopy(QLatin1String(code), QStringLiteral("FILME ") + QLatin1String(code)));
        // With Sunday not charged, A1, due on Friday the 10th, counts two days late on Monday
        // rather than three.
        QVERIFY(db.notCharged(day(12)));
        QVERIFY(db.rentOut(500, QStringLiteral("A1"), 42, day(10)));
        QVERIFY(db.rentOut(500, QStringLiteral("A2"), 42, day(12)));
        QVERIFY(db.rentOut(502, QStringLiteral("A3"), 42, day(13)));
        QVERIFY(db.rentOut(501, QStringLiteral("B1"), 43, day(10)));
        // Gives customer 42 a debt of 10, shown as -10,00 and handed over as a balance of -10.0.
        QVERIFY(db.addAccount(42, 10.0, 0.0));
        // Shared state that would otherwise carry one test's customer into the next.
        SelectedCustomerCode.clear();
    }
    void cleanup() { db.tearDown(); }

    void lateFeeFile_data()
    {
        // The "missing" marker writes no file at all, while an empty list writes a file with no
        // lines.
        QTest::addColumn<QStringList>("file"); // "missing" for none
        QTest::addColumn<QString>("fee");
        QTest::newRow("missing") << QStringList{"missing"} << "2,00";
        QTest::newRow("the store's fee") << QStringList{"1,50"} << "1,50";
        QTest::newRow("file without its line") << QStringList() << "2,00";
    }

    // The fee is read when the screen opens and written back each time its
    // box is left; a typed "." is a comma.
    void lateFeeFile()
    {
        QFETCH(QStringList, file);
        QFETCH(QString, fee);
        // The file is written only when the row does not ask for it to be missing.
        if (file != QStringList{"missing"})
            QVERIFY(LineFile::save(::lateFeeFile(), file));
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        QCOMPARE(screen.EditTaxa->text(), fee);
        screen.EditTaxa->setFocus();
        screen.EditTaxa->clear();
        // A typed "." appears as "," at once.
        QTest::keyClicks(screen.EditTaxa, QStringLiteral("1.5"));
        QCOMPARE(screen.EditTaxa->text(), QStringLiteral("1,5"));
        // Return leaves the fee box, moves on to the code box and saves the fee to the file.
        QTest::keyClick(screen.EditTaxa, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.EditCodigo);
        QCOMPARE(LineFile::load(::lateFeeFile()), QStringList{"1,5"});
    }

    void damagedLateFeeFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("garbage") << QByteArray("taxa de dois reais\r\n");
        // The explicit length of 16 keeps the bytes after the zero bytes, which a plain C string
        // would cut off.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        // 20 << 20 is 20 971 520 bytes of the digit '1' on a single line.
        QTest::newRow("a 20 MB line") << QByteArray(20 << 20, '1');
    }

    // A file that cannot be read as a fee charges 0 a day, as a fee box that
    // does not read as a number does, and the operator is told once.
    void damagedLateFeeFile()
    {
        QFETCH(QByteArray, bytes);
        QFile file(::lateFeeFile());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        // The unreadable file gives a fee of 0, and exactly one warning is shown.
        QCOMPARE(screen.EditTaxa->text(), QStringLiteral("0"));
        QCOMPARE(db.messages.size(), 1);
        QVERIFY2(db.messages.first().contains(QStringLiteral("atraso.INI não pôde ser lido")), qPrintable(db.messages.first()));
        typeCode(screen, QStringLiteral("A1"));
        // The days are still counted even though the fee is 0.
        QCOMPARE(codes(screen), QStringList{"A1|2"}); // two days late, at 0 a day
        QCOMPARE(screen.EditAtraso->text(), QStringLiteral("        0,00"));
        // The look-up adds only its confirmation question; the file warning is not shown a second
        // time.
        QCOMPARE(db.messages, (QStringList{db.messages.first(), "Confirma essa devolução ?"}));
    }

    // Due Friday, back Monday with Sunday not charged: two days at 2,00.
    void lookUpByCode()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        // Before any look-up the customer box shows "00".
        QCOMPARE(screen.EditCliente->text(), QStringLiteral("00"));
        // Typed in lower case, the code still finds A1.
        typeCode(screen, QStringLiteral("a1"));
        QCOMPARE(db.messages, QStringList{"Confirma essa devolução ?"});
        // The confirmation question defaults to Yes.
        QCOMPARE(db.requests.first().defaultButton, QMessageBox::Yes);
        QCOMPARE(codes(screen), QStringList{"A1|2"});
        QCOMPARE(screen.EditCliente->text(), QStringLiteral("000042"));
        // The name is cut to 20 characters: "FULANO DE TAL DA SIL".
        QCOMPARE(screen.LabelNome->text(), QStringLiteral("FULANO DE TAL DA SIL"));
        QCOMPARE(screen.LabelFilme->text(), QStringLiteral("FILME A1"));
        // Right-aligned to 10 characters, like the debt shown below it.
        QCOMPARE(screen.EditPoder->text(), QStringLiteral("         3"));
        QCOMPARE(screen.EditDebito->text(), QStringLiteral("    -10,00"));
        QCOMPARE(screen.EditAtraso->text(), QStringLiteral("        4,00"));
        QCOMPARE(screen.LabelValor->text(), QStringLiteral("        4,00"));
        // The total is the debt of 10 plus 4 in late fees (two days at 2,00).
        QCOMPARE(screen.EditTotal->text(), QStringLiteral("       14,00"));
        // After the copy is added the code box is emptied and keeps focus, ready for the next
        // code.
        QCOMPARE(screen.EditCodigo->text(), QString());
        QCOMPARE(QApplication::focusWidget(), screen.EditCodigo);
    }

    void lookUpRefusals()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        // With No answered, A1 is not added, yet customer 42 stays fixed for the screen.
        db.answer = QMessageBox::No;
        typeCode(screen, QStringLiteral("A1"));
        QCOMPARE(codes(screen), QStringList());
        // Answered No: nothing added, but the customer is fixed.
        db.messages.clear();
        // B1 belongs to customer 43, so it is refused and its code stays in the box.
        typeCode(screen, QStringLiteral("B1"));
        QCOMPARE(db.messages, QStringList{ReturnDesk::otherCustomerMessage(QStringLiteral("42"), QStringLiteral("43"))});
        QCOMPARE(screen.EditCodigo->text(), QStringLiteral("B1"));

        db.answer = QMessageBox::Yes;
        typeCode(screen, QStringLiteral("A1"));
        db.messages.clear();
        // A1 is already listed, so typing it again is refused.
        typeCode(screen, QStringLiteral("A1"));
        QCOMPARE(db.messages, QStringList{ReturnDesk::alreadyListedMessage()});
        db.messages.clear();
        // A code with no open rental is refused, and this time the box is cleared.
        typeCode(screen, QStringLiteral("ZZ9"));
        QCOMPARE(db.messages, QStringList{ReturnDesk::notRentedMessage()});
        QCOMPARE(screen.EditCodigo->text(), QString());
        QCOMPARE(codes(screen), QStringList{"A1|2"});
    }

    // "Selecionar todos os Filmes do Cliente": every copy of the customer
    // without a question, A2 due on a day not charged and so not late.
    void customerPathAllTitles()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        // A1 is listed first, so "all titles" must not add it a second time.
        typeCode(screen, QStringLiteral("A1"));
        db.messages.clear();
        pickCustomer(42);
        QString pickerTitle;
        onModal<TFormSelfilme>([&pickerTitle](TFormSelfilme *pick) {
            pickerTitle = pick->windowTitle();
            // The picker lists all three open copies of customer 42, including the A1 already
            // listed.
            QCOMPARE(pick->DBGrid1->model()->rowCount(), 3);
            pick->BtnTodos->click();
        });
        screen.BtnPorCliente->click();
        QCOMPARE(pickerTitle, QStringLiteral("Selecione o Filme para devolução e tecle Ente"));
        QCOMPARE(db.messages, QStringList());
        QCOMPARE(codes(screen), (QStringList{"A1|2", "A2|0", "A3|0"}));
        // The all-titles marker is set back to "nao" once the copies are added.
        QCOMPARE(ReturnAllTitles, QStringLiteral("nao"));
        QCOMPARE(screen.EditTotal->text(), QStringLiteral("14,00"));
        // The rental table's filter is lifted after the picker, so later look-ups see every
        // rental.
        QVERIFY(!Tabela()->TabLocarFic->filtered());
    }

    // One copy chosen in the picker goes through the look-up by code, its
    // question and its rule: A2, due on a day not charged, is one day late.
    void customerPathOneTitle()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        pickCustomer(42);
        onModal<TFormSelfilme>([](TFormSelfilme *pick) {
            // Return in the grid picks the current row, which is A2 here.
            QVERIFY(Tabela()->TabLocarFic->locate(QStringLiteral("CODIGO"), QStringLiteral("A2")));
            QTest::keyClick(pick->DBGrid1, Qt::Key_Return);
        });
        screen.BtnPorCliente->click();
        QCOMPARE(db.messages, QStringList{"Confirma essa devolução ?"});
        // Going through the look-up by code, A2 is counted one day late, whereas the all-titles
        // path counted it as zero.
        QCOMPARE(codes(screen), QStringList{"A2|1"});
        QCOMPARE(screen.EditCliente->text(), QStringLiteral("000042"));
    }

    void customerPathRefusesASecondCustomer()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        typeCode(screen, QStringLiteral("A1"));
        db.messages.clear();
        // Customer 43 is refused, and the list and customer 42 stay as they were.
        pickCustomer(43);
        screen.BtnPorCliente->click();
        QCOMPARE(db.messages, QStringList{ReturnDesk::otherCustomerMessage(QStringLiteral("42"), QStringLiteral("43"))});
        QCOMPARE(codes(screen), QStringList{"A1|2"});
        QCOMPARE(screen.EditCliente->text(), QStringLiteral("000042"));
    }

    void removal()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        typeCode(screen, QStringLiteral("A1"));
        typeCode(screen, QStringLiteral("A3"));
        db.messages.clear();
        // The removal question defaults to No; answering No keeps both copies.
        db.answer = QMessageBox::No;
        screen.BtnExtorno->click();
        QCOMPARE(db.messages, QStringList{"Confirma a exclusão do registro ?"});
        QCOMPARE(db.requests.last().defaultButton, QMessageBox::No);
        QCOMPARE(codes(screen).size(), 2);
        db.answer = QMessageBox::Yes;
        // Row 0 is A1, so after removal only A3 is left, and the late total falls to 0,00.
        screen.DBGrid1->selectRow(0);
        screen.BtnExtorno->click();
        QCOMPARE(codes(screen), QStringList{"A3|0"});
        QCOMPARE(screen.EditAtraso->text(), QStringLiteral("        0,00"));
    }

    // F3 looks up, F7 removes, F8 leaves; only while the screen is active.
    void functionKeys()
    {
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        screen.EditCodigo->setFocus();
        screen.EditCodigo->setText(QStringLiteral("A1"));
        // The text is set without Return, so only F3, sent to the window, runs the look-up.
        QTest::keyClick(screen.windowHandle(), Qt::Key_F3);
        QCOMPARE(codes(screen), QStringList{"A1|2"});
        db.messages.clear();
        QTest::keyClick(screen.windowHandle(), Qt::Key_F7);
        QCOMPARE(db.messages, QStringList{"Confirma a exclusão do registro ?"});
        QCOMPARE(codes(screen), QStringList());
        // The screen registers a key handler while it is shown; F8 closes the screen and removes
        // exactly one handler.
        const int handlers = KeyHandlers::depth();
        QTest::keyClick(screen.windowHandle(), Qt::Key_F8);
        QVERIFY(!screen.isVisible());
        QCOMPARE(KeyHandlers::depth(), handlers - 1);
    }

    void handOver_data()
    {
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<int>("customer");
        QTest::addColumn<double>("balance");
        QTest::addColumn<double>("late");
        QTest::addColumn<QString>("atraso");
        // With nothing looked up, the customer is 0 and every figure is zero.
        QTest::newRow("nothing looked up") << QStringList() << 0 << 0.0 << 0.0 << "0,00";
        // A1 is 2 days at 2,00 = 4 and A3 is 0 days, so the late total is 4.0; the payment box
        // shows it as "-4,00".
        QTest::newRow("two copies") << QStringList{"A1", "A3"} << 42 << -10.0 << 4.0 << "-4,00";
    }

    // The payment opens with the screen's figures; when it closes the return
    // screen closes as well.
    void handOver()
    {
        QFETCH(QStringList, copies);
        QFETCH(int, customer);
        QFETCH(double, balance);
        QFETCH(double, late);
        QFETCH(QString, atraso);
        TFormDevolucao2 screen;
        ReturnFixture::showActive(screen);
        for (const QString &c : copies)
            typeCode(screen, c);
        int listed = -1;
        QString shown;
        // The handler reads the listed copies and the payment's late box while the payment is
        // open, then closes it without confirming.
        onModal<TFormFecDev>([&](TFormFecDev *pay) {
            listed = screen.desk().list().recordCount();
            shown = pay->EditAtraso->text();
            pay->close();
        });
        screen.BtnConfirma->click();
        QCOMPARE(ReturnCustomerCode, customer);
        QCOMPARE(ReturnCustomerBalance, balance);
        QCOMPARE(ReturnLateTotal, late);
        QCOMPARE(listed, copies.size());
        QCOMPARE(shown, atraso);
        QVERIFY(!screen.isVisible());
        // The return screen closes as Accepted even though the payment was closed without
        // confirming.
        QCOMPARE(screen.result(), int(QDialog::Accepted));
        // All four open rentals remain, so the hand-over by itself writes nothing.
        QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 4);
    }

    // The menu entry and the third picture button open this screen; the
    // cancellation entry opens its own.
    void reachedFromTheMainWindow()
    {
        // The screens are registered before the menus and pictures are read.
        registerRentalScreens();
        QString menuScreen;
        // The entry is found by its caption, so a change to the caption text breaks this look-up.
        for (const MainCommands::Menu &m : MainCommands::menus())
            for (const MainCommands::Entry &e : m.entries)
                if (e.caption == QStringLiteral("&3-Devolução de Locação"))
                    menuScreen = e.screen;
        QCOMPARE(menuScreen, QStringLiteral("TFormDevolucao2"));
        bool shownReturn = false, shownCancel = false;
        // Each handler is registered before its screen opens, and clicking BtnRetornar closes the
        // screen so that Screens::open returns.
        onModal<TFormDevolucao2>([&shownReturn](TFormDevolucao2 *f) {
            shownReturn = true;
            f->BtnRetornar->click();
        });
        // Index 2 is the third picture button.
        QVERIFY(Screens::open(MainCommands::pictures().at(2).screen, nullptr));
        onModal<TFormCancel>([&shownCancel](TFormCancel *f) {
            shownCancel = true;
            f->BtnRetornar->click();
        });
        QVERIFY(Screens::open(QStringLiteral("TFormCancel"), nullptr));
        QVERIFY(shownReturn && shownCancel);
    }
};

// Builds the application object that the widgets need, then runs every private slot as a test.
QTEST_MAIN(TestUnitdovolucao2)
#include "tst_Unitdovolucao2.moc"
