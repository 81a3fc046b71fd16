#pragma once
#include "sale/SaleCloser.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <optional>

class TTabela;

// The open cash number (CONTCAIXA.CAIXA) as the sale screen last read it:
// when it opens and after its cash-desk entry. 0 while closed.
extern int CurrentCashNumber;

// The shop's point of sale apart from its window: the code typed looked up
// by the product code rule, the price tiers, scale labels, the advisory
// stock check, the open sale TabPedido with its line numbers and total, the
// cancelled line, what a timer tick does, and the guards of F5. It shows
// nothing: each step says what the screen is to show or where the focus
// goes.
class SaleDesk
{
public:
    enum class Tier { A, B, C }; // VALOR, VALOR1, VALOR2
    struct Product
    {
        QString code;
        QString name;
        qint64 price[3] = {0, 0, 0}; // cents, by tier
    };

    // The messages of the screen, exactly as shown.
    static QString closedMessage();
    static QString notFoundQuestion();
    static QString noStockMessage();
    static QString noQuantityMessage();
    static QString fillErrorMessage();
    static QString notAuthorizedMessage();
    static QString finishFirstMessage();
    static QString noSaleMessage();
    static QString badCodeMessage();
    static QString negativeQuantityMessage();
    static QString tooLargeMessage();
    static QString noClosingMessage();

    SaleDesk(TTabela &tables, const QSqlDatabase &db);

    // The screen opening: an empty sale numbered from 1, the datasets the
    // closing reads opened, the cash number read. False with the reason.
    bool open(QString *error);
    // After a screen of the menu: the datasets the closing reads open again
    // and in code order, the sale kept.
    bool reopen(QString *error);
    void close();
    const QSqlDatabase &database() const { return m_db; }

    // CurrentCashNumber read again; false with the reason (it stays).
    bool readCashNumber(QString *error);
    int cashNumber() const { return CurrentCashNumber; }
    bool isOpen() const { return CurrentCashNumber != 0; }
    // "[Cx N. 0000003]"
    QString cashLabel() const;

    // Leaving the code box with a code that is not "0" nor a scale label.
    enum class Found { Empty, Product, Unknown, Refused, Failed };
    struct Lookup
    {
        Found status = Found::Empty;
        QString code;      // the code box afterwards
        QString name;      // the name label: the first 30 of NOME
        QString priceText; // the value box: the tier price, "2,50"
        QString message;   // Refused, Failed: to show
    };
    Lookup lookUp(const QString &typed, Tier tier);
    // A product by its exact code, as stored; nothing when there is none
    // (error set when the look-up failed).
    std::optional<Product> product(const QString &code, QString *error);

    // A scale label: 13 characters beginning with "2", characters 2 to 7
    // the product code, 8 to 12 the amount in cents; the check digit is
    // not read.
    static bool isScaleLabel(const QString &text);
    struct Label
    {
        bool found = false;        // a product has the label's code
        QString code;
        QString name;
        qint64 amountCents = 0;
        qint64 priceCents = 0;     // tier A, the price the quantity comes from
        QString quantityText;      // "   1,250"; empty when the price is 0
        QString error;             // the look-up failed
    };
    // The label read and its product looked up. The exact quantity is kept
    // for the line that is added next with this code and this quantity
    // text, so that a line charges the label's amount to the cent.
    Label readLabel(const QString &text);

    // A line as the boxes hold it.
    struct Line
    {
        QString code;
        QString name;
        QString quantity;
        QString price;
    };
    enum class AddStatus { Added, Closed, BadQuantity, NoStock, NoPrice, NoQuantity, Refused, Failed };
    enum class Field { Stay, Code, Quantity, Price }; // where the focus goes after a refusal
    struct Added
    {
        AddStatus status = AddStatus::Failed;
        QString message; // to show; empty for none
        Field focus = Field::Stay;
        int line = 0;    // the number the line took (Failed too: it stays used)
    };
    // The checks in order: an open desk, a quantity, the stock (when
    // Cupom.INI asks for it), a price, a quantity not 0; then the line.
    Added add(const Line &line);
    // The stock of a product in thousandths: the sum of ENTRADA - SAIDA over
    // its own ESTFIC rows (StockMovement::stockFromMovements), less what the
    // open sale already holds of it. Only advisory: another counter may sell
    // it meanwhile, and the closing lowers stock by one statement each.
    std::optional<qint64> stockLeft(const QString &code, QString *error);

    // "Sim" of the item cancel: the line with that number leaves the sale.
    // note: the cancelled-item note, when the coupon settings print one.
    bool cancel(const QString &lineText, QStringList *note);
    QStringList cancelNote(const QString &code, const QString &lineName, double quantity, double price);

    int lineCount() const;
    int lineCounter() const { return m_counter; }
    qint64 totalCents() const;
    // "     2345,60": the total as the screen shows it, 12 characters.
    QString totalText() const;
    static qint64 lineCents(double quantity, qint64 priceCents);
    // The sale emptied and numbered from 1 again, after F5.
    void discard();

    // F5: the refusal to show, empty when the sale goes to the closing.
    QString closingRefusal(const QString &operatorMaster, const QString &codeText) const;
    OpenSale openSale() const;

    // What one tick of the screen's timer does with the code box.
    enum class TickAction { Nothing, Label, AutoSale };
    struct Tick
    {
        TickAction action = TickAction::Nothing;
        Label label;             // Label: as readLabel
        std::optional<Product> product; // AutoSale: the product whose code the box holds
        QString error;
    };
    Tick tick(const QString &codeText, bool automaticSale);
    // The status line: the company, the state of the desk ("CAIXA LIVRE!",
    // "CAIXA OCUPADO!" with lines open, "CAIXA FECHADO!" with no desk open),
    // the terminal.
    QString statusLine() const;

    // Quantity "V": the amount received over the unit price, in its
    // shortest form; an answer that is no amount counts as the price
    // (quantity 1), and no price gives "1".
    static QString quantityFromAmount(const QString &answer, const QString &priceText);
    // A quantity box left: a text that is no number becomes "1".
    static QString quantityRule(const QString &text);

    static QString priceText(qint64 cents);

private:
    bool query(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error);
    std::optional<double> quantityOf(const Line &line, bool *ok) const;

    TTabela &m_t;
    QSqlDatabase m_db;
    QSqlQuery m_find;
    QSqlQuery m_stock;
    int m_counter = 0;
    struct LabelQuantity
    {
        QString code;
        QString shown;
        double exact = 0;
    };
    std::optional<LabelQuantity> m_label;
};
