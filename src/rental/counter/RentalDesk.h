#pragma once
#include "account/AccountFigures.h"
#include "counter/RentalBooking.h"
#include "counter/RentalRules.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class Dataset;
class MemDataset;
class RentalCheckout;
class TTabela;

// The rental counter apart from its window: the customer on screen and its
// checks, the copy looked up with its price and due date, the cart with the
// promotion counters of its copies, and the confirmation. It works on the
// data module's datasets (their current rows follow the customer and the
// copy, as the other screens expect) and on the connection they use. It
// shows nothing: each step says what the screen is to show.
//
// It cannot be brought into a wrong state: a copy enters the cart only for
// an accepted customer, with a copy found and a readable due date; the
// customer cannot change while the cart holds copies.
class RentalDesk
{
public:
    struct Customer
    {
        QVariant id;
        int code = 0;
        QString name;
        QDate birth;
    };
    struct Copy
    {
        QVariant id;
        QString code;
        QString title;
        QVariant status;      // as read, for the confirmation's check
        QVariant timesRented; // likewise
        qint64 price = 0;     // cents
        QDate due;
    };

    enum class CustomerStatus { Accepted, NoCode, NotFound, Blocked, Locked, Failed };
    struct CustomerCheck
    {
        CustomerStatus status = CustomerStatus::NoCode;
        QString codeText;  // what the code field shows afterwards
        QString message;   // to show; empty for none
        bool birthday = false;
    };

    enum class CopyStatus { Found, Empty, InCart, NotFound, Failed };
    struct CopyCheck
    {
        CopyStatus status = CopyStatus::Empty;
        QStringList messages; // to show in this order
        bool rented = false;  // found, but its status is "Locado"
        bool reserved = false;
    };

    struct Step
    {
        bool ok = false;
        QString message; // why not, to show
    };

    // The messages of the screen, exactly as shown.
    static QString blockedMessage();
    static QString notFoundMessage();
    static QString selectCustomerMessage();    // a copy looked up without a customer
    static QString chooseCustomerFirstMessage(); // "[F3]" or "[F5]" without a customer
    static QString rentedBeforeMessage();
    static QString alreadySelectedMessage();
    static QString notAvailableMessage();
    static QString copyNotFoundMessage();
    static QString noPriceTableMessage();
    static QString fillErrorMessage();
    static QString customerLockedMessage();
    // The box of the price a supervisor types after "[F4] Alterar valor".
    static QString priceBoxName();

    RentalDesk(TTabela &tables, const QSqlDatabase &db);

    // The screen opening: the cart emptied, the datasets opened, the
    // promotion settings read. False with the reason.
    bool open(QString *error);
    // The screen closing: the cart is dropped and the datasets closed.
    void close();

    const RentalRules::PriceSettings &priceSettings() const { return m_price; }
    const RentalRules::CountPromotions &promotions() const { return m_promotions; }

    // Customer

    // Looks up a typed code: accepted, or refused (unknown, blocked) with
    // no customer left on screen. Refused with the customer kept while the
    // cart holds copies of another one. rentalDate decides the birthday.
    CustomerCheck checkCustomer(const QString &typed, const QDate &rentalDate);
    const std::optional<Customer> &customer() const { return m_customer; }
    bool customerLocked() const; // the cart holds copies
    AccountBalance balance() const { return m_balance; }
    CopiesHeld copiesHeld() const { return m_held; }
    // The list of copies the customer holds: the header, a rule, a line per
    // copy out. Without a customer, the header and the rule only.
    QStringList heldCopies(const QString &header, QString *error = nullptr) const;
    static QString leavingHeader(); // after the code field is left
    static QString searchHeader();  // after the customer search

    // Copy

    CopyCheck lookupCopy(const QString &typed);
    const std::optional<Copy> &copy() const { return m_copy; }
    void clearCopy() { m_copy.reset(); }
    // The price in cents a supervisor typed for the copy on screen.
    void setPrice(qint64 price);

    // Cart

    // "[F3] Incluir": the copy on screen, which must be the one whose code
    // the code field holds, with the due date typed; the customer's
    // promotion counters move once the row is sure to enter the cart; ask
    // shows the promotion dialogs. A due date before the rental date
    // (today when rentalDate is not a date) is refused.
    Step add(const QString &codeText, const QString &dueText, const RentalRules::PromotionAsk &ask,
             const QDate &rentalDate = QDate());
    // "[F7]": the cart's current row leaves it and takes back what it did
    // to the counters. False when the cart is empty.
    bool removeCurrent();
    qint64 total() const; // cents
    int cartSize() const;

    // Why the cart cannot be rented on rentalDate: a copy due before it
    // (the rental date changed after the copy was added); empty when it can.
    QString dueBeforeRental(const QDate &rentalDate) const;
    static QString dueBeforeRentalMessage(const QDate &due, const QDate &rentalDate);

    // "[F5]", after the checkout said yes: the whole rental in one
    // transaction; the cart is emptied only when it was committed.
    Step confirm(int control, const QDate &rentalDate, int paymentForm, RentalCheckout &checkout);
    // A confirmation whose connection was lost may have been written all
    // the same: whether the rental numbered control is in the database, and,
    // when it is, the cart emptied as a committed confirmation empties it.
    std::optional<bool> isBooked(int control, QString *error) const;
    void bookedAfterAll();

private:
    struct CartRow
    {
        BookedCopy copy;
        RentalRules::Counters delta{};
    };
    bool readSettings(QString *error);
    void dropCustomer();
    bool moveCounters(const RentalRules::Counters &delta, RentalRules::Counters *after, QString *error);
    bool exists(const QString &sql, const QVariantList &values, bool *found, QString *error) const;
    bool cartHolds(const QString &code) const;

    TTabela &m_t;
    QSqlDatabase m_db;
    RentalRules::PriceSettings m_price;
    RentalRules::CountPromotions m_promotions;
    std::optional<Customer> m_customer;
    AccountBalance m_balance;
    CopiesHeld m_held;
    std::optional<Copy> m_copy;
    QHash<QString, CartRow> m_rows; // by copy code, the rows of the cart
};
