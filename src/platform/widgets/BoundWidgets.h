#pragma once
#include "data/Dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <optional>

class MaskEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// A widget that shows one field of a dataset's current row and writes what
// the operator types into it. The binding is a child of the widget and goes
// with it. The widget follows the dataset's current row, its state (open,
// close, edit, insert, post, cancel) and its re-reads; a value set by code
// through Dataset::setValue is shown after refresh().
//
// Editing the widget puts the row into edit state (Dataset::edit()) at the
// first change and writes the field with setValue at each change that makes
// a value of the field's type (read as Format reads typed numbers and
// dates); posting stays with the screen. A text that is no value of the
// field (letters in a number, half a date) writes nothing, and puts back
// into the row the value it held before the typing began: "12a" leaves no
// 12 behind, nor "999999999,99" the 99999999 it passed through, so a post
// made meanwhile stores only what was typed. Leaving the widget with such a
// text shows the field's value again and emits inputRejected, so nothing
// that was not stored is left on show.
class BoundField : public QObject
{
    Q_OBJECT
public:
    Dataset *dataset() const { return m_data; }
    QString field() const { return m_field; }
    QWidget *widget() const { return m_widget; }

    // Shows the current row's value again.
    void refresh();

    // A money field: the text is read by the one amount rule (Amount::parse:
    // cents, no sign, no exponent, at most Amount::MaxCents) and written as
    // the double of those cents; any other text is no value of the field.
    void setMoney(bool money = true) { m_money = money; }
    bool isMoney() const { return m_money; }
    // A number field that takes no value below zero: "-7" is no value of it
    // (not 7, nor -7).
    void setNoSign(bool noSign = true) { m_noSign = noSign; }

signals:
    void editRefused(const QString &error);    // the row could not be put into edit state
    void inputRejected(const QString &text);   // left holding a text that is no value of the field

protected:
    BoundField(QWidget *widget, Dataset *data, const QString &field);

    virtual void show(const QVariant &value) = 0;
    // The widget's text as a value of the field; empty when it is none.
    std::optional<QVariant> fromText(const QString &text) const;
    QString toText(const QVariant &value) const;

    // Writes a value the operator gave; false when the row could not be edited.
    bool write(const QVariant &value);
    // What the operator typed into a box: a value is written; no value puts
    // back what the row held before the typing began. False when the row
    // could not be edited.
    bool typed(const std::optional<QVariant> &value);
    // The box is left holding text, a value of the field or not; with no
    // value the field is shown again and inputRejected emitted.
    void left(bool isValue, const QString &text);

    FieldDef definition() const;
    bool showing() const { return m_showing; }

private:
    bool ensureEditing();

    QPointer<Dataset> m_data;
    QString m_field;
    QWidget *m_widget;
    bool m_showing = false;
    bool m_writing = false;
    bool m_money = false;
    bool m_noSign = false;
    // The field's value when the typing began, until the field is shown again.
    std::optional<QVariant> m_before;
    bool m_wrote = false; // the typing wrote something over m_before
};

// A line edit bound to a field: shows the field's display text, limits the
// length to the field's size and is at least wide enough to show that many
// characters, and is read-only for lookup and calculated fields.
class BoundLineEdit : public BoundField
{
    Q_OBJECT
public:
    BoundLineEdit(QLineEdit *edit, Dataset *data, const QString &field);

protected:
    void show(const QVariant &value) override;

private:
    QLineEdit *m_edit;
};

// A memo bound to a text or text-blob field.
class BoundMemo : public BoundField
{
    Q_OBJECT
public:
    BoundMemo(QPlainTextEdit *memo, Dataset *data, const QString &field);

protected:
    void show(const QVariant &value) override;

private:
    QPlainTextEdit *m_memo;
};

// A date box bound to a date field: a blank box is a null date, a whole date
// is written as it is completed.
class BoundDateBox : public BoundField
{
    Q_OBJECT
public:
    BoundDateBox(MaskEdit *box, Dataset *data, const QString &field);

protected:
    void show(const QVariant &value) override;

private:
    MaskEdit *m_box;
};

// A drop-down list bound to a code field: each item shows a name and stores
// a code. The items come from the rows of another dataset (its key and
// display fields, followed while that dataset opens, closes and re-reads)
// or from a fixed list. A field value that is no item's code shows nothing.
class BoundLookupCombo : public BoundField
{
    Q_OBJECT
public:
    struct Item {
        QVariant code;
        QString text;
    };

    BoundLookupCombo(QComboBox *combo, Dataset *data, const QString &field);

    void setItems(const QList<Item> &items);
    // Reads the items from list, leaving its current row where it was.
    void setItems(Dataset *list, const QString &keyField, const QString &displayField);
    QList<Item> items() const { return m_items; }

protected:
    void show(const QVariant &value) override;

private:
    void reload();
    void fill(const QList<Item> &items);

    QComboBox *m_combo;
    QList<Item> m_items;
    QPointer<Dataset> m_list;
    QString m_keyField;
    QString m_displayField;
    QList<QMetaObject::Connection> m_listConnections;
};
