#pragma once
// The counter processes of a several-counters soak, on the test server:
// started at once, each with a data folder of its own, and the ones asked to
// hold killed (SIGKILL) the moment they say they are holding in the middle
// of a confirmation. On the counter's side, what it needs to hold there.
#include "TestDb.h"
#include "database/UnitLogon.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <memory>

namespace SoakCounters {

// The soak's store on the test server: a pristine database copied there as
// fileName, dir made the data folder, the server's password set for this
// process (and the counters it starts), and a connection open on it; null
// with *error when it could not open. With DRAVUNE_SOAK_KEEP set the
// journals in dir stay for a look.
inline std::unique_ptr<TLOGON> openStore(QTemporaryDir &dir, const QString &fileName, QString *serverDb, QString *error)
{
    if (qEnvironmentVariableIsSet("DRAVUNE_SOAK_KEEP")) {
        dir.setAutoRemove(false);
        qInfo("journals in %s", qPrintable(dir.path()));
    }
    *serverDb = TestDb::copyPristineForServer(fileName);
    TestDb::useDataFolder(dir);
    qputenv("DRAVUNE_DB_PASSWORD", TestDb::serverPassword().toUtf8());
    auto logon = std::make_unique<TLOGON>();
    logon->setDatabaseName(TestDb::serverAddress() + QLatin1Char(':') + *serverDb);
    if (!logon->open(error))
        return nullptr;
    return logon;
}

// Runs program once per argument list, all at once; counter k (from 1) gets
// the data folder dataRoot/counterK. A counter in holds is killed once it
// prints "holding ..."; what each held counter said after "holding " is
// returned. Every other counter must end by itself with 0 within timeoutMs,
// or *problems says how it ended.
inline QStringList run(const QString &program, const QList<QStringList> &arguments, const QString &dataRoot, const QSet<int> &holds,
                       int timeoutMs, QStringList *problems)
{
    QList<QProcess *> counters;
    QStringList held;
    for (int k = 1; k <= int(arguments.size()); ++k) {
        auto *p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DRAVUNE_DB_PASSWORD"), TestDb::serverPassword());
        env.insert(QStringLiteral("DRAVUNE_DATA"), QDir(dataRoot).filePath(QStringLiteral("counter%1").arg(k)));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, arguments.at(k - 1));
        counters << p;
    }
    const bool ended = QTest::qWaitFor([&] {
        bool running = false;
        for (QProcess *p : std::as_const(counters)) {
            while (p->canReadLine()) {
                const QString line = QString::fromUtf8(p->readLine()).trimmed();
                if (line.startsWith(QLatin1String("holding "))) {
                    held << line.mid(8);
                    p->kill(); // SIGKILL: gone in the middle of its confirmation
                }
            }
            running = running || p->state() != QProcess::NotRunning;
        }
        return !running;
    }, timeoutMs);
    for (int k = 1; k <= int(counters.size()); ++k) {
        QProcess *p = counters.at(k - 1);
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
            *problems << QStringLiteral("counter %1 did not end in time").arg(k);
        } else if (!holds.contains(k) && (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)) {
            *problems << (p->exitStatus() == QProcess::NormalExit ? QStringLiteral("counter %1 ended with code %2").arg(k).arg(p->exitCode())
                                                                   : QStringLiteral("counter %1 crashed").arg(k));
        }
    }
    Q_UNUSED(ended); // a counter still running is told above
    qDeleteAll(counters);
    return held;
}

// In a counter: the rows of table that the transaction open on db wrote
// (inserted or changed); -1 with *error when the read failed.
inline int writtenHere(const QSqlDatabase &db, const QString &table, QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RDB$RECORD_VERSION = CURRENT_TRANSACTION").arg(table)) || !q.next()) {
        *error = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

// In a counter, in the middle of the confirmation: everything written,
// nothing committed; says so and waits to be killed.
[[noreturn]] inline void holdHere(const QString &what)
{
    std::printf("holding %s\n", qPrintable(what));
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

}
