#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class Dataset;
class QFormLayout;
class QLineEdit;
class QPushButton;

// Failed presses of "Confitma" in this run of the program.
extern int LoginFailures;
// Failed presses the run tolerates; the next one ends the program.
constexpr int LoginAttempts = 3;

enum class LoginOutcome {
    LoggedIn,   // LoginOk "S"; LoginUser and LoginMaster from the last matching row
    Refused,    // no row matched; one more failure counted
    Exhausted,  // refused, and the failures are now past LoginAttempts
    Unreadable, // the user table could not be read: nothing counted
};

// "Confitma" without the window: loads the company fields from the company
// dataset (opened, read and closed), then walks the user dataset, read
// afresh, setting LoginOk, LoginUser and LoginMaster. On Unreadable, error
// holds the database's message.
LoginOutcome confirmLogin(Dataset &users, Dataset &company, const QString &typedName,
                          const QString &typedPassword, QString *error);

// Opens the dataset, or reads it again when it is open, so that accounts
// changed at another counter count at once; false leaves the reason in its
// lastError().
bool readAfresh(Dataset &accounts);

// The name and password boxes of the login and of the supervisor
// confirmation: letters turn to capitals, the password shows "*".
QFormLayout *accountBoxes(QWidget *parent, const QString &nameCaption, QLineEdit **name,
                          const QString &passwordCaption, QLineEdit **password);
// After a refused name or password: the password box is emptied and the
// name box takes the focus with its text selected, so what is typed next
// replaces what was typed before instead of running on ("DRAVUNEX").
void askAgain(QLineEdit *name, QLineEdit *password);

// Whether the first-access help is offered: only while the first row of the
// user table is still the delivered initial account.
bool offerFirstAccessHelp(Dataset &users);

// The login window, with its own datasets on DRAVUNE and EMPRESA over the
// program's connection. exec() returns Accepted after a matching login;
// "Sair" and the fourth failure end the program through ProgramExit.
class TFormProtecao : public QDialog
{
    Q_OBJECT
public:
    explicit TFormProtecao(QWidget *parent = nullptr);
    ~TFormProtecao() override;

    QLineEdit *EditNome = nullptr;
    QLineEdit *EditSenha = nullptr;
    QPushButton *BtnSair = nullptr;
    QPushButton *BtnConfitma = nullptr;
    QPushButton *BtnAjuda = nullptr;

    void ConfitmaClick();
    void SairClick();
    void AjudaClick();
    void EditNomeEnter();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Dataset> users;
    std::unique_ptr<Dataset> company;
};
