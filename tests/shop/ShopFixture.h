#pragma once
// A store database of its own for each shop test, with the company row
// filled in and the rows the sale closing writes made by hand: the settled
// receivable (RECARQ: the payment kind as the first character of its
// number, the gross value), the sale row (FATURA: the net value), the
// discount as an expense (DESPLOJA), the sale exits (ESTFIC with the sale
// number) and the cash desk's opening (CONTDATA with the float).
#include "AccountsFixture.h"
#include "base/Clock.h"
#include "shell/SharedState.h"

#include <QDate>

class ShopFixture : public AccountsFixture
{
public:
    QDate today{2024, 4, 2};

    bool setUp()
    {
        if (!AccountsFixture::setUp())
            return false;
        Clock::setFixed(QDateTime(today, QTime(18, 30, 5)));
        CompanyName = QStringLiteral("MERCADINHO ESTRELA");
        CompanyAddress = QStringLiteral("RUA DAS FLORES, 10");
        CompanyCity = QStringLiteral("CAMPINAS");
        CompanyState = QStringLiteral("SP");
        return exec(QStringLiteral("UPDATE EMPRESA SET EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, CNPJ = ?"),
                    {CompanyName, CompanyAddress, CompanyCity, CompanyState, QStringLiteral("11.222.333/0001-81")});
    }

    void tearDown()
    {
        AccountsFixture::tearDown();
        Clock::setFixed(QDateTime());
    }

    // One closed sale of cash: kind "0" cash, "1" cheque, "2" credit card,
    // "3" on account, "5" debit card; gross less net booked as its discount.
    bool sale(int cash, int number, const QString &kind, double gross, double net, const QDate &date = QDate())
    {
        const QDate day = date.isValid() ? date : today;
        const QString duplicata = kind + QStringLiteral("-") + QString::number(number).rightJustified(7, QLatin1Char('0'));
        bool ok = exec(QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA) "
                                      "VALUES (GEN_ID(RECARQ, 1), ?, 0, 'Consumidor', ?, ?, ?, 1, ?, ?, ?)"),
                       {duplicata, day, day, day, number, gross, cash});
        ok = ok && exec(QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA) "
                                       "VALUES (GEN_ID(FATURA, 1), ?, ?, 'Consumidor', ?, 1, ?)"),
                        {number, day, net, cash});
        if (ok && gross != net)
            ok = expense(cash, QStringLiteral("Desconto Compra / Cupom %1").arg(number), gross - net, day);
        return ok;
    }

    bool expense(int cash, const QString &text, double value, const QDate &date = QDate())
    {
        return exec(QStringLiteral("INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (GEN_ID(DESPLOJA, 1), ?, ?, ?, ?)"),
                    {date.isValid() ? date : today, text, value, cash});
    }

    bool opening(int cash, double abertura)
    {
        return exec(QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, NUMERADOR) VALUES (GEN_ID(CONTDATA, 1), ?, ?, ?, 0)"),
                    {cash, today, abertura});
    }

    // A sale exit of cash (nfiscal null or 0: a movement that is no sale).
    bool exit(int cash, const QString &code, double quantity, double price, const QVariant &nfiscal, const QString &text = QString())
    {
        return exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, CAIXA, VENDEDOR, VALOR) "
                                   "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, 1, ?)"),
                    {code, today, text.isEmpty() ? QStringLiteral("Cli: 0   Valor: %1").arg(price) : text, quantity,
                     nfiscal.isValid() ? nfiscal : QVariant(QMetaType::fromType<int>()), cash, price});
    }

    bool product(const QString &code, const QString &name, const QVariant &classe = 1, const QVariant &stock = 0,
                 const QVariant &cost = 0.0, const QVariant &price = 0.0)
    {
        return exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL, CUSTO, VALOR, FORNECEDOR) "
                                   "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, ?, ?, ?, 7)"),
                    {code, name, classe, stock, cost, price});
    }

    // A stock movement of a product (empty quantities stay null).
    bool movement(const QString &code, const QVariant &date, const QVariant &in, const QVariant &out, const QString &text,
                  const QVariant &nfiscal = QVariant())
    {
        const QVariant none(QMetaType::fromType<double>());
        return exec(QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL) "
                                   "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?)"),
                    {code, date.isValid() ? date : QVariant(QMetaType::fromType<QDate>()), text, in.isValid() ? in : none,
                     out.isValid() ? out : none, nfiscal.isValid() ? nfiscal : QVariant(QMetaType::fromType<int>())});
    }

    bool group(int code, const QString &name)
    {
        return exec(QStringLiteral("INSERT INTO TIPOS (ID, CODIGO, NOME) VALUES (GEN_ID(TIPOS, 1), ?, ?)"), {code, name});
    }
};
