/*
 * Builds a throwaway rental store for the report tests. setUp() opens a logon on a database file
 * from TestDb::copyPristine inside a temporary folder, wraps it in a TTabela, fixes the clock, and
 * seeds the company, types, price tables, genres, copies and customers. Every write goes through
 * exec(), which logs the SQL error and returns false. setUp() chains its writes with &&, so the
 * first failure skips the rest. The destructor undoes the clock and the message responder that
 * recordMessages() installs.
 */
#pragma once
#include "base/Clock.h"
#include "widgets/Messages.h"
#include "TestDb.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

// A small store for the rental reports: two types and two price tables,
// copies rented 7, 3 and 0 times, three customers, a history and the
// copies out. Tests add their own rows on top.
struct RentalReportsFixture
{
    // Declared before logon and tabela so the folder holding the database outlives both, since
    // members are destroyed in reverse order.
    QTemporaryDir dir;
    std::unique_ptr<TLOGON> logon;
    std::unique_ptr<TTabela> tabela;

    QStringList told; // the boxes shown since recordMessages(), each answered OK

    QSqlDatabase db() const { return logon->Logon(); }

    void recordMessages()
    {
        // The lambda captures this, so the responder must not outlive the fixture; the destructor
        // clears it.
        Messages::setResponder([this](const Messages::Request &r) {
            told << r.text;
            return QMessageBox::Ok;
        });
    }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QString error;
        // On failure the engine's error text goes to the test log, and callers only see false.
        if (!TestDb::exec(db(), sql, values, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

    // One statement, a row of values at a time (Firebird takes one row per INSERT).
    bool insert(const QString &sql, const QList<QVariantList> &rows)
    {
        for (const QVariantList &row : rows) {
            // Stops at the first failing row, so rows after it are not inserted.
            if (!exec(sql, row))
                return false;
        }
        return true;
    }

    bool setUp()
    {
        logon = std::make_unique<TLOGON>();
        logon->setDatabaseName(TestDb::copyPristine(dir));
        QString error;
        if (!logon->open(&error))
            return false;
        tabela = std::make_unique<TTabela>(*logon);
        // Fixed before seeding, so anything that reads Clock during the tests sees the same
        // moment.
        Clock::setFixed(QDateTime(QDate(2024, 4, 2), QTime(18, 30, 5)));
        bool ok = exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = 'LOCADORA ESTRELA', ENDERECO = 'RUA DAS FLORES, 10', "
                                      "CIDADE = 'CAMPINAS', ESTADO = 'SP', CNPJ = '11.222.333/0001-81'"));
        ok = ok && insert(QStringLiteral("INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (?, ?, ?)"), {{1, 1, "DVD"}, {2, 2, "BLU-RAY"}});
        ok = ok && insert(QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (?, ?, ?, ?, 1)"),
                          {{1, 1, "NORMAL", 3.5}, {2, 2, "LANCAMENTO", 6.0}});
        ok = ok && insert(QStringLiteral("INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (?, ?, ?)"), {{1, 1, "DRAMA"}, {2, 2, "COMEDIA"}});
        // code, type, name, price table, genre, times rented, cost
        const QList<QVariantList> copies{{"000123", 1, "O PODEROSO", 1, 1, 7, 20.0},
                                         {"000200", 2, "A COMEDIA", 2, 2, 3, QVariant()},
                                         {"000300", 1, "NUNCA ALUGADO", 1, 1, 0, 5.5}};
        // IDs follow the list order: the three copies get IDs 1, 2 and 3, prepended to each row's
        // values.
        int id = 1;
        for (const QVariantList &c : copies)
            ok = ok && exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, LOCACAO, CUSTO, STATUS) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Disponivel')"),
                            QVariantList{id++} + c);
        // Codes differ from IDs and from name order; CARLOS SOUZA gets ID 1 but code 3.
        const QList<QVariantList> customers{{3, "CARLOS SOUZA"}, {1, "ANA LIMA"}, {2, "BRUNO COSTA"}};
        id = 1;
        for (const QVariantList &c : customers)
            ok = ok && exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE, ESTADO) VALUES (?, ?, ?, 'ILHEUS', 'BA')"),
                            QVariantList{id++} + c);
        return ok;
    }

    bool addHistory(int id, int customer, const QDate &day, const QString &copy)
    {
        // The control number repeats the row's id, so each history row is its own rental.
        return exec(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (?, ?, ?, ?, ?)"),
                    {id, customer, day, copy, id});
    }

    ~RentalReportsFixture()
    {
        // tabela was built on *logon, so it is released first.
        tabela.reset();
        logon.reset();
        Clock::setFixed(QDateTime());
        Messages::setResponder({});
    }
};

// The cells of a printed line, trimmed.
inline QStringList cells(const QString &line)
{
    QStringList out;
    // For example, "A \t 3,50" gives {"A", "3,50"}.
    for (const QString &c : line.split(QLatin1Char('\t')))
        out.append(c.trimmed());
    return out;
}
