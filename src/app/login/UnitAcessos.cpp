/*
 * Asks for a supervisor's name and password before a restricted operation and reports the outcome
 * through the shared SupervisorOk flag, "S" or "N". confirmSupervisor resets the flag, runs
 * TFormAcessos modally and reads the flag once the dialog is gone. The dialog opens the user
 * dataset only if it was closed, and closes it again only in that case, tracked by openedHere.
 * OkClick rereads the users and checks the pair, offering a reconnect while the read fails. It
 * then accepts, rejects, or keeps the dialog open for another try.
 */
#include "login/UnitAcessos.h"

#include "data/ConnectionLoss.h"
#include "data/Dataset.h"
#include "data/Firebird.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "login/Passwords.h"
#include "shell/SharedState.h"
#include "login/UnSenha.h"
#include "database/UnitTabela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool confirmSupervisor(QWidget *parent)
{
    // Reset first, so that Cancela, closing the window, or any outcome other than Supervisor
    // leaves "N".
    SupervisorOk = QStringLiteral("N");
    {
        // The inner block destroys the dialog, closing the user dataset if the dialog opened it,
        // before the flag is read.
        TFormAcessos dialog(parent);
        dialog.exec();
    }
    return SupervisorOk == QLatin1String("S");
}

TFormAcessos::TFormAcessos(QWidget *parent)
    : QDialog(parent)
    , users(Tabela() ? Tabela()->Tabsenha : nullptr)
{
    setWindowTitle(QStringLiteral("Operação Restrita"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Essa operação precisa de senha master"), this));
    layout->addLayout(accountBoxes(this, QStringLiteral("Nome:"), &EditNome, QStringLiteral("Senha:"), &EditSenha));
    auto *buttons = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    BtnOk->setAutoDefault(false);
    BtnCancela->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancela);
    layout->addLayout(buttons);

    // The dataset is opened only when closed, and openedHere is true only if that open succeeded,
    // so a dataset already open for other screens stays open afterwards.
    if (users && !users->active())
        openedHere = users->open();
    Input::enterChain({EditNome, EditSenha, BtnOk});
    connect(BtnOk, &QPushButton::clicked, this, &TFormAcessos::OkClick);
    connect(BtnCancela, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires on accept and reject alike, so the dataset is released as soon as the dialog
    // ends, not only when the object is destroyed.
    connect(this, &QDialog::finished, this, &TFormAcessos::closeUsers);
    EditNome->setFocus();
}

// Covers a dialog destroyed without finishing; closeUsers clears openedHere, so a second call
// closes nothing.
TFormAcessos::~TFormAcessos() { closeUsers(); }

void TFormAcessos::closeUsers()
{
    if (users && openedHere)
        users->close();
    openedHere = false;
}

void TFormAcessos::OkClick()
{
    // Cleared at each click, so only a Supervisor result of this click leaves "S".
    SupervisorOk = QStringLiteral("N");
    if (!users) {
        Messages::error(QStringLiteral("Tabela de usuários indisponível."));
        return;
    }
    QString error;
    Passwords::SupervisorCheck check;
    // Repeats while the read fails and the operator accepts a reconnect; any readable result, or a
    // declined reconnect, ends the loop.
    for (;;) {
        check = Passwords::SupervisorCheck::Unreadable;
        error.clear();
        // Connecting again closes the user table with the others: it is opened again here.
        if (!users->active())
            openedHere = true;
        // The check runs only on a fresh read; otherwise the dataset's own error becomes the
        // reason shown or tested below.
        if (readAfresh(*users))
            check = Passwords::checkSupervisor(*users, EditNome->text(), EditSenha->text(), &error);
        else
            error = users->lastError();
        if (check != Passwords::SupervisorCheck::Unreadable || !ConnectionLoss::offerReconnect(windowTitle(), error))
            break;
    }
    if (check == Passwords::SupervisorCheck::Unreadable) {
        // A lost connection was already handled by the reconnect offer, so only other read
        // failures are shown.
        if (!Firebird::isConnectionLost(error))
            Messages::error(error);
        return;
    }
    if (check == Passwords::SupervisorCheck::Supervisor) {
        SupervisorOk = QStringLiteral("S");
        accept();
        return;
    }
    Messages::show(QStringLiteral("Usuário ou Senha -> Está Incorreta"), QString(), Messages::Icon::Warning);
    // An account without supervisor rights closes the dialog refused; any other wrong result keeps
    // it open through askAgain for another try.
    if (check == Passwords::SupervisorCheck::NotSupervisor) {
        reject();
        return;
    }
    askAgain(EditNome, EditSenha);
}
