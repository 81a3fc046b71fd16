#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// The network setup screen: writes the server address into SetupRede.Ini,
// which takes effect at the next start; confirming ends the program.
class TFormSetupRede : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSetupRede(QWidget *parent = nullptr);
    QLineEdit *EditIP = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnRetornar = nullptr;
    void ConfirmarClick();
};

// Rewrites SetupRede.Ini with the one line given, as typed.
bool saveServerAddress(const QString &typed, QString *error);
