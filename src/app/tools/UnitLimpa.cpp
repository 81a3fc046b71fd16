/*
 * Empties chosen groups of rental tables after a supervisor logs in again. Each choice box holds S
 * or N. ConfirmarClick clears LoginMaster, runs the login screen, closes the data module's
 * datasets and turns each box at S into a ClearGroup. clearTables then expands the groups into
 * table names and deletes their rows in one transaction on the logon connection.
 */
#include "tools/UnitLimpa.h"

#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "base/ProgramExit.h"
#include "shell/SharedState.h"
#include "data/Transaction.h"
#include "login/UnSenha.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

QStringList clearGroupTables(ClearGroup group)
{
    switch (group) {
    case ClearGroup::Films:
        return {QStringLiteral("LOCACAO")};
    case ClearGroup::Customers:
        return {QStringLiteral("CLIENTES")};
    case ClearGroup::Histories:
        return {QStringLiteral("LOCARFIC"), QStringLiteral("LOCARCAIXA"), QStringLiteral("LOCARHIST"),
                QStringLiteral("PRODUTOS"), QStringLiteral("ESTFIC"),     QStringLiteral("RECARQ"),
                QStringLiteral("FATURA")};
    }
    // Reached only by a value outside the three enumerators; it names no table.
    return {};
}

QStringList clearTables(QSqlDatabase db, const QList<ClearGroup> &groups)
{
    QStringList tables;
    for (ClearGroup group : groups)
        tables += clearGroupTables(group);
    // One transaction for them all: a clear-all cut short (the program
    // killed, the server lost) leaves every table as it was, never some
    // emptied and the rest not. A table whose delete fails keeps its rows
    // (the engine undoes the failed statement alone) and the others are
    // still emptied.
    QStringList failed;
    // failed is emptied at the start of the body, so it holds only the last run's tables should
    // run call the body more than once.
    const bool committed = TransactionScope::run(db, [&] {
        failed.clear();
        for (const QString &table : std::as_const(tables)) {
            QSqlQuery q(db);
            if (!TransactionScope::exec(q, QStringLiteral("DELETE FROM ") + table))
                failed << table;
        }
        return true;
    });
    // Example: Customers and Histories give eight tables. If only PRODUTOS fails and the commit
    // succeeds, the result is just PRODUTOS; if the commit fails, all eight are returned.
    return committed ? failed : tables;
}

namespace {
QLineEdit *choiceEdit(QWidget *parent)
{
    // Each box starts at N, so a group is emptied only when S is typed; it takes one character and
    // is about three W glyphs wide.
    auto *edit = new QLineEdit(QStringLiteral("N"), parent);
    edit->setMaxLength(1);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
    Input::upperCase(edit);
    return edit;
}
}

TFormLimpa::TFormLimpa(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Inicializa todos os Arquivos"));
    auto *layout = new QVBoxLayout(this);
    for (const char *line : {"Esse comando zera todos os registros", "Só prossiga se tiver segurança no que está", "fazendo"})
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));

    auto *choices = new QGridLayout;
    EditFilmes = choiceEdit(this);
    EditClientes = choiceEdit(this);
    EditHistoricos = choiceEdit(this);
    const std::pair<const char *, QLineEdit *> rows[] = {
        {"Arquivo de Filmes", EditFilmes}, {"Cadastro de Clientes", EditClientes}, {"Históricos", EditHistoricos}};
    int r = 0;
    for (const auto &[caption, edit] : rows) {
        choices->addWidget(new QLabel(QString::fromUtf8(caption), this), r, 0);
        choices->addWidget(new QLabel(QStringLiteral("apagar"), this), r, 1);
        choices->addWidget(edit, r, 2);
        ++r;
    }
    layout->addLayout(choices);

    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnConfirmar);
    buttons->addWidget(BtnRetornar);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormLimpa::ConfirmarClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires however the screen ends, so the datasets are closed on every way out.
    connect(this, &QDialog::finished, this, &TFormLimpa::closeDatasets);
}

TFormLimpa::~TFormLimpa() = default;

void TFormLimpa::closeDatasets()
{
    TTabela *t = Tabela();
    // Without a data module there is nothing open to close.
    if (!t)
        return;
    // Those of the emptied tables as well, so that no screen shows rows that are gone.
    for (Dataset *d : {static_cast<Dataset *>(t->TabLocacao), static_cast<Dataset *>(t->TabLocarFic),
                       static_cast<Dataset *>(t->TabCaixa), static_cast<Dataset *>(t->TabProd),
                       static_cast<Dataset *>(t->TabCliente), static_cast<Dataset *>(t->TabEstFic),
                       static_cast<Dataset *>(t->TabRecArq), static_cast<Dataset *>(t->TabLocarHist),
                       static_cast<Dataset *>(t->TabFatura)})
        d->close();
}

void TFormLimpa::ConfirmarClick()
{
    // Emptied first so that a value left by an earlier login is not taken as this login's answer.
    LoginMaster.clear();
    {
        // The braces destroy the login dialog before any table is touched.
        TFormProtecao login(this);
        login.exec();
    }
    // A program exit asked for during the login ends this handler without emptying anything.
    if (ProgramExit::requested())
        return;
    if (LoginMaster != QLatin1String("S")) {
        Messages::show(QStringLiteral("     Usuario não autorizado      "));
        return;
    }
    // Closed before the deletes run, so no dataset stays open on rows being removed; finished
    // closes them again on the way out.
    closeDatasets();
    QList<ClearGroup> groups;
    // Only a box reading exactly S after trimming selects its group. With none selected the list
    // is empty, clearTables deletes nothing and returns an empty list, and the done message is
    // shown.
    if (EditFilmes->text().trimmed() == QLatin1String("S"))
        groups << ClearGroup::Films;
    if (EditClientes->text().trimmed() == QLatin1String("S"))
        groups << ClearGroup::Customers;
    if (EditHistoricos->text().trimmed() == QLatin1String("S"))
        groups << ClearGroup::Histories;
    const QStringList failed = clearTables(TLOGON::instance()->Logon(), groups);
    if (failed.isEmpty())
        Messages::show(QStringLiteral("      Os Arquivos faram Zerados...       "));
    else
        Messages::show(QStringLiteral("** Não foi possível zerar: %1\n"
                                      "** Os registros dessas tabelas foram mantidos.")
                           .arg(failed.join(QStringLiteral(", "))),
                       QString(), Messages::Icon::Warning);
    // The screen closes after either message.
    accept();
}
