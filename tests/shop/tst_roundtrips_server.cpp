// How many round trips to the server each counter operation takes, counted
// on the wire by a relay between the program and the test server: a sale of
// one product and of three, with a discount and on account, a sale typed at
// the sale screen from the code to the commit, a stock entry with its cost,
// a payable title registered and settled, the cash desk closed with its
// closing report, the connection's own opening, and the login: the
// connection, the start-up's upgrade check, the login window and the main
// window. Each operation runs twice: the first prepares what it needs, the
// second is what every later one costs, and that is held to its ceiling (a
// change that adds round trips fails here). The counts are printed.
#include "AccountsFixture.h"
#include "../rental/ReturnFixture.h"
#include "ScreenChecks.h"
#include "ShopScreens.h"
#include "TcpRelay.h"
#include "TestDb.h"
#include "account/AccountFigures.h"
#include "base/Amount.h"
#include "base/Clock.h"
#include "cash/CashClosing.h"
#include "cash/CashDesk.h"
#include "data/LostCommit.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "login/UnSenha.h"
#include "payables/PayablesDesk.h"
#include "sale/SaleBooking.h"
#include "sale/SaleCloser.h"
#include "sale/SaleClosing.h"
#include "sale/UnitFatura.h"
#include "sale/UnitFecVen.h"
#include "shell/AppSettings.h"
#include "shell/SharedState.h"
#include "shell/UnitPrincipal.h"
#include "stock/StockMovement.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Every connection the test opens goes to the relay's address rather than the server's, so the
// relay's exchange counter sees each request and reply. Each data row gets a fresh copy of the
// pristine store, seeded with products, a customer, a supplier and an open desk, before perform
// runs its operation. perform reports the round trips that only prepare the operation through
// setUp, and operations subtracts them. The fixed clock and this one day keep every booking, title
// and closing on the same date.
const QDate Day(2024, 6, 3);

// Op must be registered as a metatype for QTest::addColumn and QFETCH to carry it, which the
// Q_DECLARE_METATYPE below does.
enum class Op { Connection, Login, Sale1, Sale3, SaleDiscount, SaleOnAccount, SaleTyped, StockEntry, TitleRegistered, TitleSettled, DeskClosed };

// What the operator types into a box, replacing what it held.
void typeInto(QLineEdit *edit, const QString &text)
{
    // Selecting all and deleting first makes the typed text replace what the box held rather than
    // add to it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }

}

Q_DECLARE_METATYPE(Op)

class RoundTripsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(TestDb::serverAvailable(), "the test server did not start");
        // The relay is built from the field after the first slash of the test server's address.
        m_relay = std::make_unique<TcpRelay>(TestDb::serverAddress().section(QLatin1Char('/'), 1).toInt());
        QString error;
        QVERIFY2(m_relay->start(&error), qPrintable(error));
        qputenv("DRAVUNE_DB_PASSWORD", TestDb::serverPassword().toUtf8());
        // Every message box gets No. Only the typed sale's print question is expected, and
        // anything else is logged as a warning but does not fail the test.
        Messages::setResponder([](const Messages::Request &r) {
            // The typed sale's coupon goes unprinted.
            if (r.text != SaleClosing::printQuestion())
                qWarning("unexpected message: %s", qPrintable(r.text));
            return QMessageBox::No;
        });
        Clock::setFixed(QDateTime(Day, QTime(10, 0)));
        Passwords::setCost(Passwords::Cost::Minimal);
        // A no-op exit handler keeps a program exit requested during login from ending the test
        // process.
        ProgramExit::setHandler([](int) {});
        registerShopScreens();
        SerialEnabled = QStringLiteral("N");
    }

    void init()
    {
        // Drops whatever the previous row left open. Calling it twice is harmless because each
        // reset on an empty pointer does nothing.
        cleanup();
        m_dir = std::make_unique<QTemporaryDir>();
        TestDb::useDataFolder(*m_dir);
        // A counter makes each row's store file distinct, for example roundtrips1.fdb and then
        // roundtrips2.fdb, so no row sees another's writes.
        m_serverPath = TestDb::copyPristineForServer(QStringLiteral("roundtrips%1.fdb").arg(++m_stores));
        m_logon = std::make_unique<TLOGON>();
        m_logon->setDatabaseName(m_relay->address() + QLatin1Char(':') + m_serverPath);
        QString error;
        QVERIFY2(m_logon->open(&error), qPrintable(error));
        m_tabela = std::make_unique<TTabela>(*m_logon);
        // Seeding runs over the relay too, but before any operation measures, so it is never
        // counted.
        QVERIFY(seed());
    }

    void cleanup()
    {
        // TTabela is built on the logon, so it goes first, before the connection it uses is
        // closed.
        m_tabela.reset();
        if (m_logon)
            m_logon->close();
        m_logon.reset();
        m_dir.reset();
    }

    void cleanupTestCase()
    {
        Clock::setFixed(QDateTime());
        ProgramExit::setHandler({});
        ProgramExit::reset();
    }

    void operations_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("ceiling"); // round trips of the second run, at most
        QTest::newRow("abrir a conexão") << Op::Connection << 6;
        QTest::newRow("login até a janela principal") << Op::Login << 21;
        QTest::newRow("venda de 1 produto") << Op::Sale1 << 7;
        QTest::newRow("venda de 3 produtos") << Op::Sale3 << 11;
        QTest::newRow("venda com desconto") << Op::SaleDiscount << 8;
        QTest::newRow("venda em conta corrente") << Op::SaleOnAccount << 9;
        QTest::newRow("venda digitada na tela") << Op::SaleTyped << 10;
        QTest::newRow("entrada de estoque com custo") << Op::StockEntry << 4;
        QTest::newRow("título a pagar cadastrado") << Op::TitleRegistered << 7;
        QTest::newRow("título a pagar baixado") << Op::TitleSettled << 6;
        QTest::newRow("caixa fechado com o relatório") << Op::DeskClosed << 9;
    }

    void operations()
    {
        QFETCH(Op, op);
        QFETCH(int, ceiling);
        QList<quint64> counts;
        // Run 0 absorbs first-use costs such as lazily prepared lookups. Only run 1 is held to the
        // ceiling.
        for (int run = 0; run < 2; ++run) {
            QString error;
            // Run 0 closed the desk that seed opened, so run 1 needs a fresh one. It opens before
            // 'before' is read, so its round trips stay out of the count.
            if (op == Op::DeskClosed && run == 1)
                QVERIFY2(openDesk(&error), qPrintable(error));
            quint64 setUp = 0;
            const quint64 before = m_relay->exchanges();
            QVERIFY2(perform(op, run, &setUp, &error), qPrintable(error));
            // The delta is the exchanges during perform minus its own preparation. If the relay
            // counts 9 exchanges and setUp is 2, the operation costs 7.
            counts << m_relay->exchanges() - before - setUp;
        }
        qInfo("%-32s %3llu round trips, then %3llu", QTest::currentDataTag(), counts.at(0), counts.at(1));
        QVERIFY2(counts.at(1) <= quint64(ceiling), qPrintable(QStringLiteral("%1 round trips, at most %2").arg(counts.at(1)).arg(ceiling)));
    }

    // A line more on a sale costs at most two round trips (its stock and its
    // exit), whatever the rest costs.
    void eachFurtherLine()
    {
        QString error;
        QList<quint64> counts;
        // The first 1-line and 3-line sales warm up. Only the second pair, counts 2 and 3, is
        // compared.
        for (const int lines : {1, 3, 1, 3}) {
            const quint64 before = m_relay->exchanges();
            QVERIFY2(sell(lines, 0, SaleKind::Cash, 0, &error), qPrintable(error));
            counts << m_relay->exchanges() - before;
        }
        qInfo("one line %llu round trips, three lines %llu", counts.at(2), counts.at(3));
        // Two extra lines at two round trips each allow four more. If one line costs 7, three
        // lines may cost at most 11, the same gap as the Sale1 and Sale3 ceilings.
        QVERIFY2(counts.at(3) <= counts.at(2) + 2 * 2,
                 qPrintable(QStringLiteral("one line %1, three lines %2").arg(counts.at(2)).arg(counts.at(3))));
    }

