#pragma once
// A small store for the rental counter's tests, on the accounts fixture's
// database of its own (connection and data module of a run, boxes answered
// and recorded): three price tables, a handful of copies, three customers,
// an account, copies out, a history row and a reservation. The day is fixed
// on Monday 11 March 2024.
#include "AccountsFixture.h"
#include "base/Clock.h"
#include "counter/RentalCheckout.h"
#include "counter/RentalRules.h"
#include "shell/UnitBiblioteca.h"

#include <QDate>

class RentalFixture : public AccountsFixture
{
public:
    static QDate today() { return QDate(2024, 3, 11); }

    // database: as AccountsFixture::setUp takes it.
    bool setUpStore(const QString &database = QString())
    {
        if (!setUp(true, database))
            return false;
        Clock::setFixed(QDateTime(today(), QTime(10, 0)));
        const QList<QPair<QString, QVariantList>> rows{
            {"INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (?, ?, ?, ?, ?)", {1, 1, "LANCAMENTO", 5.5, 1}},
            {"INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (?, ?, ?, ?, ?)", {2, 2, "CATALOGO", 3.5, 2}},
            {"INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) VALUES (?, ?, ?, ?, ?, ?)", {1, "000101", "O PODEROSO CHEFAO", 2, "Disponivel", 5}},
            {"INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) VALUES (?, ?, ?, ?, ?, ?)", {2, "000102", "CENTRAL DO BRASIL EDICAO ESPECIAL", 1, "Disponivel", 9}},
            {"INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) VALUES (?, ?, ?, ?, ?, ?)", {3, "000103", "CIDADE DE DEUS", 2, "Locado", 2}},
            {"INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS, LOCACAO) VALUES (?, ?, ?, ?, ?, ?)", {4, "000104", "SEM TABELA", 99, "Disponivel", 0}},
            {"INSERT INTO LOCACAO (ID, CODIGO, NOME, VALOR, STATUS) VALUES (?, ?, ?, ?, ?)", {5, "DVD-7", "RESERVADO", 2, "Disponivel"}},
            {"INSERT INTO CLIENTES (ID, CODIGO, NOME, BLOQUEIO, NASC, PROMOCAO1, PROMOCAO2, PROMOCAO3) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {1, 123, "MARIA DA SILVA", "N", QDate(1980, 3, 13), 0, 4, 7}},
            {"INSERT INTO CLIENTES (ID, CODIGO, NOME, BLOQUEIO) VALUES (?, ?, ?, ?)", {2, 7, "JOSE BLOQUEADO", "S"}},
            {"INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (?, ?, ?)", {3, 124, "PEDRO SEM NASCIMENTO"}},
            {"INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (?, ?, ?, ?)", {1, 123, 80.0, 0.0}},
            {"INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (?, ?, ?, ?)", {2, 123, 0.0, 50.0}},
            {"INSERT INTO LOCARCC (ID, CODIGO, DEBITO, CREDITO) VALUES (?, ?, ?, ?)", {3, 124, 10.0, 0.0}},
            // Customer 123's copies out are those whose CLIENTE reads "123"; the others belong to nobody here.
            {"INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE, DATA, DTLOCACAO) VALUES (?, ?, ?, ?, ?)", {1, "000103", "123", QDate(2024, 3, 8), QDate(2024, 3, 9)}},
            {"INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE, DATA, DTLOCACAO) VALUES (?, ?, ?, ?, ?)", {2, "000101", "1234", QDate(2024, 3, 8), QDate(2024, 3, 9)}},
            {"INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE, DATA, DTLOCACAO) VALUES (?, ?, ?, ?, ?)", {3, "000102", "0123", QDate(2024, 3, 8), QDate(2024, 3, 9)}},
            {"INSERT INTO LOCARHIST (ID, CODIGO, CODFILME, DATA, CONTROLE) VALUES (?, ?, ?, ?, ?)", {1, 123, "000102", QDate(2024, 1, 5), 400}},
            {"INSERT INTO RESERVA (ID, CODIGO, CODCLI, DATA) VALUES (?, ?, ?, ?)", {1, "DVD-7", 124, QDate(2024, 3, 10)}},
        };
        for (const auto &[sql, values] : rows)
            if (!exec(sql, values))
                return false;
        return true;
    }

    // What the rental screen hands its checkout for customer 123 (balance
    // -30,00) renting for total (cents) today under control number 512; no cart.
    static RentalSummary summaryOf123(qint64 total)
    {
        RentalSummary s;
        s.control = 512;
        s.customerCode = 123;
        s.customerCodeText = QStringLiteral("000123");
        s.customerName = QStringLiteral("MARIA DA SILVA");
        s.balanceText = QStringLiteral("    -30,00");
        s.balance = -3000;
        s.rentalDate = today();
        s.rentalDateText = QStringLiteral("11/03/24");
        s.total = total;
        s.totalText = RentalRules::totalText(total);
        return s;
    }

    void tearDownStore()
    {
        Clock::setFixed(QDateTime());
        tearDown();
    }

    int count(const QString &table, const QString &where = QString(), const QVariantList &values = {})
    {
        return single(QStringLiteral("SELECT COUNT(*) FROM %1 %2").arg(table, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where), values).toInt();
    }

    QList<int> counters(int customer)
    {
        QSqlQuery q(logon->Logon());
        q.prepare(QStringLiteral("SELECT PROMOCAO1, PROMOCAO2, PROMOCAO3 FROM CLIENTES WHERE CODIGO = ?"));
        q.addBindValue(customer);
        if (!q.exec() || !q.next())
            return {};
        return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    }

    // The promotion settings row.
    bool setPromotions(const QVariantList &values) // ATIVAR, VALOR, TODOS, PSN1, PN1, PSN2, PN2, PSN3, PN3
    {
        return exec(QStringLiteral("UPDATE SETPROM SET ATIVAR = ?, VALOR = ?, TODOS = ?, PSN1 = ?, PN1 = ?, PSN2 = ?, PN2 = ?, PSN3 = ?, PN3 = ?"), values);
    }
};
