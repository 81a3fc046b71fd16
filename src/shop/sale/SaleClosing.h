#pragma once
#include "sale/SaleBooking.h"
#include "sale/SaleCloser.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Dataset;

// The closing of one shop sale apart from its window: the figures (gross,
// discount by percent or value, net, the amount given and the change), the
// kind, the customer, the credit limit's look before the booking, the order
// handed to bookSale and the coupon of the sale booked. It shows nothing;
// each step says what the window is to show.

// The kinds of a sale as the closing names them.
namespace SaleKindText {
// The items the closing offers: "0-Venda a Vista", "5-Venda Cartão ",
// "3-C/Corrente Cliente".
QStringList items();
// The kind of an item: its first character; cash when it is no digit.
int kindOf(const QString &item);
// The word the coupon prints for the kind: "DINHEIRO", "CHEQUE",
// "C.CREDITO", "REC.DIVERSOS", "C. DEBITO".
QString couponWord(int kind);
}

// One line of the coupon: the line of the sale and what it charged, as the
// sale screen worked it out from the exact quantity.
struct SaleCouponLine
{
    SaleOrderLine line;
    qint64 cents = 0;
};

struct SaleCoupon
{
    QString companyName, companyAddress, companyCity, companyState, companyCnpj;
    QString phone;          // CouponPhone
    QString customerLabel;
    int terminal = 0;
    QString header;         // "Cx:03 - Cupom Num:00017"
    QDateTime at;
    QList<SaleCouponLine> lines;
    qint64 grossCents = 0;
    qint64 discountCents = 0;
    qint64 receivedCents = 0; // the amount given, the net when none was
    int kind = SaleKind::Cash;
    QString operatorName;
    QStringList messages;     // the coupon message lines, trimmed, the empty ones left out;
                              // each printed on as many coupon lines as it needs
    int endLines = 8;
};

// The 39-column sale coupon, line by line.
QStringList saleCouponLines(const SaleCoupon &coupon);

// The coupon's phone: line 0 of telefone.tel in the data folder, trimmed;
// when that file is missing (no screen writes it), the store phone of
// telefone.INI, which the company screen keeps.
QString couponPhone();

class SaleClosing
{
public:
    // The lines are read here: the open sale is emptied once the sale is booked.
    SaleClosing(const OpenSale &sale, const QSqlDatabase &db);

    // The texts the closing shows.
    static QString discountBox();       // "Desconto", as a refusal names it
    static QString notFoundMessage();   // "|      Cliente não Localizado...        |"
    static QString consumer();          // "Consumidor"
    static QString printQuestion();     // "           Imprimir Cupom?        "
    static QString printCaption();      // "Imprimir"

    const QSqlDatabase &database() const { return m_db; }
    int cashNumber() const { return m_cashNumber; }
    const QList<SaleCouponLine> &lines() const { return m_lines; }
    qint64 gross() const { return m_gross; }
    QString grossText() const { return m_grossText; } // as the sale screen showed it

    // The discount. A percent box holds a whole number or is "0"; a percent
    // above 0 sets the discount to that part of the gross, to the cent.
    // Past the gross (or below zero) the discount is refused, with error
    // naming the box, and stays as it was.
    static int percentOf(const QString &typed);
    bool setPercent(int percent, QString *error);
    bool setDiscount(qint64 cents, QString *error);
    qint64 discount() const { return m_discount; }
    qint64 net() const { return m_gross - m_discount; }
    QString discountText() const;  // as money is shown: "5,00"
    QString subTotalText() const;  // the net, "#####0.00" right-aligned in 12

    // The amount given; 0 when none was typed (the sale is then paid to the
    // cent: received() is the net).
    static QString givenBox();          // "Valor Entregue", as a refusal names it
    void setGiven(qint64 cents) { m_given = cents; }
    qint64 given() const { return m_given; }
    qint64 received() const { return m_given > 0 ? m_given : net(); }
    // What the window shows is what is booked: nothing given is paid to
    // the cent, no change and no shortfall.
    qint64 change() const { return received() - net(); }
    QString givenText() const;     // "###,##0.00" right-aligned in 12
    QString changeText() const;    // the same
    QString changeCaption() const; // "Troco", "Falta" below zero

    void setKind(int kind) { m_kind = kind; }
    int kind() const { return m_kind; }

    // The customer. The code box starts at the first customer's code, not
    // looked up; only a customer looked up in this window takes a sale on
    // account, and a sale of any kind is booked under the consumer (code 0,
    // "Consumidor") unless its customer was looked up here.
    struct Lookup
    {
        enum class Status { Found, Consumer, NotFound, Failed } status = Status::NotFound;
        QString code;     // the code box afterwards
        QString label;    // the customer label afterwards
        QString balance;  // "Saldo devedo" afterwards
        QString message;  // NotFound, Failed: to show
    };
    // The code the box starts at: the first customer in code order of the
    // open customer dataset, "0" when there is none. It goes back to the
    // row it was on.
    static QString firstCustomerCode(Dataset &customers);
    // Opening: the code box at code, not looked up, the label "Consumidor".
    // The balance of the code, or nothing (error says why).
    std::optional<QString> start(const QString &code, QString *error);
    // Leaving the code box with a code: the customer of that code looked up;
    // "0" is the consumer. An empty box is for the search, not for this.
    Lookup lookUp(const QString &typed);
    // The customer the search chose.
    Lookup chosen(int code, const QString &name);
    // Each change of the code box: the customer looked up is no longer the
    // one the box names, until it is looked up again (the label is the
    // consumer's meanwhile).
    void codeEdited(const QString &text);
    // The code the box names, looked up or not.
    int customerCode() const { return m_code; }
    QString customerLabel() const { return m_label; }
    bool customerLookedUp() const { return m_lookedUp; }

    // Why the sale cannot go as it stands, before anything is asked of the
    // database; empty when it may. The customer's refusal is the code box's,
    // givenRefusal() the amount given's: a cash sale paid short (an amount
    // given that is not 0 and below the net) names what is missing.
    QString refusal() const;
    QString givenRefusal() const;
    // The credit limit's look before the booking (the booking looks again on
    // the customer's locked row): always true but on account, where the net
    // must stay within the customer's CAPITAL. Nothing when the figures
    // could not be read, and error says why.
    std::optional<bool> creditAllowed(QString *error) const;

    // What bookSale writes, every date column date.
    SaleOrder order(const QDate &date, qint64 token) const;
    // The coupon of the sale booked with numbers, with the company, the
    // terminal and the operator of this run, the phone and message lines as
    // read when the window opened.
    SaleCoupon coupon(const SaleNumbers &numbers, const QDateTime &at, const QString &phone, const QStringList &messages) const;

private:
    QSqlDatabase m_db;
    int m_cashNumber = 0;
    int m_seller = 1;
    qint64 m_gross = 0;
    QString m_grossText;
    QList<SaleCouponLine> m_lines;
    qint64 m_discount = 0;
    qint64 m_given = 0;
    int m_kind = SaleKind::Cash;
    int m_code = 0;
    QString m_label;
    bool m_lookedUp = false;
};
