#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

// The rows of a table counted a slice at a time between the events of the
// loop, so that counting a large table never holds a window back nor the
// keys typed into it: each slice is one short read of the next rows in the
// order of the table's key column (an identifier: indexed, no value
// twice); the rows whose key is null are counted last. While a transaction is open on the
// connection the next slice waits for it to end, so that no slice reads
// inside another unit's work. table and key are names the program writes,
// never typed text.
class PacedCount : public QObject
{
    Q_OBJECT
public:
    PacedCount(const QString &connectionName, const QString &table, const QString &key, QObject *parent = nullptr);

    // Counts anew; a count under way starts over.
    void start();
    bool running() const { return m_step.isActive(); }
    // Rows read in one slice: about a millisecond's read.
    void setSliceRows(int rows) { m_sliceRows = qMax(1, rows); }

signals:
    void counted(int rows);
    void failed(const QString &error);

private:
    void slice();
    bool fail(const QString &error);

    QString m_connection;
    QString m_name;
    QString m_table; // quoted, as the statements name them
    QString m_key;
    QTimer m_step;
    int m_sliceRows = 2048;
    bool m_started = false; // a slice has been read: m_last bounds the next
    bool m_keyed = true;    // slices of keys still to read (then the null keys)
    qint64 m_last = 0;
    int m_rows = 0;
};
