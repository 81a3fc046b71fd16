#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class QLineEdit;
class QPushButton;
class QTableView;

// "Confirmar" without the window: a new row always takes the hashed form of
// the typed password (an empty box gives the empty password); an existing
// row takes it only when a password was typed, else keeps SENHA. The row is
// posted, then the user dataset is closed and reopened so it shows what the
// database holds. A refused post is undone and its reason left in error. A
// row without a name is refused and left as typed.
bool confirmAccount(Dataset &users, const QString &typedPassword, QString *error);

// The user maintenance screen over the data module's Tabsenha. The stored
// password is never shown; the box only takes a new one.
class TFormManSen : public QDialog
{
    Q_OBJECT
public:
    explicit TFormManSen(QWidget *parent = nullptr);
    ~TFormManSen() override;

    QTableView *Grid = nullptr;
    QLineEdit *EditNome = nullptr;
    QLineEdit *EditSenha = nullptr;
    QLineEdit *EditMaster = nullptr;
    QPushButton *BtnNovo = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnExcluir = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void NovoClick();
    void ConfirmarClick();
    void ExcluirClick();

private:
    void closeUsers();
    Dataset *users = nullptr;
    bool openedHere = false;
};
