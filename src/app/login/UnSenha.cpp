/*
 * Runs the login window: the operator types a name and password, confirmLogin loads the company
 * fields and reads the user table afresh, sets the global login state, and the dialog then
 * accepts, asks again, or ends the program after too many failures. An unreadable table leads to
 * the reconnect offer and is never counted as a failure. The window holds its own datasets on the
 * program's connection and closes them when it finishes. The steps are free functions, so the
 * login rules can run without the window.
 */
#include "login/UnSenha.h"

#include "shell/AppSettings.h"
#include "widgets/CaptionBar.h"
#include "data/ConnectionLoss.h"
#include "data/Dataset.h"
#include "data/Firebird.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "login/Passwords.h"
#include "base/ProgramExit.h"
#include "shell/SharedState.h"
#include "data/TableDataset.h"
#include "login/UnitAjuAcesso.h"
#include "tools/UnitEmpresa.h"
#include "database/UnitLogon.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Not reset by the window, so failures add up across every login window shown in one run.
int LoginFailures = 0;

bool readAfresh(Dataset &accounts)
{
    return accounts.active() ? accounts.refresh() : accounts.open();
}

QFormLayout *accountBoxes(QWidget *parent, const QString &nameCaption, QLineEdit **name,
                          const QString &passwordCaption, QLineEdit **password)
{
    auto *form = new QFormLayout;
    *name = new QLineEdit(parent);
    *password = new QLineEdit(parent);
    (*password)->setEchoMode(QLineEdit::Password);
    Input::upperCase(*name);
    Input::upperCase(*password);
    form->addRow(nameCaption, *name);
    form->addRow(passwordCaption, *password);
    return form;
}

void askAgain(QLineEdit *name, QLineEdit *password)
{
    password->clear();
    name->setFocus(Qt::OtherFocusReason);
    name->selectAll();
}

LoginOutcome confirmLogin(Dataset &users, Dataset &company, const QString &typedName,
                          const QString &typedPassword, QString *error)
{
    // The company row is optional to the login: a store without it still
    // logs in, with empty company fields.
    if (readAfresh(company)) {
        // Only the first company row is loaded; closing it means the next press opens it again and
        // sees current values.
        company.first();
        LoadCompanyFields(company);
        company.close();
    }
    // Cleared before any read, so every path that is not LoggedIn leaves the run logged out.
    LoginOk = QStringLiteral("N");
    if (!readAfresh(users)) {
        // Counting this as a wrong password would end the program after a
        // few presses while the database is unreachable.
        if (error)
            *error = users.lastError();
        return LoginOutcome::Unreadable;
    }
    Passwords::Account account;
    QString readError;
    const int matches = Passwords::findAccount(users, typedName, typedPassword, &account, &readError);
    if (matches < 0) {
        if (error)
            *error = readError;
        return LoginOutcome::Unreadable;
    }
    if (matches > 0) {
        LoginOk = QStringLiteral("S");
        LoginUser = account.name;
        LoginMaster = account.master;
        return LoginOutcome::LoggedIn;
    }
    ++LoginFailures;
    // With LoginAttempts 3, the first three refusals give Refused; the fourth makes LoginFailures
    // 4, which is above 3, so it gives Exhausted.
    return LoginFailures > LoginAttempts ? LoginOutcome::Exhausted : LoginOutcome::Refused;
}

bool offerFirstAccessHelp(Dataset &users)
{
    // A dataset that cannot be opened hides the help instead of reporting an error.
    if (!users.active() && !users.open())
        return false;
    users.first();
    // An empty table gives eof at once, so no help is offered.
    return !users.eof()
        && Passwords::normalized(users.text(QStringLiteral("NOME"))) == Passwords::normalized(AppSettings::initialAccountName());
}

