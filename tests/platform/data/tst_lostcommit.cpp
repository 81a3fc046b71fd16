// A write whose connection dropped is told as the database has it: looked
// for once the operator connected again, never told before it was.
#include "data/ConnectionLoss.h"
#include "data/LostCommit.h"
#include "widgets/Messages.h"

#include <QSet>
#include <QStringList>
#include <QTest>
#include <optional>

namespace {
// The text a write fails with when its connection drops. Rows passing it expect a question before
// any look; rows with any other error expect no question at all.
const QString Lost = QStringLiteral("Error reading data from the connection.");
}

// Each row installs a scripted responder for questions and a scripted reconnect hook in init. It
// then calls LostCommit with a look function that it also scripts, so the operator's answers,
// whether the server comes back and what each look finds are all fixed per row.
class TestLostCommit : public QObject
{
    Q_OBJECT
    QStringList asked;      // the questions shown
    QList<bool> answers;    // to them, in order; No once they run out
    // How many times the reconnect hook was called in the current row.
    int reconnects = 0;
    QList<bool> connects;   // whether each try to connect works; yes once they run out

private slots:
    // Runs before every data row, so the scripts and counters left by the previous row are cleared
    // before the hooks are set again.
    void init()
    {
        asked.clear();
        answers.clear();
        connects.clear();
        reconnects = 0;
        Messages::setResponder([this](const Messages::Request &r) {
            asked << r.text;
            // The emptiness check comes first, so takeFirst is never called on an empty list; once
            // the script runs out, every question gets No.
            return !answers.isEmpty() && answers.takeFirst() ? QMessageBox::Yes : QMessageBox::No;
        });
        ConnectionLoss::setReconnect([this](QString *error) {
            ++reconnects;
            // An empty script lets every try succeed, which is what settleAgain rows get, since
            // they never fill connects.
            const bool ok = connects.isEmpty() || connects.takeFirst();
            if (!ok)
                *error = QStringLiteral("Unable to complete network request to host \"127.0.0.1\". - Failed to establish a connection.");
            return ok;
        });
    }
    // The hooks capture this, so they are reset to empty functions after each row.
    void cleanup()
    {
        Messages::setResponder({});
        ConnectionLoss::setReconnect({});
    }

    void settle_data()
    {
        QTest::addColumn<QString>("error");      // the write's failure
        QTest::addColumn<QList<bool>>("answers"); // to "Conectar novamente?"
        QTest::addColumn<QList<bool>>("connects");
        QTest::addColumn<QStringList>("looks");   // what each look finds: "yes", "no", or an error text
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("looked");
        QTest::addColumn<QString>("told");        // part of the message
        using O = LostCommit::Outcome;
        // An error other than Lost counts as refused by the database: no question and no look, and
        // the message carries the database's own text.
        QTest::newRow("refused by the database: not looked for")
            << QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint") << QList<bool>{} << QList<bool>{} << QStringList{}
            << int(O::NotWritten) << 0 << 0 << QStringLiteral("violation of PRIMARY");
        QTest::newRow("connected again, found") << Lost << QList<bool>{true} << QList<bool>{} << QStringList{"yes"}
                                                << int(O::Written) << 1 << 1 << QStringLiteral("a gravação foi feita");
        QTest::newRow("connected again, not there") << Lost << QList<bool>{true} << QList<bool>{} << QStringList{"no"}
                                                    << int(O::NotWritten) << 1 << 1 << QStringLiteral("nada foi gravado");
        QTest::newRow("declined: never looked for") << Lost << QList<bool>{false} << QList<bool>{} << QStringList{}
                                                    << int(O::Unsettled) << 1 << 0 << QStringLiteral("Não foi possível conferir");
        // The first reconnect fails, so the operator is asked a second time; the second try works,
        // giving 2 questions, 2 reconnects and 1 look.
        QTest::newRow("server back at the second try") << Lost << QList<bool>{true, true} << QList<bool>{false, true}
                                                       << QStringList{"yes"} << int(O::Written) << 2 << 1
                                                       << QStringLiteral("a gravação foi feita");
        // The first look fails with the Lost text itself, which leads to a second question, a
        // reconnect and a second look, where the write is found.
        QTest::newRow("lost again while looking, then found")
            << Lost << QList<bool>{true, true} << QList<bool>{} << QStringList{Lost, "yes"} << int(O::Written) << 2 << 2
            << QStringLiteral("a gravação foi feita");
        // A look that fails with any other text leaves the write Unsettled, with that text passed
        // on in the message.
        QTest::newRow("the look refused") << Lost << QList<bool>{true} << QList<bool>{} << QStringList{"Table unknown"}
                                          << int(O::Unsettled) << 1 << 1 << QStringLiteral("Table unknown");
    }

