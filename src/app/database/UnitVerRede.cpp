/*
 * Decides at start-up whether the program works against a server or a local database file, from
 * the first line of SetupRede.Ini in the data folder, and builds the database name to attach from
 * that choice. The start-up dialog makes the decision in its constructor, stores it in the global
 * ServerAddress and then accepts itself from a single-shot timer.
 */
#include "database/UnitVerRede.h"

#include "files/DataFolder.h"
#include "files/LineFile.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

QString ServerAddress;

QString setupRedeFile() { return DataFolder::file(QStringLiteral("SetupRede.Ini")); }

QString decideServerAddress(const QString &setupFile)
{
    QString address;
    if (LineFile::exists(setupFile)) {
        const QString first = LineFile::read(setupFile, 0);
        if (!first.trimmed().isEmpty())
            address = first;
    }
    // The length test uses the trimmed line, but the line is returned as stored, so surrounding
    // spaces stay in the address; "srv" (3 characters) falls back to local, while "server01" (8)
    // is kept.
    if (address.trimmed().size() < 6)
        address.clear();
    return address;
}

QString databaseNameFor(const QString &serverAddress, const QString &localPath, const QString &serverPath)
{
    if (serverAddress.trimmed().isEmpty())
        return localPath;
    return serverAddress + QLatin1Char(':') + serverPath;
}

TFormVerRede::TFormVerRede(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("FormVerRede"));
    setWindowState(Qt::WindowMinimized);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Ziraroda Dravune"), this));
    ServerAddress = decideServerAddress(setupRedeFile());
    auto *timer = new QTimer(this);
    // The timer fires only once the dialog's event loop runs, so exec() returns Accepted almost as
    // soon as it starts.
    timer->setInterval(1);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &QDialog::accept);
    timer->start();
}
