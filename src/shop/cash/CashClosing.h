#pragma once
#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The figures of the closing report of one cash number, money in cents,
// read at one moment: what the three forms of the report print. The sales
// are the settled receivables (RECARQ) of the cash by the kind the first
// character of their number gives, at their gross value plus interest; the
// discounts are among the expenses (DESPLOJA).
struct CashClosing
{
    struct Expense
    {
        QDate data;
        QString historico;
        qint64 valor = 0;
    };
    struct Receivable
    {
        QString duplicata;
        QDate vencimento;
        QString nome;
        qint64 valor = 0; // VALOR3 + JUROS, or VALOR + JUROS when VALOR3 is 0
    };
    // A sale exit of the cash (a stock movement with its sale number).
    struct Item
    {
        qint64 nota = 0;
        QString codigo;
        QString produto; // the product's name, or the movement's text when no product has the code
        QVariant vendedor;
        double quantidade = 0;
        double unitario = 0;
        qint64 total = 0; // what the line charged: the amount its exit carries, else quantity times unit price
    };

    int caixa = 0;
    QDate data; // of the cash's first stock movement; invalid when it has none
    qint64 avista = 0, debito = 0, carnet = 0, cheques = 0, credito = 0;
    // The discounts given on the sales on account: booked as expenses, but
    // the drawer never held the money they took off.
    qint64 descontosCarnet = 0;
    qint64 despesas = 0;
    qint64 recebidos = 0;
    qint64 reserva = 0; // the opening float; 0 when the cash has no opening row
    QList<Expense> expenses;
    QList<Receivable> receivables;
    QList<Item> items; // only when asked for
    qint64 itemsTotal = 0;

    qint64 totalVenda() const { return avista + debito + carnet + cheques + credito; }
    qint64 totalGeral() const { return totalVenda() + recebidos - despesas; }
    // "P/Dep": what the counter took, to be deposited: cash, cards, cheques
    // and receivables received, less what was paid from the drawer. A sale
    // on account brought nothing in, at its gross value or after its discount.
    qint64 deposito() const { return totalGeral() - carnet + descontosCarnet; }
    qint64 totalComReserva() const { return reserva + totalGeral(); }
};

// Everything the closing report of cash shows, in one read transaction, so
// that a report taken while other counters sell shows whole sales only;
// the items sold when withItems. False, with the database's reason, when a
// read failed (out is then of no use).
bool LoadCashClosing(const QSqlDatabase &db, int caixa, bool withItems, CashClosing *out, QString *error);

// The highest cash number that has sales, 0 when there are none.
bool HighestCashWithSales(const QSqlDatabase &db, int *caixa, QString *error);

// The 40-column text report; company lines from the company globals.
QStringList CashClosingText(const CashClosing &closing);

// An amount in cents as the reports print it: pattern padded to width.
QString ClosingAmount(const QString &pattern, int width, qint64 cents);
// "0000007": the cash number in the report's cash line.
QString ClosingCashNumber(int caixa);
