// The sale screen as the operator drives it: codes typed and Enter, the
// quantity "V", the closed desk, F5 with the closing it hands the sale to,
// the item cancel, and the timer's scale labels and automatic sale.
#include "../app/AccountsFixture.h"
#include "data/MemDataset.h"
#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "sale/CouponSettings.h"
#include "sale/PollTimer.h"
#include "sale/SaleCloser.h"
#include "sale/UnitFatura.h"
#include "login/UnitAcessos.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Shows the window and waits until the application reports it active. On timeout it returns false,
// so callers wrap it in QVERIFY.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// The key goes to the top-level window's handle instead of to one chosen widget.
void functionKey(QWidget *w, Qt::Key key) { QTest::keyClick(w->window()->windowHandle(), key); }

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting everything first makes the typed text replace the box's content instead of adding
    // to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The keys a window was typed.
class KeysSeen : public QObject
{
public:
    // Records the key of each KeyPress reaching the window and returns false, so every key still
    // goes on to its target.
    explicit KeysSeen(QWidget *window) { window->installEventFilter(this); }
    QList<int> keys;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
};

// The red of what lies under a panel, and how many of a rectangle's pixels
// show it.
const QColor Beneath(255, 0, 0);
// QRect's right() and bottom() are inclusive, so the loops count every pixel on the rectangle's
// edges too. A count of 0 means none of them shows the red.
int beneathPixels(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (image.pixelColor(x, y) == Beneath)
                ++n;
    return n;
}

// A closing whose result is decided by the test's function. It lets a test inspect the OpenSale
// handed over and choose the End without opening a window; the parent widget is ignored.
class ScriptedClosing : public SaleCloser
{
public:
    explicit ScriptedClosing(std::function<End(const OpenSale &)> answer) : m_answer(std::move(answer)) {}
    End close(const OpenSale &sale, QWidget *) override { return m_answer(sale); }

private:
    std::function<End(const OpenSale &)> m_answer;
};

}

// Every slot builds its own TFormFatura over the fixture tables after init has reset the shared
// globals. The screen's behaviour then depends only on what each test sets.
class TestUnitFatura : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    MemDataset &lines() { return *db.tabela->TabPedido; }

    // Unlike the desk test, this only writes the table. The screen sees the new number only once
    // its desk rereads it, for example during a closing or through readCashNumber.
    void openCash(int number)
    {
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?, NUMEDADOR = ?"), {number, qMax(number, 1)}));
    }
    // A code typed and the box left with Enter, then the quantity with Enter.
    void ringUp(TFormFatura &form, const QString &code, const QString &quantity = QStringLiteral("1"))
    {
        typeInto(form.EditCodigo, code);
        QTest::keyClick(form.EditCodigo, Qt::Key_Return);
        typeInto(form.EditQuant, quantity);
        QTest::keyClick(form.EditQuant, Qt::Key_Return);
    }

    // "cancel": the item cancel panel by F8; "unregistered": the box of a
    // product not in the file, by its code and Yes. Null for no panel.
    QGroupBox *openPanel(TFormFatura &form, const QString &panel)
    {
        if (panel == QLatin1String("cancel")) {
            functionKey(&form, Qt::Key_F8);
            return form.PanelCancel;
        }
        if (panel == QLatin1String("unregistered")) {
            typeInto(form.EditCodigo, QStringLiteral("77"));
            QTest::keyClick(form.EditCodigo, Qt::Key_Return);
            return form.BoxAvulso;
        }
        return nullptr;
    }

