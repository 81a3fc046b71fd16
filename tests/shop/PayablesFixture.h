#pragma once
// A store database of its own for each payables test: suppliers, titles
// written straight into PAGARQ and PAGFIC, and both tables read back as
// text lines.
#include "AccountsFixture.h"
#include "payables/PayablesDesk.h"

#include <QDate>

class PayablesFixture : public AccountsFixture
{
public:
    bool addSupplier(int code, const QString &name)
    {
        return exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), ?, ?)"), {code, name});
    }
    // Suppliers 5 and 7 of every payables test.
    bool addSuppliers()
    {
        return addSupplier(5, QStringLiteral("DISTRIBUIDORA SOL")) && addSupplier(7, QStringLiteral("FILMES NORTE"));
    }

    // Title 123 as a clerk types it: supplier 5, issued 01/03/24, due 31/03/24, 100,00.
    static TitleEntry typedTitle()
    {
        TitleEntry e;
        e.number = QStringLiteral("123");
        e.supplier = QStringLiteral("5");
        e.supplierName = QStringLiteral("DISTRIBUIDORA SOL");
        e.issue = QStringLiteral("01/03/24");
        e.due = QStringLiteral("31/03/24");
        e.settlement = QStringLiteral("  /  /  ");
        e.value = QStringLiteral("100,00");
        return e;
    }

    struct Title
    {
        QString number;
        int supplier = 0;
        QString name;
        QDate issue, due, settled; // invalid: empty
        double value = 0;
        QVariant interest;         // empty when not given
        QVariant kind;
    };
    static QVariant dateOr(const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
    // The title, and its ledger rows as the program writes them: "D" on the
    // issue date, "C" on the settlement date when it has one.
    bool addTitle(const Title &t)
    {
        const QVariant interest = t.interest.isValid() ? t.interest : QVariant(QMetaType::fromType<double>());
        const QVariant kind = t.kind.isValid() ? t.kind : QVariant(QMetaType::fromType<int>());
        if (!exec(QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO) "
                                 "VALUES (GEN_ID(PAGARQ, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {t.number, t.supplier, t.name, dateOr(t.issue), dateOr(t.due), dateOr(t.settled), t.value, interest, kind}))
            return false;
        const QString ledger = QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC) "
                                              "VALUES (GEN_ID(PAGFIC, 1), ?, ?, ?, ?, ?, ?, ?)");
        if (!exec(ledger, {t.number, t.supplier, dateOr(t.issue), dateOr(t.due), t.value, interest, QStringLiteral("D")}))
            return false;
        return !t.settled.isValid()
            || exec(ledger, {t.number, t.supplier, dateOr(t.settled), dateOr(t.due), t.value, interest, QStringLiteral("C")});
    }

    // "DUPLICATA|CODIGO|NOME|EMISSAO|VENCIMENTO|BAIXA|VALOR|JUROS|TIPO|BANCO|OBS" per title, in the order written.
    QStringList titles()
    {
        return rows(QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO, OBS "
                                   "FROM PAGARQ ORDER BY ID"));
    }
    // "DUPLICATA|CODIGO|DATA|VENCIMENTO|VALOR|JUROS|DC" per ledger row, in the order written.
    QStringList ledger()
    {
        return rows(QStringLiteral("SELECT DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC FROM PAGFIC ORDER BY ID"));
    }
};