private:
    QSqlDatabase db() const { return m_logon->Logon(); }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QString error;
        // Any failure is printed and returned as false, so seed's chain of ok && stops at the
        // first failing statement.
        const bool ok = TestDb::exec(db(), sql, values, &error);
        if (!ok)
            qWarning("%s", qPrintable(error));
        return ok;
    }

    bool seed()
    {
        bool ok = true;
        // P1 to P3 are the codes sell uses for its lines, one product per line number.
        for (int p = 1; p <= 3; ++p)
            ok = ok && exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL, CUSTO, VALOR, MEDIO) "
                                           "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, 1, 100, 2, 5, 2)"),
                            {QStringLiteral("P%1").arg(p), QStringLiteral("PRODUTO %1").arg(p)});
        // The product the sale screen rings up by its code.
        ok = ok && exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL, CUSTO, VALOR, MEDIO) "
                                       "VALUES (GEN_ID(PRODUTOS, 1), '000011', 'CAFE TORRADO', 1, 100, 2, 5, 2)"));
        // Customer code 7 is the one the on-account sale names, and supplier code 5 is the one
        // title() names.
        ok = ok && exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CAPITAL) VALUES (GEN_ID(CLIENTE, 1), 7, 'CLIENTE SETE', 5000)"));
        ok = ok && exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), 5, 'DISTRIBUIDORA SOL')"));
        QString error;
        if (ok && !openDesk(&error)) {
            qWarning("%s", qPrintable(error));
            ok = false;
        }
        return ok;
    }

    bool openDesk(QString *error)
    {
        CashDesk desk(db());
        // The desk's number is kept in m_cash, so every later sale books against this desk.
        const CashDesk::Result r = desk.open(Day, 10000);
        if (r.outcome != CashDesk::Outcome::Done) {
            *error = QStringLiteral("desk not opened: ") + r.error;
            return false;
        }
        m_cash = r.number;
        return true;
    }

    bool sell(int lines, qint64 discount, int kind, int customer, QString *error)
    {
        SaleOrder order;
        order.cashNumber = m_cash;
        order.kind = kind;
        order.customerCode = customer;
        // Customer 0 is sold to the generic consumer label. Any other code gets the seeded
        // customer's label, so callers pass only 0 or 7.
        order.customerLabel = customer ? QStringLiteral("Cliente: CLIENTE SETE") : QStringLiteral("Consumidor");
        order.date = Day;
        for (int p = 1; p <= lines; ++p) {
            // Each line adds 500 cents to the gross, so three lines make 1500. The discount is
            // applied on top of that gross.
            order.lines << SaleOrderLine{QStringLiteral("P%1").arg(p), QStringLiteral("PRODUTO %1").arg(p), 1000, 500};
            order.grossCents += 500;
        }
        order.discountCents = discount;
        // Each order gets its own token, so repeated sales are distinct bookings.
        order.token = LostCommit::newToken();
        SaleNumbers numbers;
        return bookSale(db(), order, &numbers, error);
    }

    // setUp: the round trips of what the operation needs done first, not counted.
    bool perform(Op op, int run, quint64 *setUp, QString *error)
    {
        switch (op) {
        case Op::Connection:
            m_logon->close();
            return m_logon->open(error);
        case Op::Login: {
            // The close's own exchanges are preparation. They are counted as setUp only after the
            // relay has seen the connection drop, so late traffic from the old connection cannot
            // spill into the login's count.
            const quint64 first = m_relay->exchanges();
            m_tabela.reset();
            m_logon->close();
            if (!QTest::qWaitFor([this] { return m_relay->connections() == 0; })) {
                *error = QStringLiteral("the relay still holds the closed connection");
                return false;
            }
            *setUp = m_relay->exchanges() - first;
            if (!m_logon->open(error))
                return false;
            m_tabela = std::make_unique<TTabela>(*m_logon);
            // The handler is registered before the main window is created, so the login window
            // that the start-up shows modally is filled in and confirmed without an operator.
            whenModal<TFormProtecao>([](TFormProtecao *login) {
                login->EditNome->setText(AppSettings::initialAccountName());
                login->EditSenha->setText(AppSettings::initialAccountPassword());
                login->BtnConfitma->click();
            });
            const std::unique_ptr<TForm1> shell = TForm1::create(error);
            // create can fail without writing an error, so a message is supplied for the test's
            // failure text.
            if (!shell && error->isEmpty())
                *error = QStringLiteral("no main window");
            return shell != nullptr;
        }
        case Op::SaleTyped: {
            // The sale screen as it stands open at the counter.
            quint64 first = m_relay->exchanges();
            // Building the form and waiting for it to become the active window reproduce the
            // screen already open at the counter. Their round trips go into setUp.
            auto form = std::make_unique<TFormFatura>(*m_tabela);
            form->show();
            form->activateWindow();
            if (!QTest::qWaitFor([&form] { return QApplication::activeWindow() == form.get(); })) {
                *error = QStringLiteral("the sale screen did not become active");
                return false;
            }
            *setUp = m_relay->exchanges() - first;
            // The operator types 11 and the lookup finds the product seeded with code 000011.
            typeInto(form->EditCodigo, QStringLiteral("11"));
            enter(form->EditCodigo);
            typeInto(form->EditQuant, QStringLiteral("1"));
            enter(form->EditQuant);
            bool booked = false;
            // The handler is in place before the F5 press below, so it runs when the closing
            // window shows modally during that key press.
            onModal<TFormFecVen>([&booked](TFormFecVen *f) {
                const ScreenChecks::OnScreen shown(f);
                // Cash, no discount, 10,00 given.
                f->ComboBox1->setFocus();
                enter(f->ComboBox1);
                enter(f->EditPercent);
                typeInto(f->EditDesconto, QStringLiteral("0"));
                enter(f->EditDesconto);
                typeInto(f->EditEntregue, QStringLiteral("10"));
                enter(f->EditEntregue);
                f->BtnConfirmar->click();
                booked = f->end() == SaleCloser::End::Booked;
                // Rejecting closes the window when the sale did not book, so the F5 key press
                // returns instead of waiting on a modal window.
                if (!booked)
                    f->reject();
            });
            QTest::keyClick(form->windowHandle(), Qt::Key_F5);
            // Leaving the screen is not the sale's.
            first = m_relay->exchanges();
            // Destroying the form may itself talk to the server. Those exchanges are added to
            // setUp, not charged to the sale.
            form.reset();
            *setUp += m_relay->exchanges() - first;
            if (!booked)
                *error = QStringLiteral("the typed sale was not booked");
            return booked;
        }
        // These cases measure only the booking itself, with no screen. Their preparation is zero.
        case Op::Sale1: return sell(1, 0, SaleKind::Cash, 0, error);
        case Op::Sale3: return sell(3, 0, SaleKind::Cash, 0, error);
        case Op::SaleDiscount: return sell(1, 50, SaleKind::Cash, 0, error);
        case Op::SaleOnAccount: return sell(1, 0, SaleKind::OnAccount, 7, error);
        case Op::StockEntry: {
            StockMovement m;
            m.code = QStringLiteral("P2");
            m.kind = StockMovement::Kind::Entry;
            // The movement adds 12000 thousandths of stock to P2, and updateCost asks the booking
            // to take the value as the product's new cost.
            m.quantityMilli = 12000;
            m.date = Day;
            m.history = QStringLiteral("NOTA 77");
            m.valueCents = 260;
            m.updateCost = true;
            const StockMovement::Result r = m.book(db());
            *error = r.error;
            return r.ok;
        }
        case Op::TitleRegistered: {
            PayablesDesk desk(db());
            // The number changes per run, T0 then T1, so the second run does not meet the title
            // the first one wrote. The load that checks this is part of the counted cost.
            const QString number = QStringLiteral("T%1").arg(run);
            if (desk.load(number).found != PayablesDesk::Found::NotFound) {
                *error = QStringLiteral("title %1 already there").arg(number);
                return false;
            }
            desk.startRegistering();
            const PayablesDesk::Outcome o = desk.confirm(title(number));
            *error = o.message;
            return o.written();
        }
        case Op::TitleSettled: {
            const QString number = QStringLiteral("S%1").arg(run);
            const quint64 first = m_relay->exchanges();
            {
                PayablesDesk desk(db());
                desk.load(number);
                desk.startRegistering();
                const PayablesDesk::Outcome o = desk.confirm(title(number));
                if (!o.written()) {
                    *error = QStringLiteral("title not registered: ") + o.message;
                    return false;
                }
            }
            *setUp = m_relay->exchanges() - first;
            PayablesDesk desk(db());
            if (desk.load(number).found != PayablesDesk::Found::Loaded) {
                *error = QStringLiteral("title %1 not found").arg(number);
                return false;
            }
            // The loaded title becomes the entry. Only the settlement date is added, 03/06/24 for
            // this test's day.
            TitleEntry e = PayablesDesk::entryOf(*desk.loaded());
            desk.startSettling();
            e.settlement = Day.toString(QStringLiteral("dd/MM/yy"));
            const PayablesDesk::Outcome o = desk.confirm(e);
            *error = o.message;
            return o.written();
        }
        case Op::DeskClosed: {
            // The desk's state as the closing screen read it when it showed.
            const quint64 first = m_relay->exchanges();
            CashDesk desk(db());
            // Reading the desk's state stands for what the closing screen had already loaded, so
            // it is setUp. The number is taken before close, which may change the state.
            if (!desk.refresh(error))
                return false;
            *setUp = m_relay->exchanges() - first;
            const int number = desk.state().open;
            const CashDesk::Result closed = desk.close();
            if (closed.outcome != CashDesk::Outcome::Done) {
                *error = QStringLiteral("desk not closed: ") + closed.error;
                return false;
            }
            CashClosing report;
            // The closing report for the desk just closed is part of the counted cost.
            return LoadCashClosing(db(), number, false, &report, error);
        }
        }
        return false;
    }

    // The title is due 30 days after issue, 03/07/24. The settlement field holds the date mask
    // with no digits.
    static TitleEntry title(const QString &number)
    {
        TitleEntry e;
        e.number = number;
        e.supplier = QStringLiteral("5");
        e.supplierName = QStringLiteral("DISTRIBUIDORA SOL");
        e.issue = Day.toString(QStringLiteral("dd/MM/yy"));
        e.due = Day.addDays(30).toString(QStringLiteral("dd/MM/yy"));
        e.settlement = QStringLiteral("  /  /  ");
        e.kind = QStringLiteral("001");
        e.value = QStringLiteral("150,00");
        return e;
    }

    std::unique_ptr<TcpRelay> m_relay;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TLOGON> m_logon;
    std::unique_ptr<TTabela> m_tabela;
    QString m_serverPath;
    // The count of stores copied so far, which names each row's file.
    int m_stores = 0;
    // The desk that sales book to, set by each openDesk.
    int m_cash = 0;
};

QTEST_MAIN(RoundTripsTest)
#include "tst_roundtrips_server.moc"
