/*
 * Builds filter trees and reads them two ways. The static makers produce leaves (an operator, a
 * field, up to two values) or And/Or/Not nodes holding parts, and a default-built predicate is
 * Op::True. matches() walks the tree with SQL's three-valued logic, where unknown counts as no
 * match. toSql() walks it into a parenthesized clause, asking the resolver for each leaf's column
 * and binding each value, converted to that column's type, through a placeholder. A value that
 * cannot be converted turns its leaf into an always-unknown comparison, and only an unknown field
 * fails.
 */
#include "data/Predicate.h"

#include "data/FieldValue.h"

#include <cmath>

Predicate::Predicate() = default;

// Builds a leaf without the case flag; the IgnoringCase makers set it afterwards.
Predicate Predicate::leaf(Op op, const QString &field, QVariantList values)
{
    Predicate p;
    p.m_op = op;
    p.m_field = field;
    p.m_values = std::move(values);
    return p;
}

Predicate Predicate::equal(const QString &field, const QVariant &value) { return leaf(Op::Equal, field, {value}); }
Predicate Predicate::notEqual(const QString &field, const QVariant &value) { return leaf(Op::NotEqual, field, {value}); }
Predicate Predicate::less(const QString &field, const QVariant &value) { return leaf(Op::Less, field, {value}); }
Predicate Predicate::lessEqual(const QString &field, const QVariant &value) { return leaf(Op::LessEqual, field, {value}); }
Predicate Predicate::greater(const QString &field, const QVariant &value) { return leaf(Op::Greater, field, {value}); }
Predicate Predicate::greaterEqual(const QString &field, const QVariant &value) { return leaf(Op::GreaterEqual, field, {value}); }
Predicate Predicate::between(const QString &field, const QVariant &low, const QVariant &high)
{
    return leaf(Op::Between, field, {low, high});
}
Predicate Predicate::startsWith(const QString &field, const QString &prefix) { return leaf(Op::StartsWith, field, {prefix}); }
Predicate Predicate::isNull(const QString &field) { return leaf(Op::IsNull, field, {}); }

Predicate Predicate::equalIgnoringCase(const QString &field, const QString &value)
{
    Predicate p = leaf(Op::Equal, field, {value});
    p.m_ignoreCase = true;
    return p;
}

Predicate Predicate::startsWithIgnoringCase(const QString &field, const QString &prefix)
{
    Predicate p = leaf(Op::StartsWith, field, {prefix});
    p.m_ignoreCase = true;
    return p;
}

Predicate Predicate::all(std::vector<Predicate> parts)
{
    Predicate p;
    p.m_op = Op::And;
    p.m_parts = std::move(parts);
    return p;
}

Predicate Predicate::any(std::vector<Predicate> parts)
{
    Predicate p;
    p.m_op = Op::Or;
    p.m_parts = std::move(parts);
    return p;
}

// Op::True on either side is dropped, so filters added one by one to the match-all default do not
// nest; || has no such shortcut.
Predicate Predicate::operator&&(const Predicate &other) const
{
    if (matchesAll())
        return other;
    if (other.matchesAll())
        return *this;
    return all({*this, other});
}

Predicate Predicate::operator||(const Predicate &other) const { return any({*this, other}); }

// Always exactly one part, which both the evaluator and the SQL negate.
Predicate Predicate::operator!() const
{
    Predicate p;
    p.m_op = Op::Not;
    p.m_parts = {*this};
    return p;
}

QStringList Predicate::fieldNames() const
{
    QStringList names;
    // Recursive walk through every part; names compare case-insensitively, so Name and NAME count
    // once and the first spelling is kept.
    std::function<void(const Predicate &)> walk = [&](const Predicate &p) {
        if (!p.m_field.isEmpty() && !names.contains(p.m_field, Qt::CaseInsensitive))
            names << p.m_field;
        for (const Predicate &part : p.m_parts)
            walk(part);
    };
    walk(*this);
    return names;
}

QList<QPair<QString, QVariant>> Predicate::pinnedFields() const
{
    QList<QPair<QString, QVariant>> pins;
    // Only a case-sensitive equal with a non-null value pins. And nodes pass on their parts' pins,
    // while Or and Not pass on none because neither forces a value. Example: equal(a, 1) &&
    // (equal(b, 2) || equal(c, 3)) pins only a.
    if (m_op == Op::Equal && !m_ignoreCase && !m_values.value(0).isNull())
        pins.append({m_field, m_values.value(0)});
    else if (m_op == Op::And)
        for (const Predicate &part : m_parts)
            pins += part.pinnedFields();
    return pins;
}

