#pragma once
#include "data/Predicate.h"

#include <QDate>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// One declared field of a dataset. Text sizes are in characters.
struct FieldDef
{
    enum class Kind { Data, Lookup, Calculated };
    QString name;                          // as the screens spell it; matched without regard to case
    QMetaType::Type type = QMetaType::QString; // Int, Double, QString, QDate, QByteArray (blob)
    int size = 0;
    QString displayFormat;                 // number pattern such as "0.00", empty for none
    Kind kind = Kind::Data;
    // Lookup fields: the value of lookupResult in lookupDataset's row whose
    // lookupKey equals this dataset's keyField; empty while that dataset is closed.
    QString keyField;
    class Dataset *lookupDataset = nullptr;
    QString lookupKey;
    QString lookupResult;
};

// The shared dataset the screens are written against: a current row that
// every holder sees, an order, a filter, and editing that writes through at
// once. Failures return false and leave the reason in lastError().
class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum LocateOption { NoOptions = 0, PartialKey = 1, CaseInsensitive = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    using QObject::QObject;
    ~Dataset() override = default;

    virtual QString name() const = 0;

    // Lifecycle. open() of an open dataset changes nothing.
    virtual bool open() = 0;
    virtual void close() = 0;
    bool active() const { return state() != State::Inactive; }
    virtual State state() const = 0;
    // For a caller that needed the dataset open: that its rows are not
    // there, with the reason its last open() gave; empty while it is open.
    QString closedReason() const
    {
        if (active())
            return QString();
        const QString why = lastError().trimmed();
        const QString text = QStringLiteral("Os dados de %1 não estão abertos.").arg(name());
        return why.isEmpty() ? text : text + QLatin1Char('\n') + why;
    }

    // Navigation over the rows in the current order and filter.
    virtual void first() = 0;
    virtual void prior() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
    virtual bool eof() const = 0;   // past the last row, or no rows
    virtual bool bof() const = 0;
    // Exact, and a table dataset may have to count its rows for it: grids use
    // span() instead.
    virtual int recordCount() const = 0;
    virtual bool isEmpty() const { return recordCount() == 0; }

    // Fields of the current row (lookup and calculated fields included).
    virtual QList<FieldDef> fields() const = 0;
    virtual bool hasField(const QString &field) const = 0;
    virtual QVariant value(const QString &field) const = 0; // null when there is no current row
    QString text(const QString &field) const { return value(field).toString(); }
    int asInt(const QString &field) const { return value(field).toInt(); }
    double asDouble(const QString &field) const { return value(field).toDouble(); }
    QDate asDate(const QString &field) const { return value(field).toDate(); }
    bool isNull(const QString &field) const { return value(field).isNull(); }
    // The value shown to the operator: the field's display format applied.
    virtual QString displayText(const QString &field) const = 0;
    // Only in Edit or Insert state; a text longer than its field is refused on post.
    virtual void setValue(const QString &field, const QVariant &value) = 0;

    // Order: field names separated by ";" ("Nome", "CODIGO;DATA"); empty is the table's own order.
    virtual void setIndexFieldNames(const QString &names) = 0;
    virtual QString indexFieldNames() const = 0;
    // Filter: kept while switched off, applied while switched on.
    virtual void setFilter(const Predicate &filter) = 0;
    virtual Predicate filter() const = 0;
    virtual void setFiltered(bool on) = 0;
    virtual bool filtered() const = 0;
    // Another order and another filter, switched on, at once: what setting
    // the order, switching the filter off, setting it and switching it on
    // gives, the rows read once (from the first in the new order and filter)
    // rather than at each step.
    virtual void setOrderAndFilter(const QString &names, const Predicate &filter)
    {
        setIndexFieldNames(names);
        setFiltered(false);
        setFilter(filter);
        setFiltered(true);
    }
    // Makes the first matching row in the current order current; false leaves the row where it was.
    virtual bool locate(const QString &field, const QVariant &value, LocateOptions options = NoOptions) = 0;

