#pragma once
// A Firebird server of the tests' own for the counter screens, reached
// through a relay that can cut the connection at a commit, and that a test
// may kill and bring back at the same address. Each test takes a new copy
// of the pristine database on it; the boxes are answered as the operator
// would: "Conectar novamente?" yes (after what the test does then), the
// ticket and receipt questions no, the rest yes.
#include "TcpRelay.h"
#include "TestDb.h"
#include "widgets/Messages.h"

#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

class CounterServer
{
public:
    explicit CounterServer(const QString &name) : server(name) {}

    TestDb::PrivateServer server;
    std::unique_ptr<TcpRelay> relay;
    QStringList messages;          // every box, in order
    QStringList offers;            // the offers to connect again
    std::function<void()> beforeReconnect; // run when the offer shows, before it is answered
    int declines = 0;                      // offers to answer no before the others are answered yes

    bool start()
    {
        QString output;
        if (!server.start(&output)) {
            QTest::qFail(qPrintable(output), __FILE__, __LINE__);
            return false;
        }
        relay = std::make_unique<TcpRelay>(server.address().section(QLatin1Char('/'), 1).toInt());
        QString error;
        if (!relay->start(&error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return false;
        }
        qputenv("DRAVUNE_DB_PASSWORD", server.password().toUtf8());
        return true;
    }

    // A new copy of the pristine database, named through the relay.
    QString newDatabase()
    {
        const QString path = server.copyPristine(QStringLiteral("counter%1.fdb").arg(++m_databases));
        return relay->address() + QLatin1Char(':') + path;
    }

    // The two ways a commit's answer is lost, as a _data() table: "cut"
    // (a TcpRelay::Cut) and whether the server wrote what was sent ("written").
    static void addCuts()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("written");
        QTest::newRow("the server committed it") << int(TcpRelay::Cut::AfterAnswer) << true;
        QTest::newRow("the commit never reached it") << int(TcpRelay::Cut::BeforeServer) << false;
    }

    // The boxes of the test answered and recorded (in place of a fixture's).
    void answer()
    {
        messages.clear();
        offers.clear();
        beforeReconnect = {};
        declines = 0;
        Messages::setResponder([this](const Messages::Request &r) {
            messages << r.text;
            if (!r.buttons.testFlag(QMessageBox::Yes))
                return QMessageBox::Ok;
            if (r.title == QStringLiteral("Conexão perdida")) {
                offers << r.text;
                if (declines > 0) {
                    --declines;
                    return QMessageBox::No;
                }
                if (beforeReconnect)
                    std::exchange(beforeReconnect, {})();
                // A server that never comes back is given up on, as the
                // operator would.
                return offers.size() <= 5 ? QMessageBox::Yes : QMessageBox::No;
            }
            if (r.title == QLatin1String("Imprimir") || r.title == QLatin1String("Confirme"))
                return QMessageBox::No;
            return QMessageBox::Yes;
        });
    }

    // Kills the server, and brings it back when the offer to connect again shows.
    void killUntilOffered()
    {
        server.kill();
        beforeReconnect = [this] {
            QString output;
            if (!server.restart(&output))
                qWarning("the server did not come back: %s", qPrintable(output));
        };
    }

    // Each offer to connect again names the screen and says why in Portuguese.
    void checkOffers(const QString &where) const
    {
        QVERIFY2(!offers.isEmpty(), qPrintable(told()));
        for (const QString &offer : offers)
            QVERIFY2(offer.contains(where) && offer.contains(u"servidor")
                         && !offer.contains(QLatin1String("connection"), Qt::CaseInsensitive),
                     qPrintable(offer));
    }

    // The messages that hold text, joined for a failure's report.
    QString told() const { return messages.join(QStringLiteral("\n--\n")); }
    bool toldAny(const QString &text) const
    {
        for (const QString &m : messages)
            if (m.contains(text))
                return true;
        return false;
    }

private:
    int m_databases = 0;
};