namespace {

// SQL's three values: And gives False once any part is False and Or gives True once any part is
// True; otherwise Unknown in any part outranks the neutral result.
enum class Truth { False, True, Unknown };

Truth truth(bool b) { return b ? Truth::True : Truth::False; }

QString textOf(const QVariant &v)
{
    bool ok = false;
    return FieldValue::coerce(v, QMetaType::QString, &ok).toString();
}

Truth evaluate(const Predicate &p, const Predicate::FieldReader &row)
{
    using Op = Predicate::Op;
    switch (p.op()) {
    case Op::True:
        return Truth::True;
    case Op::And: {
        Truth t = Truth::True;
        for (const Predicate &part : p.parts()) {
            const Truth r = evaluate(part, row);
            if (r == Truth::False)
                return Truth::False;
            if (r == Truth::Unknown)
                t = Truth::Unknown;
        }
        return t;
    }
    case Op::Or: {
        Truth t = Truth::False;
        for (const Predicate &part : p.parts()) {
            const Truth r = evaluate(part, row);
            if (r == Truth::True)
                return Truth::True;
            if (r == Truth::Unknown)
                t = Truth::Unknown;
        }
        return t;
    }
    case Op::Not: {
        // A Not without parts negates True and so gives False; negating Unknown stays Unknown.
        const Truth r = p.parts().empty() ? Truth::True : evaluate(p.parts().front(), row);
        return r == Truth::Unknown ? r : truth(r == Truth::False);
    }
    // IsNull is the one leaf that is never unknown: a null value reads as True.
    case Op::IsNull:
        return truth(row(p.field()).isNull());
    default:
        break;
    }

    // Every other leaf compares the row's value, and a null value makes it Unknown before any
    // comparison.
    const QVariant v = row(p.field());
    if (v.isNull())
        return Truth::Unknown;
    // Prefix and case-free leaves compare as text: the row value is turned to text whatever the
    // field's type, and a null search value is Unknown.
    if (p.op() == Op::StartsWith || p.ignoresCase()) {
        const QString search = p.values().value(0).toString();
        if (p.values().value(0).isNull())
            return Truth::Unknown;
        const Qt::CaseSensitivity cs = p.ignoresCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString text = textOf(v);
        if (p.op() == Op::StartsWith)
            return truth(text.startsWith(search, cs));
        return truth(text.compare(search, cs) == 0);
    }
    // An empty result from compareByValue means the two values cannot be compared, which is
    // Unknown too.
    const auto c0 = FieldValue::compareByValue(v, p.values().value(0));
    if (!c0)
        return Truth::Unknown;
    switch (p.op()) {
    case Op::Equal:
        return truth(*c0 == 0);
    case Op::NotEqual:
        return truth(*c0 != 0);
    case Op::Less:
        return truth(*c0 < 0);
    case Op::LessEqual:
        return truth(*c0 <= 0);
    case Op::Greater:
        return truth(*c0 > 0);
    case Op::GreaterEqual:
        return truth(*c0 >= 0);
    // Both ends included, low <= v <= high, and each end must be comparable.
    case Op::Between: {
        const auto c1 = FieldValue::compareByValue(v, p.values().value(1));
        if (!c1)
            return Truth::Unknown;
        return truth(*c0 >= 0 && *c1 <= 0);
    }
    default:
        return Truth::Unknown;
    }
}

// A comparison that no row satisfies and whose negation no row satisfies
// either: SQL's unknown, for a value that cannot be the column's type.
const char *const unknownSql = "(CAST(NULL AS INTEGER) = 0)";

// The placeholder for value compared with column, with the value converted
// to the column's type; false when it cannot be converted.
bool placeholder(const Predicate::Column &column, const QVariant &value, bool asText, QString *sql, QVariantList *params)
{
    // A null value gets no placeholder, so the caller writes the unknown comparison, just as a
    // comparison with NULL holds for no row in SQL.
    if (value.isNull())
        return false;
    if (asText) {
        const QString t = textOf(value);
        *sql = QStringLiteral("?");
        // A text longer than a bounded column gets a placeholder typed to its own length instead
        // of the column's. Example: 14 characters against a 10-character column become CAST(? AS
        // VARCHAR(14)).
        if (column.size > 0 && t.size() > column.size)
            *sql = QStringLiteral("CAST(? AS VARCHAR(%1))").arg(t.size());
        params->append(t);
        return true;
    }
    // A numeric column binds the value in the column's own type when it converts.
    if (FieldValue::isNumeric(column.type)) {
        bool ok = false;
        QVariant v = FieldValue::coerce(value, column.type, &ok);
        if (!ok) {
            // A fraction against an integer column still compares by value.
            const QVariant d = FieldValue::coerce(value, QMetaType::Double, &ok);
            if (!ok || d.isNull())
                return false;
            *sql = QStringLiteral("CAST(? AS DOUBLE PRECISION)");
            params->append(d);
            return true;
        }
        if (v.isNull())
            return false;
        *sql = QStringLiteral("?");
        params->append(v);
        return true;
    }
    // A text column takes the text path even for a leaf that is not textual, so 42 is bound as
    // text.
    if (FieldValue::isText(column.type))
        return placeholder(column, value, true, sql, params);
    // Any other column type binds in that type or not at all.
    bool ok = false;
    const QVariant v = FieldValue::coerce(value, column.type, &ok);
    if (!ok || v.isNull())
        return false;
    *sql = QStringLiteral("?");
    params->append(v);
    return true;
}

bool toSqlRec(const Predicate &p, const Predicate::ColumnResolver &resolver, QString *out, QVariantList *params, QString *error)
{
    using Op = Predicate::Op;
    switch (p.op()) {
    case Op::True:
        *out = QStringLiteral("(1 = 1)");
        return true;
    case Op::And:
    case Op::Or: {
        // An empty And is true and an empty Or is false, the same results evaluate() gives.
        if (p.parts().empty()) {
            *out = p.op() == Op::And ? QStringLiteral("(1 = 1)") : QStringLiteral("(1 = 0)");
            return true;
        }
        QStringList pieces;
        for (const Predicate &part : p.parts()) {
            QString s;
            // Parts append their params in clause order, which keeps the positional placeholders
            // aligned; a part that fails aborts the whole clause.
            if (!toSqlRec(part, resolver, &s, params, error))
                return false;
            pieces << s;
        }
        *out = QLatin1Char('(') + pieces.join(p.op() == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + QLatin1Char(')');
        return true;
    }
    case Op::Not: {
        QString s = QStringLiteral("(1 = 1)");
        // As in evaluate(), a Not without parts negates a true clause.
        if (!p.parts().empty() && !toSqlRec(p.parts().front(), resolver, &s, params, error))
            return false;
        *out = QStringLiteral("(NOT ") + s + QLatin1Char(')');
        return true;
    }
    default:
        break;
    }

    // Only an unknown field fails the conversion; values that cannot be bound are handled below.
    const auto column = resolver(p.field());
    if (!column) {
        if (error)
            *error = QStringLiteral("Campo desconhecido no filtro: %1").arg(p.field());
        return false;
    }
    const QString &col = column->expression;
    if (p.op() == Op::IsNull) {
        *out = QStringLiteral("(%1 IS NULL)").arg(col);
        return true;
    }

    const bool textual = p.op() == Op::StartsWith || p.ignoresCase();
    QString left = col;
    // Prefix and case-free tests on a non-text column cast the column to text of up to 64
    // characters.
    if (textual && !FieldValue::isText(column->type))
        left = QStringLiteral("CAST(%1 AS VARCHAR(64))").arg(col);
    // UPPER on both sides, here and on the placeholder below, makes the comparison case-free in
    // the database.
    if (p.ignoresCase())
        left = QStringLiteral("UPPER(%1)").arg(left);

    // Values go to a local list and join params only after every placeholder is made. A Between
    // whose high end fails therefore leaves no parameter behind for the unknownSql clause, which
    // has no placeholder.
    QVariantList mine;
    QString ph0, ph1;
    if (!placeholder(*column, p.values().value(0), textual, &ph0, &mine)) {
        *out = QString::fromLatin1(unknownSql);
        return true;
    }
    // The high end of Between binds in the column's type, like the low end of any non-textual
    // leaf.
    if (p.op() == Op::Between && !placeholder(*column, p.values().value(1), false, &ph1, &mine)) {
        *out = QString::fromLatin1(unknownSql);
        return true;
    }
    if (p.ignoresCase())
        ph0 = QStringLiteral("UPPER(%1)").arg(ph0);
    *params += mine;

    switch (p.op()) {
    case Op::Equal: *out = QStringLiteral("(%1 = %2)").arg(left, ph0); break;
    case Op::NotEqual: *out = QStringLiteral("(%1 <> %2)").arg(left, ph0); break;
    case Op::Less: *out = QStringLiteral("(%1 < %2)").arg(left, ph0); break;
    case Op::LessEqual: *out = QStringLiteral("(%1 <= %2)").arg(left, ph0); break;
    case Op::Greater: *out = QStringLiteral("(%1 > %2)").arg(left, ph0); break;
    case Op::GreaterEqual: *out = QStringLiteral("(%1 >= %2)").arg(left, ph0); break;
    case Op::Between: *out = QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(left, ph0, ph1); break;
    case Op::StartsWith: *out = QStringLiteral("(%1 STARTING WITH %2)").arg(left, ph0); break;
    default: *out = QString::fromLatin1(unknownSql); break;
    }
    return true;
}

}

// Unknown is not a match, as in a SQL WHERE.
bool Predicate::matches(const FieldReader &row) const { return evaluate(*this, row) == Truth::True; }

bool Predicate::toSql(const ColumnResolver &resolver, QString *clause, QVariantList *params, QString *error) const
{
    // Results go to locals, so on failure clause and params stay as the caller passed them; on
    // success params are appended to, not replaced.
    QVariantList collected;
    QString sql;
    if (!toSqlRec(*this, resolver, &sql, &collected, error))
        return false;
    *clause = sql;
    *params += collected;
    return true;
}
