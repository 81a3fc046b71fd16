/*
 * Drives the cash desk's open, close and reopen steps, and the screen built on them, against a
 * test database. After each case it checks CONTCAIXA, which holds the open number in CAIXA (0 when
 * closed) and the last number issued in NUMEDADOR, and the CONTDATA opening rows. Table-driven
 * cases run CashDesk directly through a small step parser. Other cases put a second counter on its
 * own connection: in the same thread it leaves this desk stale, and in a thread its uncommitted
 * opening makes this counter wait. The screen tests call TFormAbrFec's click handlers, keys and
 * letter shortcuts, then read its labels and the messages the fixture collects.
 */
#include "../app/AccountsFixture.h"
#include "base/Clock.h"
#include "cash/CashDesk.h"
#include "cash/UnitAbrFec.h"
#include "data/Transaction.h"
#include "widgets/Input.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <atomic>

namespace {

using Outcome = CashDesk::Outcome;

// One step on the desk: "open DATE VALUE", "close" or "reopen N".
CashDesk::Result step(CashDesk &desk, const QString &what)
{
    // Words are split on single spaces; open takes a dd/MM/yyyy date and an amount in cents, so
    // "open 14/03/2024 5000" books an opening of 50.
    const QStringList w = what.split(QLatin1Char(' '));
    if (w.at(0) == QLatin1String("open"))
        return desk.open(QDate::fromString(w.at(1), QStringLiteral("dd/MM/yyyy")), w.at(2).toLongLong());
    if (w.at(0) == QLatin1String("close"))
        return desk.close();
    // Anything that is neither open nor close is taken as a reopen of the number in the second
    // word.
    return desk.reopen(w.at(1).toInt());
}

// Sends one character as a key click, so the box's own key handling sees it as typed.
void typeKey(QWidget *w, char c) { QTest::keyClick(w, c); }

}

class TestUnitAbrFec : public QObject
{
    Q_OBJECT
    AccountsFixture db;