    // Positions for grids: the current row's place in the current order and
    // filter (from 0, -1 without a current row), moving to a place, and a
    // field of the row at a place without moving the current row.
    virtual int recNo() const { return -1; }
    virtual bool moveTo(int row) { Q_UNUSED(row); return false; }
    virtual QVariant valueAt(int row, const QString &field) const { Q_UNUSED(row); Q_UNUSED(field); return QVariant(); }
    virtual QString displayTextAt(int row, const QString &field) const { return valueAt(row, field).toString(); }
    // What a grid shows without counting rows: a run of consecutive rows, in
    // the current order and filter, that holds the current row and grows at
    // either end as the grid scrolls. Its rows are numbered from 0. A dataset
    // that holds all its rows makes them all the run, numbered as recNo().
    struct Span {
        int rows = 0;        // rows in the run
        int current = -1;    // the current row's place in the run; -1 without one
        bool atStart = true; // no row comes before the run
        bool atEnd = true;   // none after it
        // While epoch stays the same the run only grows or shrinks at its ends,
        // and front (the number of its first row, counted from any origin)
        // tells by how much at the front; a new epoch is a run elsewhere.
        quint64 epoch = 0;
        qint64 front = 0;
    };
    virtual Span span() const
    {
        Span s;
        s.rows = recordCount();
        s.current = recNo();
        return s;
    }
    // Reads rows before (or after) the run; false when none came or the run
    // may not grow that way now. rows: how many the caller needs, 0 for the
    // dataset's own step (which grows as the run is walked).
    virtual bool extendSpan(bool forward, int rows = 0) { Q_UNUSED(forward); Q_UNUSED(rows); return false; }
    // What a grid over the dataset asks for when it shows rows above the
    // current one: when the rows are read anew around a row (a locate, a new
    // order), rows before it too, with those from it on where one read can
    // bring both. 0, the default, reads from the row on.
    virtual void setRowsBefore(int rows) { Q_UNUSED(rows); }
    // A field of a row of the run as stored (never the edit buffer of a row
    // being inserted), and moving to a row of the run.
    virtual QVariant spanValue(int row, const QString &field) const { return valueAt(row, field); }
    virtual bool moveToSpan(int row) { return moveTo(row); }
    // A mark of the current row, to come back to it while it exists.
    virtual QVariant bookmark() const { return QVariant(); }
    virtual bool gotoBookmark(const QVariant &mark) { Q_UNUSED(mark); return false; }
    // What a lookup field of another dataset shows: resultField of the first
    // row, in the current order and filter, whose keyField equals key by
    // value; null while closed or when no row matches. The current row stays.
    virtual QVariant lookupValue(const QString &keyField, const QVariant &key, const QString &resultField) const
    {
        Q_UNUSED(keyField); Q_UNUSED(key); Q_UNUSED(resultField);
        return QVariant();
    }
    // The same, for a dataset that shows rows one after another (a grid, a
    // report): when key has to be read, nextKeys gives the keys its
    // following rows will ask for, and a dataset that reads from a server
    // reads them all in the same statement rather than one statement each.
    virtual QVariant lookupAhead(const QString &keyField, const QVariant &key, const QString &resultField,
                                 const std::function<QVariantList()> &nextKeys) const
    {
        Q_UNUSED(nextKeys);
        return lookupValue(keyField, key, resultField);
    }
    virtual bool readOnly() const { return false; }
    // Hands the values of fields (in that order) of every row, in the
    // current order and filter, to row until it returns false: for a pass
    // over many rows that only reads them (the figures of a report). A
    // table dataset reads them in one statement and keeps none of them;
    // this one walks the rows, so the current row moves. False, with the
    // reason in error, when a read on the way failed.
    virtual bool scanRows(const QStringList &fields, const std::function<bool(const QVariantList &values)> &row,
                          QString *error)
    {
        QVariantList values;
        for (first(); !eof(); next()) {
            values.clear();
            for (const QString &f : fields)
                values.append(value(f));
            if (!row(values))
                break;
        }
        if (readError().isEmpty())
            return true;
        if (error)
            *error = readError();
        return false;
    }

    // Editing. insert() starts a new row (the after-insert hook fills ID);
    // post() writes it, or the changed fields of an edited row, at once.
    //
    // A post writes the new values of the changed fields by the row's key;
    // it does not compare them with what the row held when it was read.
    // Several counters share one database, so a count or a number kept in a
    // row (times rented, promotion counters, a sale or coupon number, stock
    // on hand) must never be raised or lowered by reading it, changing it
    // and posting it: two counters doing that at once lose one of the
    // changes. Such a column moves only through the atomic step
    // (Counter::step, one UPDATE ... SET X = X + ?), and the dataset is read
    // again afterwards to show it. A row that must not have changed since it
    // was read (a copy another counter has just rented) is written by a
    // conditional update that refuses it, never by a post.
    virtual bool insert() = 0;
    virtual bool edit() = 0;
    virtual bool post() = 0;
    virtual void cancel() = 0;
    virtual bool remove() = 0; // deletes the current row at once
    virtual bool refresh() = 0;
    virtual QString lastError() const = 0;
    // Why the rows walked since the last open(), first() or refresh() stop
    // short of the real end: a read that failed on the way (the server lost,
    // a row the engine could not work out) ends a walk just as the last row
    // does. Empty while the rows seen are all there are.
    virtual QString readError() const { return QString(); }

    // Hooks the data module installs.
    std::function<bool(Dataset &)> afterInsert; // false cancels the insert; lastError set by the hook
    // Before a row being inserted or edited is written, whatever asked for
    // the post (a button, a move in a grid, a walk to another row): false
    // refuses it, the row stays in edit, lastError set by the hook.
    std::function<bool(Dataset &)> beforePost;
    std::function<bool(Dataset &)> afterPost;   // false makes post() report failure
    std::function<bool(Dataset &)> afterDelete; // false makes remove() report failure
    // Calculated fields without stored values: row gives the other fields of
    // the row being shown.
    std::function<QVariant(const Predicate::FieldReader &row, const QString &field)> calculate;
    // Lets a hook report why it failed.
    virtual void setLastError(const QString &text) { Q_UNUSED(text); }

signals:
    void currentChanged(); // another row became current
    void dataChanged();    // rows were added, removed, re-read, reordered or refiltered
    void stateChanged();   // open, close, edit, insert, post, cancel
    void fieldChanged(const QString &field); // setValue on the row being edited or inserted
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)
