#pragma once
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

// The shop's one cash desk, shared by every counter: the one row of
// CONTCAIXA holds the open cash number (0 while closed) and the last number
// issued; each opening adds its CONTDATA row (date, opening float, and the
// coupon counter the sale closing raises).
//
// Every change is one conditional statement on that row, so two counters
// never open one number twice, close a desk they never saw, or reopen over
// an open one: the statement names the state it expects, and when the row is
// no longer in it nothing is written and the state found is told instead.
// Each change also counts itself in MUDANCAS, and a close names the count
// it was shown: a desk closed and reopened under the same number on another
// counter is no longer the desk a screen left open shows.
class CashDesk
{
public:
    struct State
    {
        bool hasRow = false; // a database always has the row; see SchemaUpgrade
        int id = 0;
        int open = 0;   // the open cash number, 0 while closed
        int issued = 0; // the last cash number issued
        int changes = 0; // openings, closings and reopenings so far
        bool isOpen() const { return open != 0; }
    };

    enum class Outcome {
        Done,          // opened (number), closed or reopened (number)
        AlreadyOpen,   // the desk was open: nothing written
        AlreadyClosed, // the desk was closed: nothing written
        ChangedElsewhere, // a close found the desk changed since it was read (number: the one open now): nothing written
        NotIssued,     // a reopening of a number that was never opened: nothing written
        Nothing,       // a reopening with 0: the desk stays closed
        Failed,        // the database refused; error says why
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int number = 0; // the cash number opened or reopened
        QString error;
    };

    explicit CashDesk(const QSqlDatabase &db);

    // Reads the row again; false with the reason (the state stays as it was).
    bool refresh(QString *error = nullptr);
    const State &state() const { return m_state; }

    // A new cash desk under the next number: that number becomes the open
    // one and the last issued, and its CONTDATA row takes date and float.
    Result open(const QDate &date, qint64 floatCents);
    // Closes the desk as this one last read it: the same number open and
    // no change in between.
    Result close();
    // Makes an earlier number the open one again, while the desk is closed:
    // a number up to the last issued that has its CONTDATA row. 0 does nothing.
    Result reopen(int number);

    // "0000003": the open number as the screens show it.
    static QString numberText(int number);

private:
    // After a statement that found the row in another state: reads it and
    // names what it found.
    Result found(Outcome whenOpen, Outcome whenClosed);
    Result done(int number, const State &after);
    bool change(const QString &sql, const QVariantList &values, const std::function<bool(const State &after, QString *error)> &then,
                bool *hit, State *after, QString *error);
    bool hasOpening(int number, bool *has, QString *error) const;

    QSqlDatabase m_db;
    State m_state;
};
