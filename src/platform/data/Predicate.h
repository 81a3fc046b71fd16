#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A dataset filter as a typed expression, never as text built from what the
// operator typed. Evaluated on a row by in-memory datasets and turned into a
// WHERE clause with bound parameters by table datasets. Comparison is by
// value: the text '42' equals the integer 42.
class Predicate
{
public:
    enum class Op { True, Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Between, StartsWith, IsNull, And, Or, Not };

    Predicate(); // matches every row

    static Predicate equal(const QString &field, const QVariant &value);
    static Predicate notEqual(const QString &field, const QVariant &value);
    static Predicate less(const QString &field, const QVariant &value);
    static Predicate lessEqual(const QString &field, const QVariant &value);
    static Predicate greater(const QString &field, const QVariant &value);
    static Predicate greaterEqual(const QString &field, const QVariant &value);
    static Predicate between(const QString &field, const QVariant &low, const QVariant &high); // both ends included
    // The "*" pattern written after a prefix: the field's text begins with prefix (case-sensitive).
    static Predicate startsWith(const QString &field, const QString &prefix);
    static Predicate isNull(const QString &field);
    // Equality and prefix that ignore case (the case-insensitive locate).
    static Predicate equalIgnoringCase(const QString &field, const QString &value);
    static Predicate startsWithIgnoringCase(const QString &field, const QString &prefix);
    static Predicate all(std::vector<Predicate> parts);
    static Predicate any(std::vector<Predicate> parts);
    Predicate operator&&(const Predicate &other) const;
    Predicate operator||(const Predicate &other) const;
    Predicate operator!() const;

    Op op() const { return m_op; }
    const QString &field() const { return m_field; }
    const QVariantList &values() const { return m_values; }
    const std::vector<Predicate> &parts() const { return m_parts; }
    bool matchesAll() const { return m_op == Op::True; }
    bool ignoresCase() const { return m_ignoreCase; }
    // Every field the predicate names, once each.
    QStringList fieldNames() const;

    // Evaluation on one row: row(field) gives the field's value in the
    // field's own type. Nulls make a comparison unknown, as in SQL, so
    // !equal(f, v) does not match a row whose f is null.
    using FieldReader = std::function<QVariant(const QString &field)>;
    bool matches(const FieldReader &row) const;

    // SQL: resolver names the column of a field and its type, or nothing for
    // an unknown field. The clause holds only "?" placeholders; params get
    // the values converted to the column types.
    struct Column {
        QString expression; // already quoted
        QMetaType::Type type = QMetaType::QString;
        int size = 0;       // characters of a text column, 0 when unbounded
    };
    using ColumnResolver = std::function<std::optional<Column>(const QString &field)>;
    bool toSql(const ColumnResolver &resolver, QString *clause, QVariantList *params, QString *error = nullptr) const;

    // The fields that the predicate pins to one value (equal leaves joined
    // by "and" at the top), with those values.
    QList<QPair<QString, QVariant>> pinnedFields() const;

private:
    static Predicate leaf(Op op, const QString &field, QVariantList values);
    Op m_op = Op::True;
    bool m_ignoreCase = false;
    QString m_field;
    QVariantList m_values;
    std::vector<Predicate> m_parts;
};
