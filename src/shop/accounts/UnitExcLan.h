#pragma once
#include <QDialog>

class AccountDesk;
class QLineEdit;
class QPushButton;

// ".: Excluir lançamento :.": deletes one entry of the current account by
// its number, opened by the account screen once a supervisor confirmed.
// "Confirmar" deletes and closes; an entry number no entry of the customer
// shown carries deletes nothing and tells nothing.
class TFormExcLan : public QDialog
{
    Q_OBJECT
public:
    explicit TFormExcLan(AccountDesk &desk, QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr;        // "Lançamento", starts "0"
    QPushButton *BitBtn1 = nullptr;    // "Confirmar"
    QPushButton *BitBtn2 = nullptr;    // "Retornar"

    void BitBtn1Click();

private:
    AccountDesk &m_desk;
};
