#include "tools/UnitEmpresa.h"

#include "widgets/BoundWidgets.h"
#include "data/ConnectionLoss.h"
#include "files/DataFolder.h"
#include "data/Dataset.h"
#include "data/Firebird.h"
#include "widgets/Input.h"
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "shell/SharedState.h"
#include "database/UnitTabela.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString storePhoneFile() { return DataFolder::file(QStringLiteral("telefone.INI")); }

QString readStorePhone() { return LineFile::read(storePhoneFile(), 0); }

bool saveStorePhone(const QString &phone, QString *error)
{
    return LineFile::save(storePhoneFile(), {phone}, error);
}

void LoadCompanyFields(const Dataset &empresa)
{
    CompanyName = empresa.text(QStringLiteral("EMPRESA"));
    CompanyAddress = empresa.text(QStringLiteral("ENDERECO"));
    CompanyCity = empresa.text(QStringLiteral("CIDADE"));
    CompanyState = empresa.text(QStringLiteral("ESTADO"));
    CompanyCnpj = empresa.text(QStringLiteral("CNPJ"));
    CompanyStateReg = empresa.text(QStringLiteral("IESTADUAL"));
}

bool storeCompanyRow(Dataset &empresa, QString *error)
{
    const Dataset::State s = empresa.state();
    if ((s == Dataset::State::Edit || s == Dataset::State::Insert) && !empresa.post()) {
        if (error)
            *error = empresa.lastError();
        return false;
    }
    LoadCompanyFields(empresa);
    return true;
}

TFormEmpresa::TFormEmpresa(QWidget *parent)
    : QDialog(parent)
    , empresa(Tabela() ? Tabela()->TabEmpresa : nullptr)
{
    setWindowTitle(QStringLiteral("Cadastro da Empresa"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Cadastro da Empresa"), this);
    auto *form = new QFormLayout(group);
    const struct { QLineEdit **edit; const char *caption; const char *field; } boxes[] = {
        {&EditEmpresa, "Empresa", "EMPRESA"},   {&EditEndereco, "Endereço", "ENDERECO"},
        {&EditCidade, "Cidade", "CIDADE"},      {&EditEstado, "Estado", "ESTADO"},
        {&EditCnpj, "CNPJ", "CNPJ"},            {&EditIEstadual, "I Estadual", "IESTADUAL"},
        {&EditTelefone, "Telefone", nullptr},
    };
    QList<Dataset *> opened;
    readable = empresa && ConnectionLoss::openForScreen(windowTitle(), {empresa}, &opened);
    openedHere = !opened.isEmpty();
    QList<QWidget *> chain;
    for (const auto &b : boxes) {
        *b.edit = new QLineEdit(group);
        Input::upperCase(*b.edit);
        form->addRow(QString::fromUtf8(b.caption), *b.edit);
        if (b.field && empresa) {
            new BoundLineEdit(*b.edit, empresa, QString::fromLatin1(b.field));
            bound.append({*b.edit, QString::fromLatin1(b.field)});
        }
        chain << *b.edit;
    }
    layout->addWidget(group);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    BtnRetornar->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRetornar);
    layout->addLayout(buttons);
    chain << BtnRetornar;

    QString error;
    if (readable && !startEditing(&error))
        Messages::error(error);
    // Boxes that look like the store's data while they are not must not be typed into.
    group->setEnabled(readable);
    EditTelefone->setText(readStorePhone());
    Input::enterChain(chain);
    Input::onLeave(EditTelefone, [this] { TelefoneExit(); });
    connect(BtnRetornar, &QPushButton::clicked, this, &TFormEmpresa::RetornarClick);
    connect(this, &QDialog::finished, this, &TFormEmpresa::closeCompany);
    EditEmpresa->setFocus();
}

TFormEmpresa::~TFormEmpresa() { closeCompany(); }

bool TFormEmpresa::startEditing(QString *error)
{
    // A database that lost its company row gets one back here, or
    // nothing typed on this screen could be stored.
    empresa->first();
    if (!empresa->readError().isEmpty()) {
        // Rows that could not be read are not "no row": nothing is inserted.
        *error = empresa->readError();
        return false;
    }
    if (empresa->isEmpty() ? empresa->insert() : empresa->edit())
        return true;
    *error = empresa->lastError();
    return false;
}

void TFormEmpresa::closeCompany()
{
    if (!empresa)
        return;
    // Whatever was not stored by "Retornar" is dropped.
    if (empresa->state() == Dataset::State::Edit || empresa->state() == Dataset::State::Insert)
        empresa->cancel();
    if (openedHere)
        empresa->close();
    openedHere = false;
}

void TFormEmpresa::TelefoneExit()
{
    QString error;
    if (!saveStorePhone(EditTelefone->text(), &error))
        Messages::error(QStringLiteral("** O telefone não foi gravado\n") + error);
}

void TFormEmpresa::RetornarClick()
{
    if (!empresa || !readable) {
        // Nothing was read, so nothing is stored: the operator was told at opening.
        accept();
        return;
    }
    QString error;
    bool stored = storeCompanyRow(*empresa, &error);
    if (!stored && Firebird::isConnectionLost(error)) {
        // Connecting again closes the company row with what was typed into
        // it: keep the boxes' texts to put them back.
        QList<QPair<QString, QString>> typed;
        for (const auto &[edit, field] : std::as_const(bound))
            typed.append({field, edit->text()});
        if (ConnectionLoss::offerReconnect(windowTitle(), error)) {
            if (empresa->open()) {
                openedHere = true;
                if (startEditing(&error)) {
                    for (const auto &[field, text] : std::as_const(typed))
                        empresa->setValue(field, text);
                    stored = storeCompanyRow(*empresa, &error);
                }
            } else {
                error = empresa->lastError();
            }
        }
    }
    if (!stored) {
        // The screen stays, so the operator can correct the data or drop
        // it by closing the window; a name that was not stored must not
        // look saved.
        Messages::error(QStringLiteral("** O cadastro da empresa não foi gravado\n") + error);
        return;
    }
    accept();
}