TFormProtecao::TFormProtecao(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , users(std::make_unique<TableDataset>(QStringLiteral("LoginDravune"), QStringLiteral("DRAVUNE"),
                                           QString::fromLatin1(TLOGON::ConnectionName)))
    , company(std::make_unique<TableDataset>(QStringLiteral("LoginEmpresa"), QStringLiteral("EMPRESA"),
                                             QString::fromLatin1(TLOGON::ConnectionName)))
{
    setWindowTitle(QStringLiteral(".: Ziraroda  :."));
    // A fixed dialog without title-bar buttons, whatever the window manager.
    CaptionBar::install(this);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Ziraroda Dravune "), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 6);
    title->setFont(f);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("Versão 16-013"), this));

    layout->addLayout(accountBoxes(this, QStringLiteral("Nome"), &EditNome, QStringLiteral("Senha"), &EditSenha));

    auto *buttons = new QHBoxLayout;
    BtnAjuda = new QPushButton(this);
    BtnAjuda->setFixedWidth(24);
    BtnSair = new QPushButton(QStringLiteral("Sair"), this);
    BtnConfitma = new QPushButton(QStringLiteral("Confitma"), this);
    // No button becomes the default on Enter; Enter instead moves along the chain of name,
    // password and Confitma set up below.
    for (QPushButton *b : {BtnAjuda, BtnSair, BtnConfitma})
        b->setAutoDefault(false);
    buttons->addWidget(BtnAjuda);
    buttons->addStretch();
    buttons->addWidget(BtnSair);
    buttons->addWidget(BtnConfitma);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The result is not checked here; offerFirstAccessHelp tries the open again, and confirmLogin
    // reports a failure when Confitma is pressed.
    users->open();
    BtnAjuda->setVisible(offerFirstAccessHelp(*users));
    Input::enterChain({EditNome, EditSenha, BtnConfitma});
    // Typing a different name and pressing Enter re-checks whether the first-access help still
    // applies.
    Input::onEnter(EditNome, [this] { EditNomeEnter(); });
    connect(BtnConfitma, &QPushButton::clicked, this, &TFormProtecao::ConfitmaClick);
    connect(BtnSair, &QPushButton::clicked, this, &TFormProtecao::SairClick);
    connect(BtnAjuda, &QPushButton::clicked, this, &TFormProtecao::AjudaClick);
    // finished is emitted on accept and on reject alike, so the datasets are closed whichever way
    // the window ends.
    connect(this, &QDialog::finished, this, [this] {
        users->close();
        company->close();
    });
    EditNome->setFocus();
}

TFormProtecao::~TFormProtecao() = default;

void TFormProtecao::EditNomeEnter()
{
    BtnAjuda->setVisible(offerFirstAccessHelp(*users));
}

void TFormProtecao::ConfitmaClick()
{
    QString error;
    LoginOutcome outcome;
    // Repeats the whole confirmation while the table is unreadable and the operator accepts the
    // reconnect offer; a declined offer leaves outcome Unreadable for the switch below.
    do {
        outcome = confirmLogin(*users, *company, EditNome->text(), EditSenha->text(), &error);
    } while (outcome == LoginOutcome::Unreadable && ConnectionLoss::offerReconnect(windowTitle(), error));
    switch (outcome) {
    case LoginOutcome::LoggedIn:
        accept();
        return;
    case LoginOutcome::Unreadable:
        // A lost connection was told already, with the offer to connect again.
        if (!Firebird::isConnectionLost(error))
            Messages::error(error);
        EditNome->setFocus();
        return;
    case LoginOutcome::Refused:
    case LoginOutcome::Exhausted:
        break;
    }
    // Refused and Exhausted show the same message first; only Exhausted goes on to beep and end
    // the program.
    Messages::show(QStringLiteral("Usuário ou Senha -> Está Incorreta"), QString(), Messages::Icon::Warning);
    askAgain(EditNome, EditSenha);
    if (outcome == LoginOutcome::Exhausted) {
        QApplication::beep();
        Messages::show(QStringLiteral("Número de tentativas esgotadas."), QString(), Messages::Icon::Warning);
        // The dialog is rejected before the exit is requested, so exec() returns Rejected to its
        // caller.
        reject();
        ProgramExit::request(0);
    }
}

void TFormProtecao::SairClick()
{
    reject();
    ProgramExit::request(0);
}

void TFormProtecao::AjudaClick()
{
    // Modal on the stack, so the help window is gone before the focus moves back.
    TFormAjuAcesso help(this);
    help.exec();
    // Back to the name, not to the help button the click left the focus on.
    EditNome->setFocus(Qt::OtherFocusReason);
}

void TFormProtecao::keyPressEvent(QKeyEvent *event)
{
    // Only "Sair" and "Confitma" leave the login; Escape would let the
    // program go on without an operator.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
