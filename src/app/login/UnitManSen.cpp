/*
 * Maintains the user accounts in the data module's Tabsenha. A grid lists names and master flags,
 * and line edits bound to the current row edit them. A separate password box supplies a new
 * password, which is hashed before it is stored. NovoClick starts an insert, ConfirmarClick hands
 * the row and the typed password to confirmAccount, which posts the row and reopens the dataset,
 * and ExcluirClick drops or deletes the current row. On finish any pending edit is cancelled, and
 * the dataset is closed only if this screen opened it.
 */
#include "login/UnitManSen.h"

#include "widgets/BoundWidgets.h"
#include "data/ConnectionLoss.h"
#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "login/Passwords.h"
#include "database/UnitTabela.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// True while the row holds unposted changes, new or edited.
static bool editing(const Dataset &d)
{
    return d.state() == Dataset::State::Edit || d.state() == Dataset::State::Insert;
}

// A browsed row with nothing typed has nothing to store and succeeds untouched. With a password
// typed, the row is first put in Edit.
static bool storeRow(Dataset &users, const QString &typedPassword, QString *error)
{
    const bool typed = !typedPassword.trimmed().isEmpty();
    if (users.state() == Dataset::State::Browse && typed && !users.edit()) {
        *error = users.lastError();
        return false;
    }
    if (!editing(users))
        return true;
    // An insert always stores a hash, even of an empty box. An edited row keeps its stored SENHA
    // unless a password was typed. Example: an existing row with NOME changed and an empty box is
    // in Edit, not Insert, and nothing was typed, so only the post runs.
    if (users.state() == Dataset::State::Insert || typed) {
        const QString stored = Passwords::hash(typedPassword);
        // An empty hash counts as a failure: the row is cancelled so nothing is posted with a
        // blank SENHA.
        if (stored.isEmpty()) {
            *error = QStringLiteral("Não foi possível cifrar a senha.");
            users.cancel();
            return false;
        }
        users.setValue(QStringLiteral("SENHA"), stored);
    }
    // A refused post is cancelled, so the dataset goes back to Browse instead of staying in an
    // edit state.
    if (!users.post()) {
        *error = users.lastError();
        users.cancel();
        return false;
    }
    return true;
}

bool confirmAccount(Dataset &users, const QString &typedPassword, QString *error)
{
    // The login matches names: an account without one could never be used,
    // nor told apart in the list. The row stays as typed, for the name.
    if (editing(users) && users.text(QStringLiteral("NOME")).trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Informe o nome do usuário.");
        return false;
    }
    QString why;
    bool ok = storeRow(users, typedPassword, &why);
    // Read again to show what the database holds, on the row just written
    // (or the one current when the write was refused).
    const QVariant id = users.isEmpty() ? QVariant() : users.value(QStringLiteral("ID"));
    users.close();
    // A reopen failure becomes the reason only when the write succeeded; otherwise the write's own
    // reason is kept.
    if (!users.open() && ok) {
        why = users.lastError();
        ok = false;
    }
    if (users.active() && !id.isNull())
        users.locate(QStringLiteral("ID"), id);
    if (!ok && error)
        *error = why;
    return ok;
}

