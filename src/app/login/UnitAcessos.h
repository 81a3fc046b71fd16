#pragma once
#include <QDialog>

class Dataset;
class QLineEdit;
class QPushButton;

// The supervisor confirmation every restricted command asks for: sets
// SupervisorOk to "N", shows TFormAcessos modally and tells whether a
// supervisor's name and password were given.
bool confirmSupervisor(QWidget *parent = nullptr);

// "Operação Restrita" over the data module's Tabsenha. "&Ok" sets
// SupervisorOk; a wrong name or password keeps the dialog open, an account
// that is not a supervisor closes it refused. "Cancela" leaves SupervisorOk.
class TFormAcessos : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAcessos(QWidget *parent = nullptr);
    ~TFormAcessos() override;

    QLineEdit *EditNome = nullptr;
    QLineEdit *EditSenha = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;

    void OkClick();

private:
    void closeUsers();
    Dataset *users = nullptr;
    bool openedHere = false;
};
