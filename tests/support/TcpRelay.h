#pragma once
// A relay on 127.0.0.1 between the program and a test server, which passes
// everything on until it is told to cut a connection at the moment a commit
// goes through it: the one moment when the program cannot know whether the
// server wrote what it sent. It also counts the round trips that go through. It runs on a thread of its own, since the
// program's calls to the database block the thread that makes them.
#include <QMetaObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

class TcpRelay
{
public:
    enum class Cut {
        AfterAnswer,  // the commit reaches the server; its answer is dropped, and the connection with it
        BeforeServer, // the commit never reaches the server; the connection is dropped with it
    };

    explicit TcpRelay(int targetPort);
    ~TcpRelay();
    TcpRelay(const TcpRelay &) = delete;
    TcpRelay &operator=(const TcpRelay &) = delete;

    bool start(QString *error = nullptr); // listens on a free port of its own
    int port() const { return m_port; }
    QString address() const; // "127.0.0.1/port", as a database name takes it

    // The next commit on the program's connection of that name is cut as
    // how says (once). The relay takes the next bytes the program sends
    // after the commit begins for the commit.
    void cutAtNextCommit(const QString &connectionName, Cut how);
    // How many cuts took place.
    int cuts() const { return m_cuts; }
    // Round trips so far: each time the program speaks after the server
    // answered (or first on a connection) is one request and its answer,
    // however many packets either side's part took.
    quint64 exchanges() const { return m_exchanges; }
    // Connections the relay holds now. A program's last words on a closing
    // connection need no answer, so it may still be sending them when its
    // close returns: they are counted once the connection is gone here.
    int connections() const { return m_connections; }

private:
    void run();

    int m_target;
    int m_port = 0;
    int m_listen = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_armed{0}; // 0, or 1 + Cut
    std::atomic<int> m_cuts{0};
    std::atomic<quint64> m_exchanges{0};
    std::atomic<int> m_connections{0};
    QMetaObject::Connection m_hook;
    std::thread m_thread;
};
