#pragma once
#include <QDialog>
#include <QString>

// The server's host name or address; empty means the local database file.
// Decided once at start-up by TFormVerRede.
extern QString ServerAddress;

// The address rule of SetupRede.Ini: its first line as stored, unless that
// line, trimmed, has fewer than 6 characters (then empty: local database).
QString decideServerAddress(const QString &setupFile);

// The database name to attach: "address:serverPath" in network mode,
// otherwise the bare local path.
QString databaseNameFor(const QString &serverAddress, const QString &localPath, const QString &serverPath);

QString setupRedeFile();

// The hidden start-up window whose creation decides ServerAddress; it closes
// itself 1 ms after it is shown.
class TFormVerRede : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVerRede(QWidget *parent = nullptr);
};
