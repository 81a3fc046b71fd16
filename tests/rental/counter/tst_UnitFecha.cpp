// The rental checkout as the operator meets it from the rental screen's
// "[F5]": the figures typed, the credit limit, the rows written with the
// rental, and the ticket sent out only after the commit.
#include "widgets/Input.h"
#include "files/LineFile.h"
#include "data/MemDataset.h"
#include "PdfTools.h"
#include "print/PrintBuffer.h"
#include "PseudoTerminal.h"
#include "counter/RentalCheckout.h"
#include "RentalFixture.h"
#include "ReturnFixture.h"
#include "ScreenChecks.h"
#include "shell/SharedState.h"
#include "counter/UnitAnirv.h"
#include "shell/UnitBiblioteca.h"
#include "counter/UnitFecha.h"
#include "printing/UnitImprime.h"
#include "counter/UnitLocar.h"

#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Shows the widget, asks for activation and waits until it is the application's active window,
// returning false on timeout; key clicks go to the active window's focus widget, so callers check
// this before typing.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Retypes a box as the operator does: select all and Delete empty it, the text is typed, and
// Return leaves the box, which is what makes the form check and reformat it and move the focus on,
// as the totals test shows.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The checkout of the program, keeping the ticket it sent for the test.
class RecordedCheckout : public FechaCheckout
{
public:
    // Keeps a pointer to the test's list without owning it; the list is a member of the test
    // object, so it outlives every checkout the factory in init makes.
    explicit RecordedCheckout(QStringList *sent) : m_sent(sent) {}
    // The base runs first, so the lines copied are what ticketLines holds once the commit and the
    // output have happened; the rental test compares them with what the viewer showed.
    void committed(QWidget *parent) override
    {
        FechaCheckout::committed(parent);
        *m_sent = ticketLines;
    }

private:
    // Not owned; written only from committed.
    QStringList *m_sent;
};

// The print question exactly as the responders compare it, spaces included; any other message text
// is not this question.
QString askedText() { return QStringLiteral("           Imprimir Ticket de Locação?        "); }

// What pay enters on the checkout form; a default Payment leaves both boxes at their opening 0,00
// and the kind at 0.
struct Payment
{
    // Typed into Edit2 when not null; a null string leaves the box untouched.
    QString discount;
    // Typed into Edit3 when not null.
    QString other;
    // The RadioGroup2 button id clicked; the tests use 0 for cash and 4 for the current-account
    // kind.
    int kind = 0;
};

}

class TestUnitFecha : public QObject
{
    Q_OBJECT
    RentalFixture store;
    QStringList ticket; // the last ticket a checkout sent
    // Handed to each checkout when the factory creates it, so a test must set it before the rental
    // starts; null unless routes points it at a PDF printer.
    QPrinter *printer = nullptr;

    // The figures typed as the operator does, then the confirm button.
    static void pay(TFormFecha *form, const Payment &p)
    {
        // pay runs as soon as the modal form opens, before it may be active; typing earlier would
        // reach no box.
        QVERIFY(QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }));
        // isNull rather than isEmpty: an empty but non-null string would still clear the box and
        // press Return.
        if (!p.discount.isNull())
            retype(form->Edit2, p.discount);
        if (!p.other.isNull())
            retype(form->Edit3, p.other);
        // Clicked even for kind 0, which is already checked on opening, so the click changes
        // nothing there.
        form->RadioGroup2->button(p.kind)->click();
        // The confirm button; the checkout decides after this whether to close the form.
        form->BitBtn3->click();
    }

    // Customer 123 with copies 000101 (3,50) and 000102 (5,50), 9,00 in all,
    // on the rental screen; "[F5]" then pays as told.
    void rent(TFormLocar &form, const Payment &p)
    {
        QVERIFY(activate(&form));
        // Registered before the code is typed, because taking customer 123 opens a modal notice
        // that would otherwise block the next step.
        whenModal<TFormAniv>([](TFormAniv *notice) { notice->BitBtn1->click(); });
        retype(form.Edit1, QStringLiteral("123"));
        // The notice took the activation away, so the screen is activated again before the copies
        // are typed.
        QVERIFY(activate(&form));
        // For each code: the code and Return, Return on the due date, Return on the add button.
        for (const char *code : {"000101", "000102"}) {
            retype(form.Edit2, QLatin1String(code));
            QTest::keyClick(form.MaskEdit3, Qt::Key_Return);
            QTest::keyClick(form.BitBtn2, Qt::Key_Return);
        }
        // Both copies must be in the cart before the checkout, or every later count in the caller
        // is off.
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 2);
        // Registered before the click, so pay runs once the checkout form starts its modal loop.
        onModal<TFormFecha>([p](TFormFecha *f) { pay(f, p); });
        // Cleared so the caller sees only the messages from the checkout on.
        store.messages.clear();
        form.BitBtn5->click();
    }

    // Sets the SETPROM route, port and coupon type and zeroes LFINAL; returns whether the update
    // ran. With tipoCupom "S" the print question is never asked, as questions_data shows.
    bool setTicket(const QString &print, const QString &porta = QStringLiteral("LPT1"), const QString &tipoCupom = QStringLiteral("N"))
    {
        return store.exec(QStringLiteral("UPDATE SETPROM SET PRINT = ?, PORTA = ?, TIPOCUPOM = ?, LFINAL = 0"), {print, porta, tipoCupom});
    }

