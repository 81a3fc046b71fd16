/*
 * Keeps one copy of the program per key by pairing a lock file in the temporary directory with a
 * local socket server that both take their name from the key. The copy that takes the lock in
 * acquire() listens and emits activationRequested() for each connection; a copy that misses it
 * connects, writes a short message and reports false.
 */
#include "base/SingleInstance.h"

#include <QCryptographicHash>
#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
{
    // Hashing turns any key text into a short hex name that works as both a file name and a socket
    // name; only the first 16 hex digits are kept.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    name = QStringLiteral("dravune-%1").arg(QString::fromLatin1(hash));
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    lock = std::make_unique<QLockFile>(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".lock"));
    // A copy that died leaves its lock behind; QLockFile sees that its
    // process is gone and takes the lock over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        // Holding the lock shows no other copy is listening, so a socket left by a copy that died
        // can be removed before listening on the same name.
        QLocalServer::removeServer(name);
        server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server, &QLocalServer::newConnection, this, [this] {
            // Several connections may queue before this runs, and each one counts as a request;
            // what the other copy writes is never read.
            while (QLocalSocket *s = server->nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                emit activationRequested();
            }
        });
        server->listen(name);
        return true;
    }
    // Losing copies hold nothing. They wait up to a second to connect and a second to send, and
    // return false even when no connection was made.
    lock.reset();
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(1000)) {
        socket.write("raise\n");
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
    }
    return false;
}

QWidget *SingleInstance::frontWindow()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Deactivated or minimised: the last window shown that is still up.
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The list is walked from its end. Tooltips and popups are skipped because the operator does
    // not work in them.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        if ((*it)->isVisible() && (*it)->windowType() != Qt::ToolTip && (*it)->windowType() != Qt::Popup)
            return *it;
    return nullptr;
}

void SingleInstance::bringToFront()
{
    QWidget *w = frontWindow();
    if (!w)
        return;
    // A modal window stands over its parent: the parent comes up with it.
    for (QWidget *p = w; p; p = p->parentWidget() ? p->parentWidget()->window() : nullptr)
        if (p->windowState() & Qt::WindowMinimized)
            p->setWindowState(p->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}
