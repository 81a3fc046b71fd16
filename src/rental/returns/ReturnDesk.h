#pragma once
#include <QDate>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class MemDataset;

namespace ReturnRules {

// Late days of a copy due on due and brought back today: the days from the
// day after the due date to today, both included, less those listed as not
// charged (a day listed twice counts once). With dueDayRule the due date
// itself, when it is listed, takes one day more off. Never below 0; 0 when
// either date is missing.
int lateDays(const QDate &due, const QDate &today, const QSet<QDate> &notCharged, bool dueDayRule);

// The days listed in LOCARDATA from first to last, both included.
bool daysNotCharged(const QSqlDatabase &db, const QDate &first, const QDate &last, QSet<QDate> *days,
                    QString *error = nullptr);

}

// The return counter apart from its window: the copies gathered for one
// customer, with their late days and fees, in the in-memory list TabDevo.
// It reads the open rentals afresh from the database at each look-up and
// writes nothing; it shows nothing, each step says what the screen is to show.
class ReturnDesk
{
public:
    // One open-rental row (LOCARFIC) as looked up.
    struct OpenRental
    {
        int id = 0;        // LOCARFIC.ID: the row the payment deletes
        QString code;      // copy code
        QString customer;  // CLIENTE as stored: the code without leading zeros
        QDate due;         // DTLOCACAO
        qint64 value = 0;  // VALOR, cents
    };

    enum class Status {
        Found,         // the customer is now fixed; the screen asks and then add()s
        NotRented,     // no open rental of that copy
        OtherCustomer, // the list is another customer's
        AlreadyListed, // the copy is in the list already
        Failed,        // the database did not answer; message says why
    };
    struct Lookup
    {
        Status status = Status::NotRented;
        OpenRental rental;
        QString message; // to show; empty for Found
    };

    // The customer path for one customer.
    struct Gathered
    {
        bool refused = false;   // the list is another customer's; nothing added
        QString message;        // to show when refused or failed
        int added = 0;
        int skipped = 0;        // copies that were in the list already
        std::optional<OpenRental> last; // the last copy added, shown on screen
    };

    static QString notRentedMessage();
    static QString alreadyListedMessage();
    static QString otherCustomerMessage(const QString &previous, const QString &current);

    explicit ReturnDesk(const QSqlDatabase &db);
    ~ReturnDesk();

    // TabDevo, in order of CODIGO. Fields CLIENTE, LOCACAO (due date),
    // DEVOLUCAO (today), VALOR, DIAS, TOTAL, CODIGO and IDFIC, the open-rental row.
    MemDataset &list() const { return *m_list; }

    // The customer whose copies the list holds; empty while none is fixed.
    // Once fixed only closing the screen releases it.
    QString customer() const { return m_customer; }
    bool customerFixed() const { return !m_customer.isEmpty(); }

    // The look-up by copy code: the open rental of that copy (the fixed
    // customer's when the copy is out twice), the customer fixed from it.
    Lookup lookUp(const QString &code);

    // Appends the copy with its late days and fee (feePerDay x late days, in
    // cents). customerPath applies the due-day rule of the customer path. A
    // fee, or a list's fees, past what an amount holds is refused, naming
    // the fee's box; nothing is added then.
    bool add(const OpenRental &rental, qint64 feePerDay, bool customerPath, QString *error = nullptr);

    // Another customer than the fixed one: message to show.
    bool refuses(const QString &customer, QString *message) const;
    // Every copy the customer holds that is not in the list yet, without a
    // question; refused when the list is another customer's.
    Gathered addAllOf(const QString &customer, qint64 feePerDay);
    // The customer path fixes its customer even when nothing was added.
    void fixCustomer(const QString &customer);

    // Removes the list's current row; false when the list is empty.
    bool removeCurrent();

    // The sum of TOTAL over the list, in cents.
    qint64 fees() const;

    // "Taxa de Atraso", the box of the fee per day.
    static QString feeBox();

    QString customerName(const QString &customer) const;
    QString titleName(const QString &code) const;

private:
    bool listed(const QString &code) const;
    bool openRentals(const QString &sql, const QVariantList &values, QList<OpenRental> *rows, QString *error) const;

    QSqlDatabase m_db;
    std::unique_ptr<MemDataset> m_list;
    QString m_customer;
};