private slots:
    // Operator master "N", company "LOJA", terminal 1 and the serial port off are global state, so
    // they are reset here. The products have only VALOR and start with cash 3.
    void init()
    {
        QVERIFY(db.setUp());
        CouponValues = CouponSettings();
        OperatorMaster = QStringLiteral("N");
        CompanyName = QStringLiteral("LOJA");
        TerminalNumber = 1;
        SerialEnabled = QStringLiteral("N");
        for (const QVariantList &p : QList<QVariantList>{{QStringLiteral("000123"), QStringLiteral("CHOCOLATE"), 2.0},
                                                         {QStringLiteral("000200"), QStringLiteral("QUEIJO"), 50.0},
                                                         {QStringLiteral("000300"), QStringLiteral("BRINDE"), 0.0}})
            QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, VALOR) VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?)"), p));
        openCash(3);
    }
    void cleanup()
    {
        // Clearing the closing factory and the TFormAbrFec registration keeps one test's closing
        // or menu screen out of the next test.
        SaleClosings::set({});
        Screens::remove(QStringLiteral("TFormAbrFec"));
        db.tearDown();
    }

    // Enter in the code box pads "123", fills the name and the price, and moves to the quantity. A
    // quantity of 3 at 2,00 gives a total of 6,00, padded to twelve characters. The status changes
    // to OCUPADO, focus returns to the code box, and the quantity resets to "1".
    void typedCodeAndEnter()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        QCOMPARE(form.LabelCaixa->text(), QStringLiteral("[Cx N. 000003]"));
        QCOMPARE(form.StatusLine->text(), QStringLiteral("LOJA  -  CAIXA LIVRE!  [T:001]"));
        typeInto(form.EditCodigo, QStringLiteral("123"));
        QTest::keyClick(form.EditCodigo, Qt::Key_Return);
        QCOMPARE(form.EditCodigo->text(), QStringLiteral("000123"));
        QCOMPARE(form.LabelNome->text(), QStringLiteral("CHOCOLATE"));
        QCOMPARE(form.EditValor->text(), QStringLiteral("2,00"));
        QCOMPARE(QApplication::focusWidget(), form.EditQuant);
        typeInto(form.EditQuant, QStringLiteral("3"));
        QTest::keyClick(form.EditQuant, Qt::Key_Return);
        QCOMPARE(lines().recordCount(), 1);
        QCOMPARE(form.LabelTotal->text(), QStringLiteral("        6,00"));
        QCOMPARE(form.StatusLine->text(), QStringLiteral("LOJA  -  CAIXA OCUPADO!  [T:001]"));
        QCOMPARE(QApplication::focusWidget(), form.EditCodigo);
        QCOMPARE(form.EditQuant->text(), QStringLiteral("1"));
        QVERIFY(db.messages.isEmpty());
    }

    // A "v" as the quantity opens a modal box asking for the amount received, prefilled with the
    // value box's price. An answer of 10 at 2,50 becomes a quantity of 4, and focus ends on the
    // value box.
    void quantityFromAmountReceived()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        typeInto(form.EditCodigo, QStringLiteral("123"));
        QTest::keyClick(form.EditCodigo, Qt::Key_Return);
        typeInto(form.EditValor, QStringLiteral("2,50"));
        typeInto(form.EditQuant, QStringLiteral("v"));
        QString prefill;
        // The single shot is queued before Return, so it runs inside the modal box's own event
        // loop. If no modal box is found it does nothing, prefill stays empty, and the compare
        // fails.
        QTimer::singleShot(0, [&prefill] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *edit = dialog ? dialog->findChild<QLineEdit *>() : nullptr;
            if (!edit)
                return;
            prefill = edit->text();
            edit->setText(QStringLiteral("10"));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        QTest::keyClick(form.EditQuant, Qt::Key_Return); // "V": on to the value box
        QCOMPARE(prefill, QStringLiteral("2,50"));
        QCOMPARE(form.EditQuant->text(), QStringLiteral("4"));
        QCOMPARE(form.focusWidget(), form.EditValor);
    }

    // Real boxes: the focus leaves the code box for the box and comes back,
    // and coming back tells nothing again; Enter tells it once more.
    void closedDeskToldOnce()
    {
        openCash(0);
        Messages::setResponder({});
        int boxes = 0;
        // Every 20 ms any modal QMessageBox is counted and accepted. This stands in for the
        // operator closing each box.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&boxes] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                box->accept();
            }
        });
        closer.start(20);
        TFormFatura form(*db.tabela);
        form.show();
        form.activateWindow();
        // Showing the form with cash 0 raises exactly one box.
        QTRY_COMPARE(boxes, 1);
        QVERIFY(activate(&form));
        QCOMPARE(form.focusWidget(), form.EditCodigo);
        typeInto(form.EditCodigo, QStringLiteral("123"));
        QTest::keyClick(form.EditCodigo, Qt::Key_Return);
        // Enter on a code raises a second box straight away.
        QCOMPARE(boxes, 2);
        // The screen has the keyboard back once the box is gone.
        QTRY_VERIFY(form.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), form.EditCodigo);
        QTest::keyClick(form.EditCodigo, Qt::Key_Tab);
        // With the desk closed, Tab does not move focus out of the code box.
        QCOMPARE(form.focusWidget(), form.EditCodigo);
        form.IncluirClick();
        QCOMPARE(lines().recordCount(), 0);
        // Waiting ten closer periods shows that no third box comes when the focus returns or
        // IncluirClick is called.
        QTest::qWait(200);
        QCOMPARE(boxes, 2);
    }

    void closingHandsTheSaleAndDiscardsIt()
    {
        OpenSale seen;
        int closings = 0;
        // Each closing is counted and its sale copied. The closing answers Booked only for a
        // two-line sale, so a wrong line count shows up as Returned.
        SaleClosings::set([&] {
            return std::make_unique<ScriptedClosing>([&](const OpenSale &sale) {
                ++closings;
                seen = sale;
                // The copy keeps only the values; the pointer into the screen's lines is not kept
                // past the call.
                seen.lines = nullptr;
                return sale.lines->recordCount() == 2 ? SaleCloser::End::Booked : SaleCloser::End::Returned;
            });
        });
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        ringUp(form, QStringLiteral("123"), QStringLiteral("2"));
        ringUp(form, QStringLiteral("200"), QStringLiteral("0,5"));
        functionKey(&form, Qt::Key_F5);
        QCOMPARE(closings, 1);
        // 2 × 2,00 + 0,5 × 50,00 = 4,00 + 25,00 = 29,00, which is 2900 cents.
        QCOMPARE(seen.totalCents, 2900);
        QCOMPARE(seen.totalText, QStringLiteral("29,00"));
        QCOMPARE(seen.cashNumber, 3);
        QCOMPARE(lines().recordCount(), 0);
        QCOMPARE(form.LabelTotal->text(), QStringLiteral("        0,00"));
        // After a booked closing the lines are gone. The status line is read after a tick has run,
        // and numbering restarts at 1.
        form.TimerTick();
        QCOMPARE(form.StatusLine->text(), QStringLiteral("LOJA  -  CAIXA LIVRE!  [T:001]"));
        ringUp(form, QStringLiteral("123"));
        QCOMPARE(lines().valueAt(0, QStringLiteral("Linha")).toInt(), 1);
    }

    // The desk as another counter left it while the closing was open: the
    // label shows the number the next sale books under.
    void closingKeptKeepsTheLines_data()
    {
        // The closing changes the cash number while it is open and answers Kept. The label and the
        // status must follow what the desk finds afterwards, and the lines must stay.
        QTest::addColumn<int>("cashAfter");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("status");
        QTest::newRow("closed on another counter") << 0 << "[Cx N. 000000]" << "LOJA  -  CAIXA FECHADO!  [T:001]";
        QTest::newRow("closed and a new one opened") << 4 << "[Cx N. 000004]" << "LOJA  -  CAIXA OCUPADO!  [T:001]";
        QTest::newRow("the same desk, left by Escape") << 3 << "[Cx N. 000003]" << "LOJA  -  CAIXA OCUPADO!  [T:001]";
    }
    void closingKeptKeepsTheLines()
    {
        QFETCH(int, cashAfter);
        SaleClosings::set([&] {
            return std::make_unique<ScriptedClosing>([&](const OpenSale &) {
                openCash(cashAfter);
                return SaleCloser::End::Kept;
            });
        });
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        ringUp(form, QStringLiteral("123"), QStringLiteral("2"));
        functionKey(&form, Qt::Key_F5);
        QCOMPARE(lines().recordCount(), 1);
        // The desk counts as open exactly when the cash number reread after the closing is not 0.
        QCOMPARE(form.desk().isOpen(), cashAfter != 0);
        QCOMPARE(form.desk().openSale().cashNumber, cashAfter);
        QTEST(form.LabelCaixa->text(), "label");
        QTEST(form.StatusLine->text(), "status");
        QCOMPARE(form.focusWidget(), form.EditCodigo);
        if (cashAfter == 0) {
            db.messages.clear();
            // With the desk closed, a second F5 is refused with the closed message and keeps the
            // line.
            form.FecharVendaClick();
            QCOMPARE(db.messages.value(0), SaleDesk::closedMessage());
            QCOMPARE(lines().recordCount(), 1);
        }
    }

    // Closed from the screen's own menu: the label and the status say so,
    // and Enter in the code box tells it.
    void deskClosedFromTheMenu()
    {
        // The menu's TFormAbrFec is registered as a function that only writes cash 0.
        Screens::add(QStringLiteral("TFormAbrFec"), [this](QWidget *) { openCash(0); });
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        ringUp(form, QStringLiteral("123"));
        // The access gate is answered by setting SupervisorOk to "S" and closing it. This lets
        // AbrirCaixaClick go on to the registered screen.
        whenModal<TFormAcessos>([](TFormAcessos *gate) {
            SupervisorOk = QStringLiteral("S");
            gate->close();
        });
        form.AbrirCaixaClick();
        Screens::remove(QStringLiteral("TFormAbrFec"));
        QCOMPARE(form.LabelCaixa->text(), QStringLiteral("[Cx N. 000000]"));
        QCOMPARE(form.StatusLine->text(), QStringLiteral("LOJA  -  CAIXA FECHADO!  [T:001]"));
        db.messages.clear();
        typeInto(form.EditCodigo, QStringLiteral("123"));
        QTest::keyClick(form.EditCodigo, Qt::Key_Return);
        QCOMPARE(db.messages, QStringList{SaleDesk::closedMessage()});
        QCOMPARE(form.focusWidget(), form.EditCodigo);
        // Only the closed message appears, and the line from before the menu stays.
        QCOMPARE(lines().recordCount(), 1);
    }

    // Escape closes the panel it is typed in, never the screen with its sale.
    void escapeKeepsTheSale_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("the sale screen") << "";
        QTest::newRow("the item cancel panel") << "cancel";
        QTest::newRow("the unregistered product box") << "unregistered";
    }
    // Two at 2,00 makes 4,00. Escape is typed in the box that has focus: the code box, the cancel
    // panel's line box, or the unregistered product's name box.
    void escapeKeepsTheSale()
    {
        QFETCH(QString, panel);
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        ringUp(form, QStringLiteral("123"), QStringLiteral("2"));
        QWidget *typedIn = form.EditCodigo;
        if (QGroupBox *box = openPanel(form, panel)) {
            QTRY_VERIFY(box->isVisible());
            typedIn = box == form.PanelCancel ? form.EditLinha : form.EditAvulsoNome;
        }
        QCOMPARE(QApplication::focusWidget(), typedIn);
        QTest::keyClick(typedIn, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QVERIFY(!form.PanelCancel->isVisible());
        QVERIFY(!form.BoxAvulso->isVisible());
        QCOMPARE(lines().recordCount(), 1);
        QCOMPARE(form.LabelTotal->text(), QStringLiteral("        4,00"));
        QVERIFY(form.EditCodigo->isEnabled());
        // After Escape the screen, its line and its total remain, both panels are hidden, and the
        // code box is enabled and focused again.
        QCOMPARE(QApplication::focusWidget(), form.EditCodigo);
        // The product not in the file is asked for again, not taken.
        if (panel == QLatin1String("unregistered")) {
            db.messages.clear();
            // "77" is still in the code box, so Enter looks it up again.
            QTest::keyClick(form.EditCodigo, Qt::Key_Return);
            QCOMPARE(db.messages, QStringList{SaleDesk::notFoundQuestion()});
        }
    }

    // The panels hide what lies under them.
    void panelsOpaque_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::newRow("Cancelar Item") << "cancel";
        QTest::newRow("unregistered product") << "unregistered";
    }
    // A red label is placed exactly under the panel and the panel is raised above it. If the panel
    // paints its whole background, the screenshot shows no red inside the panel's rectangle.
    void panelsOpaque()
    {
        QFETCH(QString, panel);
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        QGroupBox *box = openPanel(form, panel);
        QTRY_VERIFY(box->isVisible());
        // A red block in the screen under the panel, as its labels are.
        auto *under = new QLabel(&form);
        QPalette red = under->palette();
        red.setColor(QPalette::Window, Beneath);
        under->setPalette(red);
        under->setAutoFillBackground(true);
        under->setGeometry(box->geometry());
        under->show();
        box->raise();
        const QImage shot = form.grab().toImage();
        QCOMPARE(beneathPixels(shot, box->geometry()), 0);
    }

    // Leaving the code box stops the timer: no tick sells behind the quantity.
    void timerStopsWhenTheCodeBoxIsLeft()
    {
        // The timer runs only while the code box has the focus, and it starts again when the focus
        // comes back.
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        form.EditCodigo->setFocus();
        QVERIFY(form.timer().isActive());
        form.EditQuant->setFocus();
        QVERIFY(!form.timer().isActive());
        form.EditCodigo->setFocus();
        QVERIFY(form.timer().isActive());
    }

    // These are the same guards as in the desk test, this time reported as messages by F5's click.
    // In every row no closing is called.
    void closingGuards_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("leftInCode");
        QTest::addColumn<bool>("withLine");
        QTest::addColumn<bool>("closeDesk");
        QTest::addColumn<QString>("message");
        QTest::newRow("operator B") << "B" << "" << true << false << SaleDesk::notAuthorizedMessage();
        QTest::newRow("text left in the code box") << "N" << "55" << true << false << SaleDesk::finishFirstMessage();
        QTest::newRow("empty sale") << "N" << "" << false << false << SaleDesk::noSaleMessage();
        QTest::newRow("desk closed from the menu") << "N" << "" << true << true << SaleDesk::closedMessage();
    }
    void closingGuards()
    {
        QFETCH(QString, master);
        QFETCH(QString, leftInCode);
        QFETCH(bool, withLine);
        QFETCH(bool, closeDesk);
        QFETCH(QString, message);
        int closings = 0;
        // Any closing that got through would be counted, and the test expects 0.
        SaleClosings::set([&] { return std::make_unique<ScriptedClosing>([&](const OpenSale &) { ++closings; return SaleCloser::End::Booked; }); });
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        if (withLine)
            ringUp(form, QStringLiteral("123"));
        // The desk rereads cash 0 here, so the guard sees a closed desk with a line still open.
        if (closeDesk) {
            openCash(0);
            QString error;
            QVERIFY(form.desk().readCashNumber(&error));
        }
        // The operator is set after the line is rung up, so only the closing sees master "B". The
        // code text is set directly, so no lookup runs for "55".
        OperatorMaster = master;
        form.EditCodigo->setText(leftInCode);
        db.messages.clear();
        form.FecharVendaClick();
        QCOMPARE(closings, 0);
        QCOMPARE(db.messages, QStringList{message});
        QCOMPARE(lines().recordCount(), withLine ? 1 : 0);
    }

    // With no closing factory set, F5 reports that no closing is available and keeps the line.
    void noClosingKeepsTheLines()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        ringUp(form, QStringLiteral("123"));
        form.FecharVendaClick();
        QCOMPARE(db.messages, QStringList{SaleDesk::noClosingMessage()});
        QCOMPARE(lines().recordCount(), 1);
    }

    void cancelSecondOfThree()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        for (const QString &q : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})
            ringUp(form, QStringLiteral("123"), q);
        functionKey(&form, Qt::Key_F8);
        QVERIFY(form.PanelCancel->isVisible());
        QVERIFY(!form.EditCodigo->isEnabled());
        typeInto(form.EditLinha, QStringLiteral("2"));
        QTest::keyClick(form.EditLinha, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form.BtnSim);
        QTest::keyClick(form.BtnSim, Qt::Key_Return);
        QVERIFY(!form.PanelCancel->isVisible());
        QVERIFY(form.EditCodigo->isEnabled());
        QCOMPARE(form.LabelTotal->text(), QStringLiteral("        8,00"));
        ringUp(form, QStringLiteral("123"));
        QList<int> numbers;
        for (int i = 0; i < lines().recordCount(); ++i)
            numbers << lines().valueAt(i, QStringLiteral("Linha")).toInt();
        QCOMPARE(numbers, (QList<int>{1, 3, 4}));
    }

    // An unknown code asks whether to sell it anyway, with No as the default button. The name is
    // stored in upper case, the price with a point is read as 4,5, and the code is saved padded to
    // 000077.
    void unregisteredProduct()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        typeInto(form.EditCodigo, QStringLiteral("77"));
        QTest::keyClick(form.EditCodigo, Qt::Key_Return);
        QCOMPARE(db.messages, QStringList{SaleDesk::notFoundQuestion()});
        QCOMPARE(db.requests.at(0).defaultButton, QMessageBox::No);
        QTRY_VERIFY(form.BoxAvulso->isVisible());
        QCOMPARE(form.focusWidget(), form.EditAvulsoNome);
        typeInto(form.EditAvulsoNome, QStringLiteral("pilha"));
        QTest::keyClick(form.EditAvulsoNome, Qt::Key_Return);
        typeInto(form.EditAvulsoValor, QStringLiteral("4.5"));
        QTest::keyClick(form.EditAvulsoValor, Qt::Key_Return);
        QTest::keyClick(form.BtnAvulso, Qt::Key_Return);
        QVERIFY(!form.BoxAvulso->isVisible());
        QCOMPARE(QApplication::focusWidget(), form.EditQuant);
        QTest::keyClick(form.EditQuant, Qt::Key_Return);
        QCOMPARE(lines().recordCount(), 1);
        QCOMPARE(lines().valueAt(0, QStringLiteral("Codigo")).toString(), QStringLiteral("000077"));
        QCOMPARE(lines().valueAt(0, QStringLiteral("Nome")).toString(), QStringLiteral("PILHA"));
        QCOMPARE(lines().valueAt(0, QStringLiteral("Valor")).toDouble(), 4.5);
    }

    void tickLabelAndAutomaticSale()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        form.EditCodigo->setFocus();
        QVERIFY(form.timer().isActive());
        form.EditCodigo->setText(QStringLiteral("2000123002509"));
        // Firing the timer reads the label at once: 1,25 at 2,00 gives a total of 2,50.
        form.timer().fire();
        QCOMPARE(lines().recordCount(), 1);
        QCOMPARE(lines().valueAt(0, QStringLiteral("Quantidade")).toDouble(), 1.25);
        QCOMPARE(form.LabelTotal->text(), QStringLiteral("        2,50"));
        // A label of a product without a price waits at the value box.
        form.EditCodigo->setText(QStringLiteral("2000300002509"));
        form.timer().fire();
        QCOMPARE(lines().recordCount(), 1);
        QCOMPARE(QApplication::focusWidget(), form.EditValor);

        // With automatic sale on, "123" is not sold and "000123" is. After the sale the code box
        // is cleared, and no message is shown.
        form.CheckAuto->setChecked(true);
        form.EditCodigo->setFocus();
        form.EditCodigo->setText(QStringLiteral("123"));
        form.timer().fire();
        QCOMPARE(lines().recordCount(), 1);
        form.EditCodigo->setText(QStringLiteral("000123"));
        form.timer().fire();
        QCOMPARE(lines().recordCount(), 2);
        QCOMPARE(form.EditCodigo->text(), QString());
        QVERIFY(db.messages.isEmpty());
    }

    // With the stock check on, a refused automatic sale shows its box only once while the same
    // text stays in the box. A different text is checked again and gives a second box. Nothing is
    // added.
    void tickRefusalShowsOneBox()
    {
        CouponValues.stockCheck = QStringLiteral("S");
        QVERIFY(LineFile::save(DataFolder::file(CouponSettings::fileName()),
                               {"S", "S", "M", "V", "S", "15"}));
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        form.CheckAuto->setChecked(true);
        form.EditCodigo->setFocus();
        form.EditCodigo->setText(QStringLiteral("000123"));
        for (int i = 0; i < 3; ++i)
            form.timer().fire();
        QCOMPARE(db.messages, QStringList{SaleDesk::noStockMessage()});
        // Another text in the box is tried afresh.
        form.EditCodigo->setText(QStringLiteral("000200"));
        form.timer().fire();
        QCOMPARE(db.messages.size(), 2);
        QCOMPARE(lines().recordCount(), 0);
    }

    void noTickBehindAnotherWindow()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        form.CheckAuto->setChecked(true);
        form.EditCodigo->setFocus();
        form.EditCodigo->setText(QStringLiteral("000123"));
        int seen = -1;
        // The tick is fired while another modal dialog is active and sells nothing. After the
        // dialog closes, the same tick sells one line.
        QTimer::singleShot(0, [&] {
            form.timer().fire();
            seen = lines().recordCount();
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        QDialog other(&form);
        other.exec();
        QCOMPARE(seen, 0);
        form.timer().fire();
        QCOMPARE(lines().recordCount(), 1);
    }

    void settingsFirstWhenNotWrittenByTheScreen()
    {
        // The settings file written here makes the form's constructor open FormSetCup before it
        // returns. The single shot records that box's name and closes it.
        QVERIFY(LineFile::save(DataFolder::file(CouponSettings::fileName()), {"N", "S", "M", "X", "S", "18", "S"}));
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                shown = w->objectName() == QLatin1String("FormSetCup");
                w->close();
            }
        });
        TFormFatura form(*db.tabela);
        QVERIFY(shown);
        // After construction, the stock check and the cancel slip are both "S".
        QCOMPARE(CouponValues.stockCheck, QStringLiteral("S"));
        QCOMPARE(CouponValues.cancelSlip, QStringLiteral("S"));
    }

    // F8 sent while another dialog is active reaches only that dialog and leaves the cancel panel
    // shut. Once the form is active again, F8 opens the panel.
    void keysOnlyWhileActive()
    {
        TFormFatura form(*db.tabela);
        QVERIFY(activate(&form));
        QDialog other(&form);
        KeysSeen seen(&other);
        bool sent = false;
        QTimer::singleShot(0, [&] {
            if (QTest::qWaitFor([&other] { return QApplication::activeWindow() == &other; })) {
                functionKey(&other, Qt::Key_F8);
                sent = true;
            }
            other.close();
        });
        other.exec();
        QVERIFY(sent);
        QCOMPARE(seen.keys, QList<int>{Qt::Key_F8});
        QVERIFY(!form.PanelCancel->isVisible());
        QVERIFY(activate(&form));
        functionKey(&form, Qt::Key_F8);
        QVERIFY(form.PanelCancel->isVisible());
    }
};

QTEST_MAIN(TestUnitFatura)
#include "tst_UnitFatura.moc"