    void settle()
    {
        QFETCH(QString, error);
        QFETCH(QList<bool>, answers);
        QFETCH(QList<bool>, connects);
        QFETCH(QStringList, looks);
        QFETCH(int, outcome);
        QFETCH(int, questions);
        QFETCH(int, looked);
        QFETCH(QString, told);
        this->answers = answers;
        this->connects = connects;
        int calls = 0;
        // Stays -1 if the look never runs; otherwise it holds the reconnect count at the first
        // look, which must be at least 1.
        int reconnectsWhenFirstLooked = -1;
        const LostCommit::Settled s = LostCommit::settle(QStringLiteral("Fechamento"), QStringLiteral("locação 512"), error,
                                                         [&](QString *why) -> std::optional<bool> {
                                                             if (calls++ == 0)
                                                                 reconnectsWhenFirstLooked = reconnects;
                                                             // Past the end of looks, value gives an empty
                                                             // string, which is neither yes nor no, so the look
                                                             // fails with an empty reason.
                                                             const QString look = looks.value(calls - 1);
                                                             if (look == QLatin1String("yes") || look == QLatin1String("no"))
                                                                 return look == QLatin1String("yes");
                                                             *why = look;
                                                             return std::nullopt;
                                                         });
        QCOMPARE(int(s.outcome), outcome);
        QCOMPARE(asked.size(), questions);
        QCOMPARE(calls, looked);
        QVERIFY2(s.message.contains(told), qPrintable(s.message));
        // Only Lost rows ask a question, so asked.first() exists here; the question must name the
        // operation and the message the record.
        if (error == Lost) {
            // Looked for only on a connection made again.
            if (looked > 0)
                QVERIFY(reconnectsWhenFirstLooked >= 1);
            QVERIFY2(asked.first().contains(u"Fechamento"), qPrintable(asked.first()));
            QVERIFY2(s.message.contains(u"locação 512"), qPrintable(s.message));
        }
    }

    // Looked for again before the next try, on the connection as it is: a
    // write not there lets the new one go ahead without a word.
    void settleAgain_data()
    {
        QTest::addColumn<QStringList>("looks");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("reconnected");
        using O = LostCommit::Outcome;
        QTest::newRow("not there") << QStringList{"no"} << QList<bool>{} << int(O::NotWritten) << true << 0;
        QTest::newRow("there") << QStringList{"yes"} << QList<bool>{} << int(O::Written) << false << 0;
        QTest::newRow("still lost, connected") << QStringList{Lost, "yes"} << QList<bool>{true} << int(O::Written) << false << 1;
        QTest::newRow("still lost, declined") << QStringList{Lost} << QList<bool>{false} << int(O::Unsettled) << false << 0;
    }

    // Unlike settle, the look runs before any question, so the no row ends with an empty message
    // and no reconnect.
    void settleAgain()
    {
        QFETCH(QStringList, looks);
        QFETCH(QList<bool>, answers);
        QFETCH(int, outcome);
        QFETCH(bool, silent);
        QFETCH(int, reconnected);
        this->answers = answers;
        // No connects script is set in these rows, so any reconnect that is asked for works.
        int calls = 0;
        const LostCommit::Settled s =
            LostCommit::settleAgain(QStringLiteral("Fechamento"), QStringLiteral("devolução"), [&](QString *why) -> std::optional<bool> {
                const QString look = looks.value(calls++);
                if (look == QLatin1String("yes") || look == QLatin1String("no"))
                    return look == QLatin1String("yes");
                *why = look;
                return std::nullopt;
            });
        QCOMPARE(int(s.outcome), outcome);
        QCOMPARE(s.message.isEmpty(), silent);
        // A reconnect happens only after a Lost look followed by a Yes: 1 in still lost,
        // connected, and 0 when declined.
        QCOMPARE(reconnects, reconnected);
    }

    // Draws 10000 tokens; each must be positive, and the set reaches 10000 only if no two repeat.
    void tokensDiffer()
    {
        QSet<qint64> seen;
        for (int i = 0; i < 10000; ++i) {
            const qint64 t = LostCommit::newToken();
            QVERIFY(t > 0);
            seen.insert(t);
        }
        QCOMPARE(seen.size(), 10000);
    }
};

QTEST_MAIN(TestLostCommit)
#include "tst_lostcommit.moc"
