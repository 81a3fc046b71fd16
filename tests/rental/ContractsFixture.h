/*
 * Sets up the store behind the contract printout tests. It builds on the accounts fixture, then
 * fixes the clock, sets the login's company fields and inserts two customers. EditorFolder is
 * separate: it points the data folder at a temporary directory and records every message box. The
 * contracts fixture's destructor tears down the accounts setup and resets the clock that
 * setUpStore fixed.
 */
#pragma once
// The contract printouts' store: the accounts fixture's database and data
// folder, the company fields of a login, and customer 12 with five
// dependants and a photo.
#include "AccountsFixture.h"
#include "base/Clock.h"
#include "catalog/CustomerRegistry.h"
#include "documents/RentalContracts.h"
#include "shell/SharedState.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>

// For the editors: a data folder of its own and the message boxes recorded.
struct EditorFolder
{
    // The data folder points into this temporary directory, which is deleted along with the
    // object.
    QTemporaryDir dir;
    QStringList messages;

    EditorFolder()
    {
        TestDb::useDataFolder(dir);
        // Every box is answered Ok without being shown, and its text is appended to messages.
        Messages::setResponder([this](const Messages::Request &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    // Clearing the responder keeps it from writing into a destroyed object's messages.
    ~EditorFolder() { Messages::setResponder({}); }
    // Copying is forbidden because the responder captures this pointer.
    EditorFolder(const EditorFolder &) = delete;
    EditorFolder &operator=(const EditorFolder &) = delete;

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads the same as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

struct ContractsFixture : AccountsFixture
{
    static constexpr int Code = 12;

    ~ContractsFixture()
    {
        tearDown();
        Clock::setFixed(QDateTime());
    }

    bool setUpStore()
    {
        // If the base setup fails, nothing is inserted. The && chain stops at the first failing
        // statement and keeps the rows written before it.
        if (!setUp())
            return false;
        Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(18, 30, 5)));
        // The login's name differs from the EMPRESA row, which is set only to "LOCADORA ESTRELA".
        CompanyName = QStringLiteral("LOCADORA ESTRELA DO NORTE E DO SUL"); // 35 characters
        CompanyAddress = QStringLiteral("AVENIDA PRESIDENTE VARGAS, 1500 - CENTRO");
        CompanyCity = QStringLiteral("ILHÉUS");
        CompanyState = QStringLiteral("BA");
        // Row 1 is customer 3 with every dependant 'NAO'. Row 2 is customer Code (12) with five
        // named dependants.
        return exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = ?"), {QStringLiteral("LOCADORA ESTRELA")})
               && exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CNPJ, RG, "
                                      "DEPEN1, DEPEN2, DEPEN3, DEPEN4, DEPEN5) VALUES (1, 3, 'OUTRO CLIENTE', '', '', '', "
                                      "'', '', 'NAO', 'NAO', 'NAO', 'NAO', 'NAO')"),
                       {})
               && exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CNPJ, RG, "
                                      "DEPEN1, DEPEN2, DEPEN3, DEPEN4, DEPEN5) VALUES (2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {Code, QStringLiteral("MARIA APARECIDA"), QStringLiteral("RUA SÃO JOÃO, 450"), QStringLiteral("ILHÉUS"),
                        QStringLiteral("BA"), QStringLiteral("123.456.789-09"), QStringLiteral("12.345.678-9"),
                        QStringLiteral("DEPENDENTE UM"), QStringLiteral("DEPENDENTE DOIS"), QStringLiteral("DEPENDENTE TRES"),
                        QStringLiteral("DEPENDENTE QUATRO"), QStringLiteral("DEPENDENTE CINCO")});
    }

    static bool writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // The write succeeds only when every byte is written. A failed mkpath shows up here as a
        // failed open.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    static bool writePhoto()
    {
        QImage photo(120, 160, QImage::Format_RGB32);
        photo.fill(Qt::darkBlue);
        // The folder is made first so the save has somewhere to write the 120×160 JPG.
        QDir().mkpath(QFileInfo(CustomerPhoto::path(QString::number(Code))).absolutePath());
        return photo.save(CustomerPhoto::path(QString::number(Code)), "JPG");
    }
};
