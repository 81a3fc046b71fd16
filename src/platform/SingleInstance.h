#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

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

signals:
    void activationRequested();

private:
    QString name;
    std::unique_ptr<QLockFile> lock;
    QLocalServer *server = nullptr;
};
