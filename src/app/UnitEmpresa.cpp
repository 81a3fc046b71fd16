/*
 * Keeps the store phone number in a one-line file in the data folder, and copies the company row's
 * name, address, city, state and registration numbers into shared globals.
 */
#include "UnitEmpresa.h"

#include "DataFolder.h"
#include "Dataset.h"
#include "LineFile.h"
#include "Messages.h"
#include "SharedState.h"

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
    // A row in browse state has nothing pending and is not posted. Only a failed post of an edit
    // or insert stops the globals from being reloaded, and the database's reason is passed back.
    if ((s == Dataset::State::Edit || s == Dataset::State::Insert) && !empresa.post()) {
        if (error)
            *error = empresa.lastError();
        return false;
    }
    LoadCompanyFields(empresa);
    return true;
}
