#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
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

private:
    Op m_op = Op::True;
    QString m_field;
    QVariantList m_values;
    std::vector<Predicate> m_parts;
};
