#pragma once
#include <QDialog>

class QPushButton;

// Shown when the server cannot be reached: "Abortar" ends the program,
// "Conectar" opens the local database file instead (exec() gives Accepted).
// reason says why the server failed, in the operator's words.
class TFormErro : public QDialog
{
    Q_OBJECT
public:
    explicit TFormErro(const QString &serverAddress, const QString &reason = QString(), QWidget *parent = nullptr);
    QPushButton *BtnAbortar = nullptr;
    QPushButton *BtnConectar = nullptr;
};