TFormManSen::TFormManSen(QWidget *parent)
    : QDialog(parent)
    , users(Tabela() ? Tabela()->Tabsenha : nullptr)
{
    setWindowTitle(QStringLiteral("Manutenção de Senha"));
    auto *layout = new QHBoxLayout(this);
    Grid = new QTableView(this);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(Grid, 1);

    auto *side = new QVBoxLayout;
    auto *form = new QFormLayout;
    EditNome = new QLineEdit(this);
    EditSenha = new QLineEdit(this);
    EditSenha->setEchoMode(QLineEdit::Password);
    EditMaster = new QLineEdit(this);
    for (QLineEdit *e : {EditNome, EditSenha, EditMaster})
        Input::upperCase(e);
    form->addRow(QStringLiteral("Nome"), EditNome);
    form->addRow(QStringLiteral("Senha"), EditSenha);
    form->addRow(QStringLiteral("Master"), EditMaster);
    side->addLayout(form);
    BtnNovo = new QPushButton(QStringLiteral("Novo"), this);
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnExcluir = new QPushButton(QStringLiteral("Excluir"), this);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    for (QPushButton *b : {BtnNovo, BtnConfirmar, BtnExcluir, BtnRetornar}) {
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    auto *note = new QLabel(QStringLiteral("Para que as alterações sejam reconhecidas pelo sistema. fazer novo Logon ao programa"), this);
    note->setWordWrap(true);
    side->addWidget(note);
    side->addStretch();
    layout->addLayout(side);

    QList<Dataset *> opened;
    // openForScreen lists in opened the datasets it opened itself, and only then does closeUsers
    // close them. Without a readable table the editing buttons stay disabled, while Retornar still
    // works.
    const bool readable = users && ConnectionLoss::openForScreen(windowTitle(), {users}, &opened);
    openedHere = !opened.isEmpty();
    for (QPushButton *b : {BtnNovo, BtnConfirmar, BtnExcluir})
        b->setEnabled(readable);
    if (users) {
        auto *model = new DatasetModel(users, this);
        model->addColumn(QStringLiteral("NOME"), QStringLiteral("Nome"));
        model->addColumn(QStringLiteral("MASTER"), QStringLiteral("Master"));
        model->attach(Grid);
        connect(model, &DatasetModel::refused, this, [](const QString &error) { Messages::error(error); });
        // No box is bound to SENHA, so the stored hash never reaches the screen.
        new BoundLineEdit(EditNome, users, QStringLiteral("NOME"));
        new BoundLineEdit(EditMaster, users, QStringLiteral("MASTER"));
        // A password typed for one row must never be stored on another.
        connect(users, &Dataset::currentChanged, EditSenha, &QLineEdit::clear);
    }
    Input::enterChain({EditNome, EditSenha, EditMaster, BtnConfirmar});
    // Typing a character while Novo has the focus moves the focus to the name box.
    Input::onKey(BtnNovo, [this](QKeyEvent *event) {
        if (!event->text().isEmpty())
            EditNome->setFocus();
        return false;
    });
    connect(BtnNovo, &QPushButton::clicked, this, &TFormManSen::NovoClick);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormManSen::ConfirmarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFormManSen::ExcluirClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::finished, this, &TFormManSen::closeUsers);
}

TFormManSen::~TFormManSen() { closeUsers(); }

void TFormManSen::closeUsers()
{
    if (!users)
        return;
    // Pending changes are cancelled even when the dataset stays open, so an unconfirmed row is not
    // left behind for other screens.
    if (editing(*users))
        users->cancel();
    if (openedHere)
        users->close();
    openedHere = false;
}

void TFormManSen::NovoClick()
{
    if (!users)
        return;
    // An unconfirmed edit is discarded before the new row is started. The password box is cleared
    // so a password typed earlier cannot go to the new account.
    if (editing(*users))
        users->cancel();
    EditSenha->clear();
    if (!users->insert())
        Messages::error(users->lastError());
    EditNome->setFocus();
}

void TFormManSen::ConfirmarClick()
{
    if (!users)
        return;
    QString error;
    const bool ok = confirmAccount(*users, EditSenha->text(), &error);
    // Cleared whether or not the row was written, so one typed password is never applied by a
    // second Confirmar.
    EditSenha->clear();
    if (!ok)
        Messages::error(QStringLiteral("** O usuário não foi gravado\n") + error);
}

void TFormManSen::ExcluirClick()
{
    // An empty dataset has nothing to delete unless a new row is being inserted.
    if (!users || (users->state() != Dataset::State::Insert && users->isEmpty()))
        return;
    if (!Messages::askYesNo(QStringLiteral("Excluir Usuario?"), QStringLiteral("Confirma"), false))
        return;
    // A row not yet posted is dropped rather than deleted.
    const bool inserting = users->state() == Dataset::State::Insert;
    if (editing(*users))
        users->cancel();
    // An inserted row is already gone after the cancel; only a posted row is removed from the
    // database.
    if (!inserting && !users->remove())
        Messages::error(users->lastError());
}