    // Read as CAIXA|NUMEDADOR: the number open now, 0 when closed, and the last number issued.
    QStringList cashRow() { return db.rows(QStringLiteral("SELECT CAIXA, NUMEDADOR FROM CONTCAIXA ORDER BY ID")); }
    // One CONTDATA row per opening; an empty NUMERADOR reads as "-".
    QStringList openings() { return db.rows(QStringLiteral("SELECT CAIXA, DATA, ABERTURA, NUMERADOR FROM CONTDATA ORDER BY ID")); }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        // Every screen's date defaults from this moment, hence 14/03/24 in the boxes and the rows.
        Clock::setFixed(QDateTime(QDate(2024, 3, 14), QTime(9, 0)));
    }
    void cleanup()
    {
        Clock::setFixed(QDateTime());
        db.tearDown();
    }

    void deskSteps_data()
    {
        QTest::addColumn<QStringList>("before"); // statements on the new database
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("outcomes"); // one per step
        QTest::addColumn<QStringList>("row");     // CONTCAIXA afterwards: CAIXA|NUMEDADOR
        QTest::addColumn<QStringList>("contdata");
        const QList<int> done{int(Outcome::Done)};
        // An empty desk opens number 1: CAIXA and NUMEDADOR both become 1, and 5000 cents become
        // an ABERTURA of 50 on the step's date.
        QTest::newRow("first opening") << QStringList{} << QStringList{QStringLiteral("open 14/03/2024 5000")} << done
                                       << QStringList{QStringLiteral("1|1")} << QStringList{QStringLiteral("1|14/03/24|50|-")};
        // Three numbers issued and the desk closed, each number with its CONTDATA opening; the
        // sequence is restarted at 3 to match the three IDs written by hand.
        const QStringList three{QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 3"),
                                QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (1, 1, '2024-03-01', 0)"),
                                QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (2, 2, '2024-03-02', 0)"),
                                QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (3, 3, '2024-03-03', 0)"),
                                QStringLiteral("ALTER SEQUENCE CONTDATA RESTART WITH 3")};
        const QStringList threeRows{QStringLiteral("1|01/03/24|0|-"), QStringLiteral("2|02/03/24|0|-"), QStringLiteral("3|03/03/24|0|-")};
        // Closing 3 and opening again gives 4, one past NUMEDADOR, never the number the close just
        // freed.
        QTest::newRow("numbers are never used again")
            << QStringList{QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3, NUMEDADOR = 3")}
            << QStringList{QStringLiteral("close"), QStringLiteral("open 14/03/2024 0")} << QList<int>{int(Outcome::Done), int(Outcome::Done)}
            << QStringList{QStringLiteral("4|4")} << QStringList{QStringLiteral("4|14/03/24|0|-")};
        // After a reopened 2 is closed, the next opening still takes NUMEDADOR + 1 = 4, and 100
        // cents give an ABERTURA of 1.
        QTest::newRow("reopen 2, close, open gives 4")
            << three << QStringList{QStringLiteral("reopen 2"), QStringLiteral("close"), QStringLiteral("open 14/03/2024 100")}
            << QList<int>{int(Outcome::Done), int(Outcome::Done), int(Outcome::Done)} << QStringList{QStringLiteral("4|4")}
            << threeRows + QStringList{QStringLiteral("4|14/03/24|1|-")};
        // A reopen only sets CAIXA: NUMEDADOR stays 3 and no CONTDATA row is added.
        QTest::newRow("reopen makes the number open, no row") << three << QStringList{QStringLiteral("reopen 2")} << done
                                                              << QStringList{QStringLiteral("2|3")} << threeRows;
        // 0 is no number, so the result is Outcome::Nothing and the row is untouched.
        QTest::newRow("reopen 0 leaves it closed") << three << QStringList{QStringLiteral("reopen 0")} << QList<int>{int(Outcome::Nothing)}
                                                   << QStringList{QStringLiteral("0|3")} << threeRows;
        // 9 lies past NUMEDADOR 3, so it was never issued.
        QTest::newRow("reopen a number never issued")
            << three << QStringList{QStringLiteral("reopen 9")} << QList<int>{int(Outcome::NotIssued)} << QStringList{QStringLiteral("0|3")}
            << threeRows;
        // 2 is within NUMEDADOR, but its opening row is gone, and that also counts as never
        // issued.
        QTest::newRow("reopen a number without its opening")
            << three + QStringList{QStringLiteral("DELETE FROM CONTDATA WHERE CAIXA = 2")} << QStringList{QStringLiteral("reopen 2")}
            << QList<int>{int(Outcome::NotIssued)} << QStringList{QStringLiteral("0|3")}
            << QStringList{threeRows.at(0), threeRows.at(2)};
        // The second opening finds the desk open and adds neither a number nor a row.
        QTest::newRow("open twice") << QStringList{}
                                    << QStringList{QStringLiteral("open 14/03/2024 0"), QStringLiteral("open 14/03/2024 0")}
                                    << QList<int>{int(Outcome::Done), int(Outcome::AlreadyOpen)} << QStringList{QStringLiteral("1|1")}
                                    << QStringList{QStringLiteral("1|14/03/24|0|-")};
        // A close writes only CAIXA = 0 and no CONTDATA row; the second close finds CAIXA already
        // 0.
        QTest::newRow("close twice") << QStringList{QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 1, NUMEDADOR = 1")}
                                     << QStringList{QStringLiteral("close"), QStringLiteral("close")}
                                     << QList<int>{int(Outcome::Done), int(Outcome::AlreadyClosed)}
                                     << QStringList{QStringLiteral("0|1")} << QStringList{};
        // A reopen on an open desk is refused and leaves number 3 open.
        QTest::newRow("reopen over an open desk")
            << three + QStringList{QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 3")} << QStringList{QStringLiteral("reopen 2")}
            << QList<int>{int(Outcome::AlreadyOpen)} << QStringList{QStringLiteral("3|3")} << threeRows;
        // NULL columns count as 0, so the opening takes number 1, and 1 cent becomes 0.01.
        QTest::newRow("empty columns read as 0")
            << QStringList{QStringLiteral("UPDATE CONTCAIXA SET CAIXA = NULL, NUMEDADOR = NULL")}
            << QStringList{QStringLiteral("open 14/03/2024 1")} << done << QStringList{QStringLiteral("1|1")}
            << QStringList{QStringLiteral("1|14/03/24|0.01|-")};
    }

    // The steps share one CashDesk, so each step works from what the earlier ones changed, and
    // each must report no error and its listed outcome.
    void deskSteps()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, outcomes);
        QFETCH(QStringList, row);
        QFETCH(QStringList, contdata);
        for (const QString &sql : before)
            QVERIFY(db.exec(sql));
        CashDesk desk(db.logon->Logon());
        // The desk works from what refresh read, so it is read once before any step.
        QVERIFY(desk.refresh());
        for (int i = 0; i < steps.size(); ++i) {
            const CashDesk::Result r = step(desk, steps.at(i));
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
            QCOMPARE(int(r.outcome), outcomes.at(i));
        }
        QCOMPARE(cashRow(), row);
        QCOMPARE(openings(), contdata);
        // The desk's own open and issued numbers must equal the CAIXA|NUMEDADOR row it wrote.
        QCOMPARE(QStringLiteral("%1|%2").arg(desk.state().open).arg(desk.state().issued), row.at(0));
        // What the desk holds after its changes is the row as a fresh read finds it.
        CashDesk fresh(db.logon->Logon());
        QVERIFY(fresh.refresh());
        // All five fields are joined, so the row id and the changes count must match a fresh read
        // too, not only the two numbers.
        const auto whole = [](const CashDesk::State &s) {
            return QStringLiteral("%1|%2|%3|%4|%5").arg(s.hasRow).arg(s.id).arg(s.open).arg(s.issued).arg(s.changes);
        };
        QCOMPARE(whole(desk.state()), whole(fresh.state()));
    }

    void staleScreenWritesNothing_data()
    {
        QTest::addColumn<QString>("before");     // CONTCAIXA as both counters read it: CAIXA|NUMEDADOR
        QTest::addColumn<QStringList>("other");  // steps of the other counter, on its own connection
        QTest::addColumn<int>("outcome");        // of this counter's close
        QTest::addColumn<int>("number");         // the number it then shows open, 0 for none
        QTest::addColumn<QString>("row");        // CONTCAIXA afterwards
        // The row ends as it began, 1|1, yet the close still sees the change, so it judges by more
        // than the CAIXA and NUMEDADOR values.
        QTest::newRow("closed and reopened under the same number")
            << "1|1" << QStringList{QStringLiteral("close"), QStringLiteral("reopen 1")} << int(Outcome::ChangedElsewhere) << 1 << "1|1";
        QTest::newRow("closed and another number reopened")
            << "3|3" << QStringList{QStringLiteral("close"), QStringLiteral("reopen 2")} << int(Outcome::ChangedElsewhere) << 2 << "2|3";
        QTest::newRow("closed and a new one opened")
            << "3|3" << QStringList{QStringLiteral("close"), QStringLiteral("open 14/03/2024 0")} << int(Outcome::ChangedElsewhere) << 4
            << "4|4";
        // A desk closed elsewhere is reported as AlreadyClosed, with 0 as the number now open.
        QTest::newRow("closed there") << "3|3" << QStringList{QStringLiteral("close")} << int(Outcome::AlreadyClosed) << 0 << "0|3";
        // A desk shown closed and opened elsewhere as 4 also counts as ChangedElsewhere; the close
        // reports 4 instead of writing.
        QTest::newRow("opened there while shown closed")
            << "0|3" << QStringList{QStringLiteral("open 14/03/2024 0")} << int(Outcome::ChangedElsewhere) << 4 << "4|4";
    }

    // A screen left open on one counter while another changes the desk: its
    // close finds the desk as it now is, writes nothing, and says so. Its
    // next close is of the desk it now shows.
    void staleScreenWritesNothing()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, other);
        QFETCH(int, outcome);
        QFETCH(int, number);
        QFETCH(QString, row);
        // The two numbers of "before" are bound into CONTCAIXA; for example, "3|3" sets CAIXA 3
        // and NUMEDADOR 3.
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = ?, NUMEDADOR = ?"),
                        {before.section(QLatin1Char('|'), 0, 0).toInt(), before.section(QLatin1Char('|'), 1, 1).toInt()}));
        // Openings for numbers 1 to 3 are written so that the other counter's reopen steps find
        // their rows.
        for (int n = 1; n <= 3; ++n)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), ?, '2024-03-01', 0)"),
                            {n}));
        const QString otherName = QStringLiteral("otherCounter");
        // The guard is declared before the desk, so the named connection closes only after the
        // desk that uses it is destroyed.
        const auto closeOther = qScopeGuard([&] { TestDb::close(otherName); });
        CashDesk otherDesk(TestDb::open(db.logon->databaseName(), otherName));
        CashDesk stale(db.logon->Logon());
        // Both desks read the same row before the other changes it, which leaves the stale desk
        // holding the old state.
        QVERIFY(stale.refresh() && otherDesk.refresh());
        for (const QString &s : other)
            QCOMPARE(step(otherDesk, s).outcome, Outcome::Done);

        const CashDesk::Result closed = stale.close();
        QVERIFY2(closed.error.isEmpty(), qPrintable(closed.error));
        QCOMPARE(int(closed.outcome), outcome);
        // The result carries the number now open, and the stale desk takes that number as its own
        // state.
        QCOMPARE(closed.number, number);
        QCOMPARE(cashRow(), QStringList{row});
        QCOMPARE(stale.state().open, number);
        // When a desk is now open, a second close acts on that desk and writes CAIXA 0.
        if (number != 0) {
            QCOMPARE(stale.close().outcome, Outcome::Done);
            QCOMPARE(cashRow().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("0"));
        }
    }

    // The screen itself: "Fechar Caixa" on a desk another counter closed and
    // reopened under the same number tells so and closes nothing.
    void staleScreenTellsAndClosesNothing()
    {
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 1, NUMEDADOR = 1")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), 1, '2024-03-01', 0)")));
        // The screen reads the desk when it is built; number 1 shows padded to seven digits.
        TFormAbrFec form;
        QCOMPARE(form.LabelNumero->text(), QStringLiteral("0000001"));
        const QString otherName = QStringLiteral("otherCounter");
        const auto closeOther = qScopeGuard([&] { TestDb::close(otherName); });
        {
            // The other desk lives in its own block, so it is gone before the screen's close runs.
            CashDesk other(TestDb::open(db.logon->databaseName(), otherName));
            QVERIFY(other.refresh());
            QCOMPARE(other.close().outcome, Outcome::Done);
            QCOMPARE(other.reopen(1).outcome, Outcome::Done);
        }
        form.FecharClick();
        QCOMPARE(db.messages, QStringList{QStringLiteral(
                                  "|   O Caixa foi alterado em outro terminal (aberto agora: 0000001); nada foi fechado   |")});
        QCOMPARE(cashRow(), QStringList{QStringLiteral("1|1")});
        QCOMPARE(form.LabelEstado->text(), QStringLiteral("Caixa Aberto"));
        db.messages.clear();
        // The second press works from the state the first press took in, so it closes number 1.
        form.FecharClick();
        QCOMPARE(db.messages, QStringList{QStringLiteral("|             O Caixa foi Fechado             |")});
        QCOMPARE(cashRow(), QStringList{QStringLiteral("0|1")});
    }

    // Two counters confirm an opening at the same moment: the other one's
    // statement waits on this one's uncommitted opening, then finds the
    // desk open. Exactly one number is issued and one CONTDATA row written.
    void twoCountersOpenAtOnce()
    {
        // The thread opens its connections by this path, and this connection's attachment id lets
        // it watch for this counter waiting.
        const QString path = db.logon->databaseName();
        const qint64 thisCounter = TestDb::attachmentId(db.logon->Logon());
        std::atomic<int> stage = 0; // 1 opened, not committed; 2 committed; -1 failed
        QString otherError;
        CashDesk::Result otherResult;
        // otherError and otherResult are written in the thread and read here only after wait
        // returns.
        std::unique_ptr<QThread> other(QThread::create([&] {
            {
                QSqlDatabase conn = TestDb::open(path, QStringLiteral("otherCounter"));
                QSqlDatabase watch = TestDb::open(path, QStringLiteral("watch"));
                CashDesk desk(conn);
                // The opening runs inside this scope and stays uncommitted until the commit below.
                TransactionScope scope(conn);
                if (!desk.refresh(&otherError) || !scope.isActive()) {
                    stage = -1;
                } else {
                    // 1000 cents: this is the 10 in the one CONTDATA row expected at the end.
                    otherResult = desk.open(QDate(2024, 3, 14), 1000);
                    stage = 1;
                    // The commit waits until this counter is seen blocked, so this counter's open
                    // meets the uncommitted row instead of running after it.
                    const bool waited = TestDb::waitsOnAnother(watch, thisCounter);
                    // commit is evaluated first, so it is tried even when no wait was seen; the
                    // error then names the missing wait.
                    if (!scope.commit() || !waited) {
                        otherError = waited ? scope.lastError() : QStringLiteral("this counter did not wait on the other");
                        stage = -1;
                    } else {
                        stage = 2;
                    }
                }
            }
            TestDb::close(QStringLiteral("otherCounter"));
            TestDb::close(QStringLiteral("watch"));
        }));
        other->start();
        // Declared after the thread, this guard runs first at scope exit, so a failed check still
        // joins the thread before the QThread is destroyed.
        const auto joined = qScopeGuard([&] { other->wait(); });
        // Gives the thread up to 20 s to open, or to fail, before this counter starts.
        QVERIFY(QTest::qWaitFor([&] { return stage != 0; }, 20000));
        QVERIFY2(stage == 1, qPrintable(otherError));

        CashDesk desk(db.logon->Logon());
        QVERIFY(desk.refresh());
        QCOMPARE(desk.state().open, 0); // the other's opening is not committed yet
        // This open waits on the other's uncommitted opening and, once that commits, finds the
        // desk open as number 1; its 2000 cents are written nowhere.
        const CashDesk::Result mine = desk.open(QDate(2024, 3, 14), 2000);
        other->wait();
        QVERIFY2(stage == 2, qPrintable(otherError));
        QCOMPARE(otherResult.outcome, Outcome::Done);
        QCOMPARE(otherResult.number, 1);
        QCOMPARE(mine.outcome, Outcome::AlreadyOpen);
        QCOMPARE(mine.number, 1);
        QCOMPARE(cashRow(), QStringList{QStringLiteral("1|1")});
        QCOMPARE(openings(), QStringList{QStringLiteral("1|14/03/24|10|-")});
    }

    // The screen: its status box, an opening through the box, the messages.
    void screenOpensClosesAndReopens()
    {
        {
            TFormAbrFec form;
            QCOMPARE(form.windowTitle(), QStringLiteral("Abertura e Fechamento de Caixa"));
            QCOMPARE(form.LabelEstado->text(), QStringLiteral("Caixa Fechado"));
            QCOMPARE(form.LabelNumero->text(), QString());
            // On a closed desk the date and amount boxes stay disabled until Abrir is pressed.
            QVERIFY(!form.EditData->isEnabled() && !form.EditValor->isEnabled());
            form.AbrirClick();
            QVERIFY(form.EditData->isEnabled() && form.EditValor->isEnabled() && form.BtnConfirme->isEnabled());
            QCOMPARE(form.EditData->text(), QStringLiteral("14/03/24"));
            QCOMPARE(form.EditValor->text(), QStringLiteral("0"));
            // The amount is typed with the comma: 50,00 becomes an ABERTURA of 50.
            form.EditValor->setText(QStringLiteral("50,00"));
            form.ConfirmeClick();
            QCOMPARE(db.messages, QStringList{QStringLiteral("|             Foi Aberto Novo Caixa             |")});
            QCOMPARE(form.result(), int(QDialog::Accepted));
        }
        QCOMPARE(openings(), QStringList{QStringLiteral("1|14/03/24|50|-")});

        db.messages.clear();
        {
            TFormAbrFec form;
            QCOMPARE(form.LabelEstado->text(), QStringLiteral("Caixa Aberto"));
            QCOMPARE(form.LabelNumero->text(), QStringLiteral("0000001"));
            form.FecharClick();
            QCOMPARE(form.LabelEstado->text(), QStringLiteral("Caixa Fechado"));
            QCOMPARE(form.LabelNumero->text(), QString());
            // A second close on a closed desk only tells so, giving the second of the three
            // messages.
            form.FecharClick();
            form.ReabrirClick();
            QVERIFY(form.EditReabrir->isEnabled());
            form.EditReabrir->setText(QStringLiteral("1"));
            form.BtnConfirmar->setEnabled(true);
            // The reopen of 1 shows no message and disables its box again.
            form.ConfirmarClick();
            QVERIFY(!form.EditReabrir->isEnabled());
            QCOMPARE(form.LabelNumero->text(), QStringLiteral("0000001"));
            // Opening over the reopened desk is refused; this gives the last message, and 1|1
            // stays.
            form.AbrirClick();
            form.ConfirmeClick();
        }
        QCOMPARE(db.messages, (QStringList{QStringLiteral("|             O Caixa foi Fechado             |"),
                                           QStringLiteral("|         Caixa ja Fechado...          |"),
                                           QStringLiteral("|         Caixa ja aberto...          |")}));
        QCOMPARE(cashRow(), QStringList{QStringLiteral("1|1")});
    }

    void screenRefusals_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::newRow("31/02/24") << QStringLiteral("31/02/24") << QStringLiteral("10");
        QTest::newRow("blank date") << QStringLiteral("  /  /  ") << QStringLiteral("10");
        QTest::newRow("12a") << QStringLiteral("14/03/24") << QStringLiteral("12a");
        QTest::newRow("negative") << QStringLiteral("14/03/24") << QStringLiteral("-5");
    }

    // Each of these inputs gives the one message, leaves the boxes open for mending and writes
    // nothing, so the new database's 0|0 stays.
    void screenRefusals()
    {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        TFormAbrFec form;
        form.AbrirClick();
        form.EditData->setText(date);
        form.EditValor->setText(amount);
        form.ConfirmeClick();
        QCOMPARE(db.messages, QStringList{QStringLiteral("|        Preencha os Campos Data e Valor       |")});
        QVERIFY(form.EditData->isEnabled());
        QCOMPARE(cashRow(), QStringList{QStringLiteral("0|0")});
        QCOMPARE(openings(), QStringList{});
    }

    // The amount box mends itself as typed: after "12a" the next key tells
    // the text that is no number, leaves 12 and is itself dropped; "." is the comma.
    void amountTyping()
    {
        TFormAbrFec form;
        form.show();
        // The screen is shown and made active so that focus and key events reach its boxes.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.AbrirClick();
        form.EditValor->setFocus();
        QCoreApplication::processEvents();
        // The offscreen platform may not activate the window, so the selection is required only
        // when it is active; selectAll then makes typing replace the "0".
        QVERIFY(form.EditValor->hasSelectedText() || !form.isActiveWindow()); // the "0" is replaced by typing
        form.EditValor->selectAll();
        for (char c : {'1', '2', 'a'})
            typeKey(form.EditValor, c);
        QCOMPARE(form.EditValor->text(), QStringLiteral("12a"));
        QVERIFY(db.messages.isEmpty());
        // Bad text is told only on the next key: '5' reports "12a", strips the text back to 12 and
        // is not inserted.
        typeKey(form.EditValor, '5');
        QCOMPARE(db.messages, QStringList{QStringLiteral("|    erro no preencimento    -> 12a  |")});
        QCOMPARE(form.EditValor->text(), QStringLiteral("12"));
        // '.' is taken as the decimal comma, giving 12,5.
        for (char c : {'.', '5'})
            typeKey(form.EditValor, c);
        QCOMPARE(form.EditValor->text(), QStringLiteral("12,5"));
        form.EditValor->clear();
        // Typed into an emptied box, 7 comes out as "07".
        typeKey(form.EditValor, '7');
        QCOMPARE(form.EditValor->text(), QStringLiteral("07"));
    }

    // The reopening runs when the box is left within the screen (Enter
    // here), never when a message box or another window takes the focus.
    void reopenRunsOnLeavingTheBoxOnly()
    {
        // The desk is closed with 2 issued and 2's opening in place, so a reopen of 2 can succeed.
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 2")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), 2, '2024-03-02', 0)")));
        TFormAbrFec form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.ReabrirClick();
        // QTRY is used because focus arrives through events after the click.
        QTRY_VERIFY(form.EditReabrir->hasFocus());
        QVERIFY(form.BtnConfirmar->isEnabled());
        form.EditReabrir->setText(QStringLiteral("2"));

        // Another window taking activation moves focus out of the box, and that must not count as
        // leaving it.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(cashRow(), QStringList{QStringLiteral("0|2")});
        elsewhere.close();
        // Coming back to the screen does not reopen either.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_VERIFY(form.EditReabrir->hasFocus());
        QCOMPARE(cashRow(), QStringList{QStringLiteral("0|2")});

        // Enter leaves the box within the screen and runs the reopen: the row becomes 2|2, the box
        // is disabled and focus moves to Confirmar.
        QTest::keyClick(form.EditReabrir, Qt::Key_Return);
        QCOMPARE(cashRow(), QStringList{QStringLiteral("2|2")});
        QVERIFY(!form.EditReabrir->isEnabled());
        QVERIFY(form.BtnConfirmar->hasFocus());
        QCOMPARE(form.LabelNumero->text(), QStringLiteral("0000002"));
        QVERIFY(db.messages.isEmpty());
    }

    // The screen is worked by its underlined letters.
    void lettersPressTheButtons()
    {
        // The desk is open as 2 and only 1 has an opening row, so Alt+F has something to close and
        // a reopen of 1 is allowed.
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 2, NUMEDADOR = 2")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), 1, '2024-03-01', 0)")));
        TFormAbrFec form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Alt+F closes the desk and gives the one message.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(cashRow(), QStringList{QStringLiteral("0|2")});
        // Alt+C puts the focus in the reopen box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(form.EditReabrir->hasFocus());
        QTest::keyClick(form.EditReabrir, Qt::Key_1);
        // Enter runs the reopen: CAIXA becomes 1 while NUMEDADOR stays 2, and no message is added.
        QTest::keyClick(form.EditReabrir, Qt::Key_Return);
        QCOMPARE(cashRow(), QStringList{QStringLiteral("1|2")});
        QCOMPARE(db.messages, QStringList{QStringLiteral("|             O Caixa foi Fechado             |")});
    }

    void reopenNeverIssuedIsRefused()
    {
        // Three numbers are issued but none has a CONTDATA row, and 9 lies beyond 3 in any case.
        QVERIFY(db.exec(QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = 3")));
        TFormAbrFec form;
        form.ReabrirClick();
        form.EditReabrir->setText(QStringLiteral("9"));
        // Confirmar runs the reopen on the box's number directly; the refusal names the number,
        // and both the row and the label stay closed.
        form.ConfirmarClick();
        QCOMPARE(db.messages, QStringList{QStringLiteral("|   Caixa 9 nunca foi aberto; nada foi reaberto   |")});
        QCOMPARE(cashRow(), QStringList{QStringLiteral("0|3")});
        QCOMPARE(form.LabelEstado->text(), QStringLiteral("Caixa Fechado"));
    }
};

// QTEST_MAIN builds the application object the screens need and runs each private slot with init
// and cleanup around it.
QTEST_MAIN(TestUnitAbrFec)
#include "tst_UnitAbrFec.moc"