private slots:
    // Each test starts from a fresh store, with no ticket and no printer left from the one before.
    void init()
    {
        QVERIFY(store.setUpStore());
        ticket.clear();
        printer = nullptr;
        // Every checkout the rental screen makes from here on is a RecordedCheckout writing into
        // ticket, with printer as it stands when the checkout is created.
        RentalCheckouts::set([this] {
            auto checkout = std::make_unique<RecordedCheckout>(&ticket);
            checkout->printer = printer;
            return checkout;
        });
        // Printed in the company line of the ticket.
        CompanyName = QStringLiteral("LOCADORA ESTRELA");
        // Shared state another test may have left set.
        SelectedDependent.clear();
        // The viewer route, so tests that do not set another route see the ticket through
        // ViewerWatch.
        QVERIFY(setTicket(QStringLiteral("Visualizar")));
        // Its single line is the store phone that storePhone returns and the ticket prints.
        QVERIFY(LineFile::save(store.dir->filePath(QStringLiteral("telefone.INI")), {QStringLiteral("3232-0000")}));
        // The closing message of the ticket; it is printed trimmed, followed by the empty second
        // line.
        QVERIFY(LineFile::save(store.dir->filePath(QStringLiteral("mensaloc.INI")), {QStringLiteral(" OBRIGADO "), QString()}));
    }
    void cleanup()
    {
        // Cleared so no later test gets a checkout that writes into this object's ticket.
        RentalCheckouts::set({});
        store.tearDownStore();
    }

    void opening()
    {
        // The argument 1000 shows as 10,00, so the summary value is in cents.
        TFormFecha form(RentalFixture::summaryOf123(1000));
        QCOMPARE(form.windowTitle(), QStringLiteral("Fechamento"));
        QCOMPARE(form.Label5->text(), QStringLiteral("10,00"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("0,00"));
        QCOMPARE(form.Edit3->text(), QStringLiteral("0,00"));
        // The total starts at the value: 10,00 less 0,00 plus 0,00.
        QCOMPARE(form.Label12->text(), QStringLiteral("10,00"));
        // The customer's current-account balance, right-aligned in a fixed width.
        QCOMPARE(form.Label13->text(), QStringLiteral("    -30,00"));
        QCOMPARE(form.RadioGroup2->checkedId(), 0);
        QStringList kinds;
        // buttons() keeps insertion order, so this checks the order the operator sees.
        for (QAbstractButton *b : form.RadioGroup2->buttons())
            kinds << b->text();
        QCOMPARE(kinds, (QStringList{"01 - Dinheiro", "02 - Ticket", "03 - Cartão Credito", "04 - Cartão Débito",
                                     "05 - Conta Corrente( na devolução)"}));
        // An empty list means the window checks found no problem.
        QCOMPARE(ScreenChecks::checkWindow(&form), QStringList());
    }

    // Each total is 10,00 less the discount plus other receipts: 10 − 2 + 5 = 13,00; "1.5" is read
    // as 1,50, giving 8,50; a discount of the whole 10,00 gives 0,00.
    void totals_data()
    {
        QTest::addColumn<bool>("otherFirst");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("discountShown");
        QTest::addColumn<QString>("otherShown");
        QTest::addColumn<QString>("total");
        QTest::newRow("discount first") << false << "2" << "5" << "2,00" << "5,00" << "13,00";
        QTest::newRow("other receipts first") << true << "2" << "5" << "2,00" << "5,00" << "13,00";
        QTest::newRow("typed with a dot") << false << "1.5" << "0" << "1,50" << "0,00" << "8,50";
        QTest::newRow("the whole value off") << false << "10" << "0" << "10,00" << "0,00" << "0,00";
    }

    // Leaving either box rewrites it and the total from both.
    void totals()
    {
        QFETCH(bool, otherFirst);
        QFETCH(QString, discount);
        QFETCH(QString, other);
        QFETCH(QString, discountShown);
        QFETCH(QString, otherShown);
        QFETCH(QString, total);
        TFormFecha form(RentalFixture::summaryOf123(1000));
        QVERIFY(activate(&form));
        // In both orders Return in Edit2 sends the focus to Edit3; Return in Edit3 after both are
        // filled goes on to the confirm button.
        if (otherFirst) {
            retype(form.Edit3, other);
            retype(form.Edit2, discount);
            QCOMPARE(QApplication::focusWidget(), form.Edit3);
        } else {
            retype(form.Edit2, discount);
            QCOMPARE(QApplication::focusWidget(), form.Edit3);
            retype(form.Edit3, other);
            QCOMPARE(QApplication::focusWidget(), form.BitBtn3);
        }
        QCOMPARE(form.Edit2->text(), discountShown);
        QCOMPARE(form.Edit3->text(), otherShown);
        QCOMPARE(form.Label12->text(), total);
    }

    // The discount limit is the 10,00 value; the other-receipts limit 99999989,99 is 99999999,99
    // less that value. "1e308" parses as a double yet is refused as a number, and "1,005" is
    // refused for its third decimal place.
    void refusedAmounts_data()
    {
        QTest::addColumn<bool>("inOther"); // typed in "Outros Recebimentos", else "Descontos"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("discount above the value") << false << "100" << "O valor de \"Descontos\" passa do limite de 10,00.";
        QTest::newRow("discount in letters") << false << "abc" << "O valor de \"Descontos\" não é um número válido.";
        QTest::newRow("negative discount") << false << "-2" << "O valor de \"Descontos\" não pode ser negativo.";
        QTest::newRow("negative other receipts") << true << "-5" << "O valor de \"Outros Recebimentos\" não pode ser negativo.";
        QTest::newRow("other receipts as an exponent") << true << "1e308" << "O valor de \"Outros Recebimentos\" não é um número válido.";
        QTest::newRow("other receipts past a total")
            << true << "99999999,99" << "O valor de \"Outros Recebimentos\" passa do limite de 99999989,99.";
        QTest::newRow("more than cents") << true << "1,005" << "O valor de \"Outros Recebimentos\" tem mais de 2 casas decimais.";
    }

    // A box that holds no amount it may take is refused, naming it, when it
    // is left and again at the confirmation; the operator stays in it, the
    // total is not moved by it, and nothing is confirmed.
    void refusedAmounts()
    {
        QFETCH(bool, inOther);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        TFormFecha form(RentalFixture::summaryOf123(1000));
        QVERIFY(activate(&form));
        QLineEdit *box = inOther ? form.Edit3 : form.Edit2;
        // The message comes when the box is left with Return, before any confirmation.
        retype(box, typed);
        QCOMPARE(store.messages, QStringList{message});
        QCOMPARE(QApplication::focusWidget(), box);
        // The typed text is kept as typed, not reformatted, so the operator can correct it.
        QCOMPARE(box->text(), typed);
        // A refused amount leaves the total at its opening 10,00.
        QCOMPARE(form.Label12->text(), QStringLiteral("10,00"));
        store.messages.clear();
        // The confirmation checks the boxes again and repeats the same single message.
        form.BitBtn3->click();
        QCOMPARE(store.messages, QStringList{message});
        QVERIFY(!form.payment());
        QVERIFY(form.isVisible());
    }

    // Past the limit the checkout stays open: another kind may be chosen.
    void creditLimitKeepsTheCheckoutOpen()
    {
        // CAPITAL is the customer's credit limit.
        QVERIFY(store.exec(QStringLiteral("UPDATE CLIENTES SET CAPITAL = 100 WHERE CODIGO = 123")));
        QVERIFY(store.exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (9, 123, 65, 0)"))); // owes 95
        TFormFecha form(RentalFixture::summaryOf123(1000));
        QVERIFY(activate(&form));
        // Button 4 is the current-account kind, the one the limit stops here.
        form.RadioGroup2->button(4)->click();
        form.BitBtn3->click();
        QCOMPARE(store.messages, QStringList{"limite de credito ultrapassado...  "});
        QVERIFY(form.isVisible());
        QVERIFY(!form.payment());
        // The confirm button stays enabled, so another kind can be tried at once.
        QVERIFY(form.BitBtn3->isEnabled());
        // Cash with the same amounts is accepted, so the limit did not stop this kind.
        form.RadioGroup2->button(0)->click();
        form.BitBtn3->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.payment());
        QCOMPARE(form.payment()->kind(), 0);
        QCOMPARE(form.storePhone(), QStringLiteral("3232-0000"));
        // Accepting only returns the payment; the rows are written later by the checkout.
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0); // the form writes nothing itself
    }

    // Received is 9,00 − 2 + 5 = 12. The 5 of other receipts is credited to the account, so the
    // balance goes from −30,00 to −25,00; on account the 12 is also debited, giving −37,00.
    void rental_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("cash");    // AVISTA|FIADO|DESCONTO|ACRESCIMO|CLIENTE
        QTest::addColumn<QStringList>("account"); // DEBITO|CREDITO|HISTORICO of this rental
        QTest::addColumn<QStringList>("payment"); // ticket lines 15 to 18
        QTest::newRow("cash") << 0 << QStringList{"12|-|2|5|123"} << QStringList{"-|5|Cred C/Corrente"}
                              << QStringList{"Forma de Pagamento: ", "  Pago em Dinheiro",
                                             "  Desc(-) 2,00 cres(+) 5,00 Rec 12,00", "Saldo em C/Corrente:     -25,00"};
        QTest::newRow("on account") << 4 << QStringList{"-|12|2|5|123"} << QStringList{"-|5|Cred C/Corrente", "12|-|Debito"}
                                    << QStringList{"Forma de Pagamento: ", "  A Pagar",
                                                   "  Desc(-) 2,00 cres(+) 5,00 Rec 12,00", "Saldo em C/Corrente:     -37,00"};
    }

    // A rental of 9,00 less 2,00 plus 5,00, through the running screens:
    // everything is committed before the first question, each Yes shows
    // one copy of the ticket in the viewer, and the rental screen closes.
    void rental()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, cash);
        QFETCH(QStringList, account);
        QFETCH(QStringList, payment);
        // Stays −1 if the question is never asked.
        int cashRowsWhenAsked = -1;
        Messages::setResponder([&](const Messages::Request &r) {
            store.messages << r.text;
            // Counted at each question: the rental rows of this control plus the cash rows, which
            // shows whether the commit has already happened.
            cashRowsWhenAsked = store.rows(QStringLiteral("SELECT COUNT(*) FROM LOCARFIC WHERE CONTROLE = ?"), {RentalControl}).value(0).toInt()
                + store.count(QStringLiteral("LOCARCAIXA"));
            // Yes both times, so both copies go out.
            return QMessageBox::Yes;
        });
        ViewerWatch watch;
        TFormLocar form(*store.tabela);
        // Discount 2, other receipts 5, and the kind from the row.
        rent(form, {QStringLiteral("2"), QStringLiteral("5"), kind});
        QCOMPARE(store.messages, (QStringList{"           Imprimir Ticket de Locação?        ",
                                              "           Imprimir Ticket de Locação?        "}));
        // Each question records the count again; the value kept is the last one.
        QCOMPARE(cashRowsWhenAsked, 3); // two open rentals and the cash row
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QCOMPARE(RentalConfirmed, QStringLiteral("S"));
        QCOMPARE(store.rows(QStringLiteral("SELECT AVISTA, FIADO, DESCONTO, ACRESCIMO, CLIENTE FROM LOCARCAIXA WHERE CONTROLE = ? AND DATA = ?"),
                      {RentalControl, RentalFixture::today()}),
                 cash);
        QCOMPARE(store.rows(QStringLiteral("SELECT DEBITO, CREDITO, HISTORICO FROM LOCARCC WHERE HISTORICO IS NOT NULL AND DATA = ? ORDER BY ID"),
                      {RentalFixture::today()}),
                 account);
        // FORMA is 0 on both copies whichever kind was paid.
        QCOMPARE(store.rows(QStringLiteral("SELECT CODIGO, FORMA FROM LOCARFIC WHERE CONTROLE = ? ORDER BY CODIGO"), {RentalControl}),
                 (QStringList{"000101|0", "000102|0"}));

        // One viewer show per Yes, each the whole ticket joined with newlines.
        QCOMPARE(watch.shown.size(), 2);
        QCOMPARE(watch.shown.at(0), ticket.join(QLatin1Char('\n')));
        QCOMPARE(watch.shown.at(1), watch.shown.at(0));
        // The rental control number, formatted with FormatFloatPadLeft using the "000000" mask and
        // width 7.
        QCOMPARE(ticket.at(2), QStringLiteral("                   Locacao N:") + FormatFloatPadLeft(QStringLiteral("000000"), 7, RentalControl));
        QCOMPARE(ticket.at(3), QStringLiteral("Ziraroda:LOCADORA ESTRELA"));
        QCOMPARE(ticket.at(6), QStringLiteral("Telefone Ziraroda  :3232-0000"));
        QCOMPARE(ticket.at(7), QStringLiteral("Cliente : 000123 - MARIA DA SILVA"));
        QCOMPARE(ticket.at(8), QStringLiteral("Locacao : 11/03/24  Hora:10:00:00"));
        QCOMPARE(ticket.at(13), QStringLiteral("000102 - CENTRAL DO BRASIL EDICAO ESPEC"));
        // The rental total before discount and other receipts.
        QCOMPARE(ticket.at(17), QStringLiteral("                                  9,00"));
        QCOMPARE(ticket.mid(19, 4), payment);
        // After the payment lines: the signature line, a blank line, the trimmed closing message
        // and its empty line.
        QCOMPARE(ticket.mid(25), (QStringList{" Ass. Cliente", "", "OBRIGADO", ""}));
    }

    // With "N" the question comes twice whatever the answers, and each Yes shows one copy; with
    // "S" nothing is asked or shown.
    void questions_data()
    {
        QTest::addColumn<QString>("tipoCupom");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        using B = QMessageBox::StandardButton;
        QTest::newRow("Yes then No") << "N" << QList<B>{QMessageBox::Yes, QMessageBox::No} << 2 << 1;
        QTest::newRow("No twice") << "N" << QList<B>{QMessageBox::No, QMessageBox::No} << 2 << 0;
        QTest::newRow("TIPOCUPOM S") << "S" << QList<B>{} << 0 << 0;
    }

    // Whether and how often the ticket goes out, the rental is written once.
    void questions()
    {
        QFETCH(QString, tipoCupom);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(int, asked);
        QFETCH(int, shown);
        QVERIFY(setTicket(QStringLiteral("Visualizar"), QStringLiteral("LPT1"), tipoCupom));
        int questionsAsked = 0;
        Messages::setResponder([&](const Messages::Request &r) {
            store.messages << r.text;
            // Other messages are answered Ok and not counted.
            if (r.text != askedText())
                return QMessageBox::Ok;
            // value returns No once the scripted answers run out.
            return answers.value(questionsAsked++, QMessageBox::No);
        });
        ViewerWatch watch;
        TFormLocar form(*store.tabela);
        rent(form, {});
        QCOMPARE(questionsAsked, asked);
        QCOMPARE(watch.shown.size(), shown);
        // One cash row in every case, so the answers never change what is written.
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 1);
        QCOMPARE(form.result(), int(QDialog::Accepted));
    }

    // "Visualizar", "Nao Imprimir" and "Informa porta" choose the viewer, nothing and the port; a
    // printer's name sends the ticket to the test's PDF printer.
    void routes_data()
    {
        QTest::addColumn<QString>("print");
        QTest::addColumn<bool>("viewer");
        QTest::addColumn<bool>("port");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("Visualizar") << "Visualizar" << true << false << false;
        QTest::newRow("Nao Imprimir") << "Nao Imprimir" << false << false << false;
        QTest::newRow("Informa porta") << "Informa porta" << false << true << false;
        QTest::newRow("a printer's name") << "Balcao PDF" << false << false << true;
    }

    // One Yes: the rental ticket reaches the output SETPROM.PRINT names, and
    // only that one; on the port as its lines with CR LF and nothing else.
    void routes()
    {
        QFETCH(QString, print);
        QFETCH(bool, viewer);
        QFETCH(bool, port);
        QFETCH(bool, pdf);
        PseudoTerminal line;
        QString why;
        // The pseudo-terminal gives a readable far end for the port; without it the test is
        // skipped, not failed.
        if (!line.start(&why))
            QSKIP(qPrintable(why));
        // Maps COM2 to the terminal's end, so the port route writes where line can read it.
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("COM2=") + line.portEnd()}));
        QVERIFY(setTicket(print, QStringLiteral("COM2")));
        QPrinter pdfPrinter(QPrinter::HighResolution);
        pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
        pdfPrinter.setOutputFileName(store.dir->filePath(QStringLiteral("ticket.pdf")));
        // Set before the rental so the factory hands it to the checkout.
        printer = &pdfPrinter;
        QList<QMessageBox::StandardButton> answers{QMessageBox::Yes, QMessageBox::No};
        Messages::setResponder([&](const Messages::Request &r) {
            store.messages << r.text;
            // Yes to the first question and No to the second, then Ok to anything else.
            return r.text != askedText() || answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
        ViewerWatch watch;
        TFormLocar form(*store.tabela);
        rent(form, {});
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!ticket.isEmpty());
        QCOMPARE(watch.shown, viewer ? QStringList{ticket.join(QLatin1Char('\n'))} : QStringList());
        QByteArray bytes;
        // The expected port bytes, each line encoded as the port writes it.
        for (const QString &l : ticket)
            bytes += PrinterPort::encodeLine(l);
        // Reads at most the expected size; 10 s when bytes are due, 200 ms to show that none
        // arrive on the other routes.
        QCOMPARE(line.read(bytes.size(), port ? 10000 : 200), port ? bytes : QByteArray());
        QCOMPARE(QFile::exists(pdfPrinter.outputFileName()), pdf);
        if (pdf) {
            // The PDF's text layout keeps words and their order, not every run of spaces.
            QStringList printed, read;
            // Blank lines are dropped and spacing is collapsed on both sides before comparing.
            for (const QString &l : ticket)
                if (!l.trimmed().isEmpty())
                    printed << l.simplified();
            for (const QString &l : PdfTools::textLines(pdfPrinter.outputFileName()))
                read << l.simplified();
            QCOMPARE(read, printed);
        }
        QCOMPARE(store.messages.size(), 2); // the two questions, no failure
    }

    // The port refuses the ticket after the commit: the operator is told,
    // sees the ticket in the viewer, and the rental stands, booked once.
    void printFailureAfterCommit()
    {
        // A path inside a folder that does not exist, so opening the port fails.
        QVERIFY(LineFile::save(PrinterPortsFile(), {QStringLiteral("LPT1=") + store.dir->filePath(QStringLiteral("no/lp0"))}));
        QVERIFY(setTicket(QStringLiteral("Informa porta"), QStringLiteral("LPT1")));
        // The FOTOS generator gives the rental its control number.
        const qint64 before = CurrentGeneratorValue(QStringLiteral("FOTOS"));
        ViewerWatch watch;
        TFormLocar form(*store.tabela);
        rent(form, {});
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(store.messages.contains(QStringLiteral("    Erro ao tentar imprimir     ")));
        // Each Yes still shows a copy.
        QCOMPARE(watch.shown.size(), 2); // each Yes, in the viewer instead
        // Exactly one control number spent, so the rental was written once.
        QCOMPARE(CurrentGeneratorValue(QStringLiteral("FOTOS")), before + 1);
        // AVISTA is the plain 9,00, with no discount or other receipts.
        QCOMPARE(store.rows(QStringLiteral("SELECT CONTROLE, AVISTA FROM LOCARCAIXA")), QStringList{QStringLiteral("%1|9").arg(before + 1)});
        QCOMPARE(store.count(QStringLiteral("LOCARFIC"), QStringLiteral("CONTROLE = ?"), {before + 1}), 2);
        QCOMPARE(store.count(QStringLiteral("LOCARHIST"), QStringLiteral("CONTROLE = ?"), {before + 1}), 2);
        QCOMPARE(store.count(QStringLiteral("LOCACAO"), QStringLiteral("STATUS = 'Locado'")), 3);
    }

    // A failure while the rental is written leaves none of it, the
    // checkout's rows included; the cart waits for another try.
    void writeFailureWritesNothing()
    {
        // The trigger makes every insert into LOCARHIST raise this exception, so the write fails
        // part way.
        QVERIFY(store.exec(QStringLiteral("CREATE EXCEPTION TEST_FAILURE 'forced failure'")));
        QVERIFY(store.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL FOR LOCARHIST BEFORE INSERT AS BEGIN EXCEPTION TEST_FAILURE; END")));
        ViewerWatch watch;
        TFormLocar form(*store.tabela);
        // Other receipts of 5 give the checkout an account row to write, which must vanish with
        // the rest.
        rent(form, {QStringLiteral("0"), QStringLiteral("5"), 0});
        QVERIFY(form.isVisible());
        QCOMPARE(store.messages.size(), 1);
        QVERIFY2(store.messages.first().contains(QStringLiteral("forced failure")), qPrintable(store.messages.first()));
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0);
        // The account and rental tables keep only their rows from before the test.
        QCOMPARE(store.count(QStringLiteral("LOCARCC")), 3);
        QCOMPARE(store.count(QStringLiteral("LOCARFIC")), 3);
        // The cart keeps both copies for another try.
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 2);
        // No question is asked and nothing is shown when the write fails.
        QVERIFY(watch.shown.isEmpty());
    }

    void leaving_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Retornar/Cancelar") << false;
        QTest::newRow("close box") << true;
    }

    // Leaving the checkout writes nothing and keeps the cart.
    void leaving()
    {
        QFETCH(bool, closeBox);
        TFormLocar form(*store.tabela);
        QVERIFY(activate(&form));
        whenModal<TFormAniv>([](TFormAniv *notice) { notice->BitBtn1->click(); });
        retype(form.Edit1, QStringLiteral("123"));
        QVERIFY(activate(&form));
        retype(form.Edit2, QStringLiteral("000101"));
        QTest::keyClick(form.MaskEdit3, Qt::Key_Return);
        QTest::keyClick(form.BitBtn2, Qt::Key_Return);
        // Either the cancel button or the window's close box.
        onModal<TFormFecha>([closeBox](TFormFecha *f) {
            if (closeBox)
                f->close();
            else
                f->Button1->click();
        });
        store.messages.clear();
        form.BitBtn5->click();
        QCOMPARE(store.messages, QStringList{"  Locação não Realizada  "});
        QCOMPARE(RentalConfirmed, QStringLiteral("N"));
        QVERIFY(form.isVisible());
        // The one copy stays in the cart.
        QCOMPARE(store.tabela->TabLocPedido->recordCount(), 1);
        QCOMPARE(store.count(QStringLiteral("LOCARCAIXA")), 0);
        QCOMPARE(store.count(QStringLiteral("LOCARFIC")), 3);
    }
};

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_MAIN(TestUnitFecha)
#include "tst_UnitFecha.moc"
