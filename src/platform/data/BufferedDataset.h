#pragma once
#include "data/Dataset.h"

#include <QHash>
#include <vector>

// The match a locate looks for: equal, or begins with for a partial key;
// a null value finds a null field.
Predicate locatePredicate(const QString &field, const QVariant &value, Dataset::LocateOptions options);

// What table and in-memory datasets share: the declared fields, the edit
// buffer of the row being edited or inserted, lookup and calculated fields,
// display formats, and the order of the editing steps. Subclasses keep the
// rows and write them.
class BufferedDataset : public Dataset
{
    Q_OBJECT
public:
    explicit BufferedDataset(const QString &name, QObject *parent = nullptr);

    QString name() const override { return m_name; }
    State state() const override { return m_state; }
    QList<FieldDef> fields() const override { return m_fields; }
    bool hasField(const QString &field) const override { return fieldIndex(field) >= 0; }
    int fieldIndex(const QString &field) const;
    QVariant value(const QString &field) const override;
    QString displayText(const QString &field) const override;
    QString displayTextAt(int row, const QString &field) const override;
    QVariant valueAt(int row, const QString &field) const override;
    void setValue(const QString &field, const QVariant &value) override;
    QString lastError() const override { return m_error; }
    void setLastError(const QString &text) override { m_error = text; }
    bool readOnly() const override { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }

    // A lookup field: resultField of source's row whose sourceKey equals this
    // row's keyField; empty while source is closed. Text is cut to size.
    void addLookupField(const QString &name, QMetaType::Type type, int size, const QString &keyField,
                        Dataset *source, const QString &sourceKey, const QString &sourceResult);
    // A calculated field: given by calculate when set, else kept with the row
    // as its user sets it.
    void addCalculatedField(const QString &name, QMetaType::Type type, int size = 0, const QString &displayFormat = QString());
    // A field not known yet (a table's columns are read at open) takes it when it is.
    void setDisplayFormat(const QString &field, const QString &format);
    // True while the row being edited or inserted differs from what was read.
    bool modified() const;

    bool insert() override;
    bool edit() override;
    bool post() override;
    void cancel() override;
    bool remove() override;

protected:
    // Rows hold one value per field, in field order (lookup slots unused).
    virtual const QVariantList *currentRow() const = 0;
    virtual const QVariantList *rowAt(int row) const = 0;
    // The stored value of a data field of a row (table datasets read large
    // columns only when they are asked for).
    virtual QVariant storedValue(const QVariantList &row, int field) const { return row.value(field); }
    // The values of field in the rows shown near row (those after it
    // first), for a lookup to read together with row's own; none by default.
    virtual QVariantList keysNear(const QVariantList &row, int field) const
    {
        Q_UNUSED(row); Q_UNUSED(field);
        return {};
    }
    virtual bool prepareEdit() { return true; }
    virtual void editStarted() {}
    // Writes the buffer: changed lists the fields to write. On success the
    // subclass makes the written row current.
    virtual bool writeRow(bool inserting, const QVariantList &before, const QVariantList &after, const QList<int> &changed) = 0;
    virtual bool deleteCurrent() = 0;
    // Posts a pending edit before the current row moves; false when it fails.
    bool checkBrowse();

    void setState(State state);
    bool fail(const QString &text);
    void setDataFields(const QList<FieldDef> &dataFields);
    QVariantList emptyRow() const;
    int dataFieldCount() const { return m_dataFields; }
    const FieldDef &fieldAt(int i) const { return m_fields.at(i); }
    int fieldCount() const { return int(m_fields.size()); }
    bool editing() const { return m_state == State::Edit || m_state == State::Insert; }
    Predicate::FieldReader readerFor(const QVariantList &row) const;
    Predicate::FieldReader currentReader() const;
    // The value of field i in row, lookup and calculated fields included.
    QVariant fieldValue(const QVariantList &row, int i) const;
    QString format(int i, const QVariant &v) const;

    mutable QString m_error;

private:
    void reindex();
    QString m_name;
    State m_state = State::Inactive;
    QList<FieldDef> m_fields;
    int m_dataFields = 0;
    QHash<QString, int> m_index; // upper-case names
    QHash<QString, int> m_exact; // names as declared
    QHash<QString, QString> m_formats; // display formats of fields not declared yet
    bool m_readOnly = false;
    QList<Dataset *> m_sources; // datasets the lookup fields read
    QVariantList m_buffer;
    QVariantList m_before;
    std::vector<bool> m_touched;
    QString m_badValue; // a value that could not take its field's type, refused on post
};
