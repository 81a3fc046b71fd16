#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QWidget;

// One running copy per key. The first copy holds a lock file for its whole
// run; a later copy finds the lock taken, asks the running copy to come to
// the front, and is told to end. Two copies started at once cannot both win.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;
    // True for the first copy; false after the running copy was told.
    bool acquire();

    // The window the operator works in now: a modal window (a connection
    // error, the login, a screen) before the windows it stands over.
    static QWidget *frontWindow();
    // Brings frontWindow() to the front, out of the task bar if minimised.
    static void bringToFront();

signals:
    void activationRequested();

private:
    QString name;
    std::unique_ptr<QLockFile> lock;
    QLocalServer *server = nullptr;
};
