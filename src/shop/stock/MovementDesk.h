#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

// What the stock movement screen does, without its window: the product a
// code finds, with its stock on hand from the movements, and the booking of
// one entry or exit through StockMovement for that product only.
class MovementDesk
{
public:
    struct Product
    {
        int id = 0;
        QString code;
        QString name;
        QVariant cost;     // CUSTO
        QVariant price;    // VALOR
        QVariant supplier; // FORNECEDOR
        QString supplierName;
        qint64 onHandMilli = 0; // the sum of its movements
    };

    // What the operator typed, as the boxes hold it.
    struct Typed
    {
        QString code;    // the product code box
        QString date;    // "Data", dd/mm/yy
        QString history; // "Historico"
        QString invoice; // "Nota Fiscal"
        QString kind;    // "Cod Movimento": "0" exit, "1" entry
        QString quantity;
        QString cost;
        QString price;
        QString validity; // "Validade"
    };

    static const QString NotFound; // "        Produto Nao Localizado          "

    explicit MovementDesk(const QSqlDatabase &db);

    // Looks the code up by the product code rule; the product found is the
    // one a movement books (none when not found). The stock on hand is
    // worked out for the code either way. False with the reason when the
    // database did not answer.
    bool lookUp(const QString &typed, QString *error);
    const std::optional<Product> &product() const { return m_product; }
    // The stock on hand of the code looked up last, a product's or not.
    qint64 onHandMilli() const { return m_onHandMilli; }
    // Takes the product picked elsewhere (the picker) by its code.
    bool take(const QString &code, QString *error);

    // Books the movement typed. Refused, with the message and nothing
    // written: no product found for the code now in the box; a date or a
    // validity that is typed but not a date; a quantity, cost or price that
    // is not a number. An empty quantity books the movement that changes
    // only cost and price. The held product's stock on hand then counts it.
    bool book(const Typed &typed, QString *message, QString *focus);

    // "Venda" from the cost and the markup percentage: cost x (markup / 100 + 1)
    // in its shortest decimal form; none when the markup is 0 or the cost is
    // no number (the price then stays as it was).
    static std::optional<QString> markupPrice(const QString &cost, int markup);
    // EMPRESA.VENDA, the markup percentage: read (an empty column is made 0)
    // and written alone, never another column of the company row.
    bool readMarkup(int *markup, QString *error);
    bool writeMarkup(int markup, QString *error);

    // "   10,000": the stock on hand as the screen shows it.
    static QString stockText(qint64 milli);

private:
    bool load(QString code, QString *error);
    QSqlDatabase m_db;
    std::optional<Product> m_product;
    qint64 m_onHandMilli = 0;
};
