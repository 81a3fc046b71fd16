/*
 * Turns what the title screen's boxes hold into writes on PAGARQ and its ledger PAGFIC, and keeps
 * the loaded title and the registering and settling modes between calls. confirm first reads every
 * box through read, which refuses with the box to focus. When registering, it then inserts the
 * title and its "D" row through RegistryCodeBox; otherwise it updates the title found by number,
 * adding BAIXA and a "C" row when settling. remove and clearSettlement act only on the loaded
 * title and pick its ledger rows with TitleLedgerRows. Each write runs in one TransactionScope; a
 * committed confirm ends both modes and unloads the title.
 */
#include "payables/PayablesDesk.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/SqlSteps.h"
#include "data/ReadRows.h"
#include "data/Transaction.h"
#include "registry/RegistryCodeBox.h"
#include "shell/UnitBiblioteca.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

using Outcome = PayablesDesk::Outcome;
using Status = PayablesDesk::Outcome::Status;

// The SELECT list that titleOf reads by position: the order of these twelve columns must match its
// indexes 0 to 11.
const QString TitleColumns = QStringLiteral("ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO, BANCO, OBS");

// Nulls that still carry their type (int, double, QDate), for binding a column whose box was left
// empty.
QVariant nullInt() { return QVariant(QMetaType::fromType<int>()); }
QVariant nullDouble() { return QVariant(QMetaType::fromType<double>()); }
QVariant nullDate() { return QVariant(QMetaType::fromType<QDate>()); }

// Builds a PayableTitle from a row read with TitleColumns. A null supplier, amount or kind becomes
// a null QVariant rather than zero, and each stored double amount becomes cents through
// Amount::fromDouble, so entryOf can tell an empty box from 0,00.
PayableTitle titleOf(const QSqlQuery &q)
{
    PayableTitle t;
    t.id = q.value(0).toInt();
    t.number = q.value(1).toString();
    t.supplier = q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toInt());
    t.supplierName = q.value(3).toString();
    t.issue = q.value(4).toDate();
    t.due = q.value(5).toDate();
    t.settled = q.value(6).toDate();
    t.value = q.value(7).isNull() ? QVariant() : QVariant(Amount::fromDouble(q.value(7).toDouble()));
    t.interest = q.value(8).isNull() ? QVariant() : QVariant(Amount::fromDouble(q.value(8).toDouble()));
    t.kind = q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toInt());
    t.bank = q.value(10).toString();
    t.notes = q.value(11).toString();
    return t;
}

// An outcome that writes nothing and carries the message to show and the box the screen focuses.
Outcome refused(const QString &message, TitleBox focus)
{
    Outcome o;
    o.status = Status::Refused;
    o.message = message;
    o.focus = focus;
    return o;
}

Outcome written()
{
    Outcome o;
    o.status = Status::Written;
    return o;
}

// The boxes read for a write. A box left empty is not written: on a
// change the column keeps what it held.
struct Reading
{
    // Always written on a change, trimmed, unlike the optional fields below.
    QString number;
    std::optional<int> supplier; // only a whole number is a supplier code
    std::optional<QDate> issue, due, settlement;
    std::optional<int> kind;     // the first letters of "Banco de Tipos" are none
    std::optional<qint64> value, interest;
};

// True when the text holds only the mask's spaces, slashes and underscores, so the untouched mask
// "  /  /  " and an empty string both count as no date.
bool blankDate(const QString &text)
{
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('/') && c != QLatin1Char('_'))
            return false;
    return true;
}

// Parses the trimmed text as an int; any text Format::parseInt does not accept gives nullopt, and
// changedColumns then leaves that supplier or kind column out.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int n = Format::parseInt(text.trimmed(), &ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A date box: nothing when blank, the date when it reads as one; false,
// with what to tell, when it holds an impossible or half-typed date.
bool readDate(const QString &text, const QString &box, std::optional<QDate> *out, QString *message)
{
    // Reset first, so a blank box or a refusal never leaves an earlier date in out.
    out->reset();
    if (blankDate(text))
        return true;
    bool ok = false;
    const QDate d = Format::parseDate(text, &ok);
    if (!ok) {
        *message = QStringLiteral("A data de \"%1\" não é uma data válida.").arg(box);
        return false;
    }
    *out = d;
    return true;
}

bool readAmount(const QString &text, const QString &box, std::optional<qint64> *out, QString *message)
{
    out->reset();
    const Amount::Reading r = Amount::parse(text);
    if (!r.ok()) {
        *message = Amount::message(r, box);
        return false;
    }
    if (!r.empty)
        *out = r.value;
    return true;
}

// Fills r in a fixed order: number, supplier and kind, which are never refused, then the three
// dates, then Valor, then Juros. The first box that fails stops the read and its refusal is
// returned, so the screen focuses that box; nullopt means every box was read, blanks included.
std::optional<Outcome> read(const TitleEntry &e, Reading *r)
{
    r->number = e.number.trimmed();
    r->supplier = wholeNumber(e.supplier);
    r->kind = wholeNumber(e.kind);
    QString message;
    // Each date box with the name its message uses and the box a refusal focuses; targets lines up
    // with it by index.
    const std::pair<const QString *, std::pair<const char *, TitleBox>> dates[] = {
        {&e.issue, {"Emissao", TitleBox::Issue}},
        {&e.due, {"Vencimento", TitleBox::Due}},
        {&e.settlement, {"Baixa", TitleBox::Settlement}}};
    std::optional<QDate> *targets[] = {&r->issue, &r->due, &r->settlement};
    for (int i = 0; i < 3; ++i) {
        if (!readDate(*dates[i].first, QString::fromLatin1(dates[i].second.first), targets[i], &message))
            return refused(message, dates[i].second.second);
    }
    if (!readAmount(e.value, QStringLiteral("Valor"), &r->value, &message))
        return refused(message, TitleBox::Value);
    if (!readAmount(e.interest, QStringLiteral("Juros"), &r->interest, &message))
        return refused(message, TitleBox::Interest);
    return std::nullopt;
}

// An empty box is stored as no text, as the data-aware boxes store it.
QVariant textOr(const QString &t) { return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t); }
// Each optional becomes its value or a typed null. Amounts go from cents back to the double the
// column stores.
QVariant dateOr(const std::optional<QDate> &d) { return d ? QVariant(*d) : nullDate(); }
QVariant amountOr(const std::optional<qint64> &a) { return a ? QVariant(Amount::toDouble(*a)) : nullDouble(); }
QVariant intOr(const std::optional<int> &n) { return n ? QVariant(*n) : nullInt(); }

// The columns a change or a settlement writes from the boxes: what reads
// well, and the texts as they are. The settlement date is never among them.
void changedColumns(const TitleEntry &e, const Reading &r, QStringList *sets, QVariantList *values)
{
    *sets << QStringLiteral("DUPLICATA = ?") << QStringLiteral("NOME = ?") << QStringLiteral("BANCO = ?")
          << QStringLiteral("OBS = ?");
    *values << r.number << textOr(e.supplierName) << textOr(e.bank) << textOr(e.notes);
    // Adds a column only when its box read as something. For example, a supplier box holding "abc"
    // adds no CODIGO = ?, so the stored code stays.
    const auto add = [&](bool present, const char *column, const QVariant &value) {
        if (!present)
            return;
        *sets << QString::fromLatin1(column) + QStringLiteral(" = ?");
        *values << value;
    };
    add(r.supplier.has_value(), "CODIGO", intOr(r.supplier));
    add(r.issue.has_value(), "EMISSAO", dateOr(r.issue));
    add(r.due.has_value(), "VENCIMENTO", dateOr(r.due));
    add(r.kind.has_value(), "TIPO", intOr(r.kind));
    add(r.value.has_value(), "VALOR", amountOr(r.value));
    add(r.interest.has_value(), "JUROS", amountOr(r.interest));
}

// The ledger rows of a title: its number under its supplier's code. Two
// suppliers may each have a title of one number, and each keeps its own
// rows. Rows of the number under a code no title of that number has any
// more (written before the title's supplier was changed) are the title's
// too.
const QString TitleLedgerRows = QStringLiteral(
    "TRIM(DUPLICATA) = ? AND (CODIGO IS NOT DISTINCT FROM ? OR NOT EXISTS ("
    "SELECT 1 FROM PAGARQ T WHERE T.ID <> ? AND TRIM(T.DUPLICATA) = TRIM(PAGFIC.DUPLICATA) "
    "AND T.CODIGO IS NOT DISTINCT FROM PAGFIC.CODIGO))");

// The three parameters of TitleLedgerRows, in order. The first is the trimmed number. The second
// is the supplier code or a typed int null, which IS NOT DISTINCT FROM matches to a null CODIGO.
// The third is the title's own id, so the title itself is not counted as another holder of the
// number.
QVariantList titleLedgerValues(const PayableTitle &t)
{
    return {t.number.trimmed(), t.supplier.isNull() ? nullInt() : QVariant(t.supplier.toInt()), t.id};
}

// A ledger row of the title as it now stands: its number, supplier, due
// date and amounts, dated date.
bool writeLedgerRow(const QSqlDatabase &db, int titleId, const QVariant &date, const QString &dc, QString *error)
{
    // Copies the number, supplier, due date and amounts from the stored PAGARQ row, not from the
    // boxes. It must therefore run after the insert or update it records and in the same
    // transaction; the row's id comes from the PAGFIC generator.
    return SqlSteps::exec(db, QStringLiteral("INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC) "
                                              "SELECT GEN_ID(PAGFIC, 1), DUPLICATA, CODIGO, ?, VENCIMENTO, VALOR, JUROS, ? "
                                              "FROM PAGARQ WHERE ID = ?"),
                           {date, dc, titleId}, error);
}

QString takenMessage(const QString &number)
{
    return QStringLiteral("** A duplicata %1 já está cadastrada: nada foi gravado.").arg(number);
}
QString missingMessage(const QString &number)
{
    return QStringLiteral("** A duplicata %1 não está cadastrada: nada foi gravado.").arg(number);
}
QString settledMessage(const QString &number)
{
    return QStringLiteral("** A duplicata %1 já está baixada: nada foi gravado.").arg(number);
}

}

PayablesDesk::PayablesDesk(const QSqlDatabase &db)
    : m_db(db)
{
}

QString PayablesDesk::notFoundQuestion() { return QStringLiteral("Dupolicata nao Localizada, Cadastra?"); }
QString PayablesDesk::supplierNotFound() { return QStringLiteral("         Fornecedor não Cadastrado            "); }
QString PayablesDesk::deleteQuestion() { return QStringLiteral("Deseja Excluir Este Titulo ?"); }
QString PayablesDesk::clearQuestion() { return QStringLiteral("Deseja Extornar a Baixa Deste Titulo ?"); }
QString PayablesDesk::notAuthorized() { return QStringLiteral("     Usuario não autorizado      "); }

// The reverse of titleOf for the screen. Null fields become empty boxes, and an amount in cents is
// turned back into a double, formatted with the "0.00" pattern padded to 12, then trimmed.
TitleEntry PayablesDesk::entryOf(const PayableTitle &t)
{
    const auto amount = [](const QVariant &cents) {
        return cents.isNull() ? QString()
                              : FormatFloatPadLeft(QStringLiteral("0.00"), 12, Amount::toDouble(cents.toLongLong())).trimmed();
    };
    TitleEntry e;
    e.number = t.number.trimmed();
    e.supplier = t.supplier.isNull() ? QString() : QString::number(t.supplier.toInt());
    e.supplierName = t.supplierName;
    e.issue = Format::formatDate(t.issue);
    e.due = Format::formatDate(t.due);
    e.settlement = Format::formatDate(t.settled);
    e.kind = t.kind.isNull() ? QString() : QString::number(t.kind.toInt());
    e.bank = t.bank;
    e.value = amount(t.value);
    e.interest = amount(t.interest);
    e.notes = t.notes;
    return e;
}

// Clears items first, then adds each row as its code padded by the "000" pattern, a space and its
// name, e.g. code 7 gives "007 " and the name. The callback returns true to go on to the next row.
bool settlementKinds(const QSqlDatabase &db, QStringList *items, QString *error)
{
    items->clear();
    QSqlQuery q(db);
    return ReadRows::run(q, QStringLiteral("SELECT CODIGO, NOME FROM TIPBAIXA ORDER BY ID"), {}, [items](const QSqlQuery &q) {
        items->append(FormatFloatPadLeft(QStringLiteral("000"), 3, q.value(0).toDouble()) + QLatin1Char(' ')
                      + q.value(1).toString());
        return true;
    }, error);
}

// The callback returns false after the first row, ending the read. The run's result is not kept,
// so a failure shows only in error and the name stays none.
std::optional<QString> supplierNameOf(const QSqlDatabase &db, int code, QString *error)
{
    QSqlQuery q(db);
    std::optional<QString> name;
    ReadRows::run(q, QStringLiteral("SELECT FIRST 1 NOME FROM FORNECEDOR WHERE CODIGO = ? ORDER BY ID"), {code},
                  [&name](const QSqlQuery &q) {
                      name = q.value(0).toString();
                      return false;
                  }, error);
    return name;
}

std::optional<PayableTitle> PayablesDesk::find(const QString &number, QString *error) const
{
    // A number that is empty after trimming returns none without touching the database or error.
    const QString key = number.trimmed();
    if (key.isEmpty())
        return std::nullopt;
    QSqlQuery q(m_db);
    std::optional<PayableTitle> found;
    // Titles of an earlier version may share a number: the first registered is the one shown.
    ReadRows::run(q, QStringLiteral("SELECT FIRST 1 %1 FROM PAGARQ WHERE DUPLICATA = ? ORDER BY ID").arg(TitleColumns), {key},
                  [&found](const QSqlQuery &q) {
                      found = titleOf(q);
                      return false;
                  }, error);
    return found;
}

PayablesDesk::Lookup PayablesDesk::load(const QString &number)
{
    // Cleared first, so an empty number, a failed read or a missing title each leave nothing
    // loaded. Only a found title ends registering; settling is left as it was.
    m_loaded.reset();
    if (number.trimmed().isEmpty())
        return {};
    QString error;
    m_loaded = find(number, &error);
    if (!error.isEmpty())
        return {Found::Failed, error};
    if (!m_loaded)
        return {Found::NotFound, QString()};
    m_registering = false;
    return {Found::Loaded, QString()};
}

void PayablesDesk::startRegistering()
{
    // Drops the loaded title and ends settling, so the next confirm takes the insert path.
    m_registering = true;
    m_settling = false;
    m_loaded.reset();
}

void PayablesDesk::startSettling()
{
    // Keeps the loaded title; confirm then needs a settlement date and writes BAIXA and a "C" row.
    m_settling = true;
    m_registering = false;
}

void PayablesDesk::reset()
{
    m_registering = m_settling = false;
    m_loaded.reset();
}

std::optional<QString> PayablesDesk::supplierName(const QString &code, QString *error) const
{
    // A code that is not a whole number returns none without a query and leaves error untouched.
    const std::optional<int> number = wholeNumber(code);
    return number ? supplierNameOf(m_db, *number, error) : std::nullopt;
}

PayablesDesk::Outcome PayablesDesk::confirm(const TitleEntry &entry)
{
    Reading r;
    // An empty number gives a Nothing outcome before any box is read.
    if (entry.number.trimmed().isEmpty())
        return {};
    if (const std::optional<Outcome> refusal = read(entry, &r))
        return *refusal;
    // Checked after read, so an unreadable settlement box gets its own message first; a blank one
    // is refused here only while settling.
    if (m_settling && !r.settlement)
        return refused(QStringLiteral("Informe a data da baixa em \"Baixa\": nada foi gravado."), TitleBox::Settlement);

    QString error;
    if (m_registering) {
        // The write RegistryCodeBox runs once the number is free. It inserts the title from every
        // box (typed nulls for blanks, no BAIXA) and takes the new id from RETURNING. It then
        // writes the "D" row, dated with the issue date, or a null date when Emissao is blank.
        const auto write = [&](QString *why) {
            QSqlQuery q(m_db);
            if (!SqlSteps::run(q, QStringLiteral("INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, JUROS, "
                                                  "TIPO, BANCO, OBS) VALUES (GEN_ID(PAGARQ, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING ID"),
                                {r.number, intOr(r.supplier), textOr(entry.supplierName), dateOr(r.issue), dateOr(r.due),
                                 amountOr(r.value), amountOr(r.interest), intOr(r.kind), textOr(entry.bank), textOr(entry.notes)},
                                why))
                return false;
            // RETURNING should give one row; with none, SqlSteps::failed turns the step into a
            // failure.
            if (!q.next())
                return SqlSteps::failed(q, why);
            return writeLedgerRow(m_db, q.value(0).toInt(), dateOr(r.issue), QStringLiteral("D"), why);
        };
        // Registered ends both modes; Taken refuses naming the number; Failed breaks out to a
        // refusal carrying error.
        switch (RegistryCodeBox::registerIfFree(m_db, QStringLiteral("PAGARQ"), QStringLiteral("DUPLICATA"), r.number, write, &error)) {
        case RegistryCodeBox::Registration::Registered:
            reset();
            return written();
        case RegistryCodeBox::Registration::Taken:
            return refused(takenMessage(r.number), TitleBox::Number);
        case RegistryCodeBox::Registration::Failed:
            break;
        }
        return refused(QStringLiteral("** A duplicata não foi gravada\n") + error, TitleBox::Number);
    }

    // The title shown, or the one the box names now.
    int id = 0;
    // The loaded title is used while the number box still names it. Otherwise the first title
    // stored under the typed number is used, so editing the number box changes another title
    // instead of renaming this one.
    if (m_loaded && m_loaded->number.trimmed() == r.number) {
        id = m_loaded->id;
    } else if (const std::optional<PayableTitle> t = find(r.number, &error)) {
        id = t->id;
    } else {
        // A failed read refuses with its error; no title under the number gives missingMessage.
        return refused(error.isEmpty() ? missingMessage(r.number) : error, TitleBox::Number);
    }
    QStringList sets;
    QVariantList values;
    // Built once, outside the transaction; unit copies both lists and adds the settlement column
    // only to its copies.
    changedColumns(entry, r, &sets, &values);
    bool settledAlready = false, missing = false;
    // The transaction's work: one UPDATE by id and, when settling, BAIXA and a "C" row. A false
    // return makes TransactionScope::run fail, and the flags say why.
    const auto unit = [&] {
        settledAlready = missing = false;
        QStringList columns = sets;
        QVariantList params = values;
        QString sql = QStringLiteral("UPDATE PAGARQ SET ");
        if (m_settling) {
            columns << QStringLiteral("BAIXA = ?");
            params << *r.settlement;
        }
        sql += columns.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?");
        params << id;
        // A title is settled once: two counters settling it at once make one "C" row.
        if (m_settling)
            sql += QStringLiteral(" AND BAIXA IS NULL");
        int affected = 0;
        if (!SqlSteps::exec(m_db, sql, params, &error, &affected))
            return false;
        // No row changed. The SELECT tells a title that is still stored, here one already settled
        // that the BAIXA IS NULL guard skipped, from one deleted meanwhile (no row and no error).
        if (affected == 0) {
            QSqlQuery q(m_db);
            if (!SqlSteps::run(q, QStringLiteral("SELECT BAIXA FROM PAGARQ WHERE ID = ?"), {id}, &error))
                return false;
            if (q.next())
                settledAlready = true;
            else if (q.lastError().isValid())
                return SqlSteps::failed(q, &error);
            else
                missing = true;
            return false;
        }
        // A plain change ends here. A settlement writes its "C" row after the update, so the row
        // copies the title as just written, dated the settlement date.
        return !m_settling || writeLedgerRow(m_db, id, *r.settlement, QStringLiteral("C"), &error);
    };
    QString runError;
    if (TransactionScope::run(m_db, unit, &runError)) {
        reset();
        return written();
    }
    // The flags set inside unit choose the refusal; otherwise the scope's own error is shown in
    // preference to the step's.
    if (settledAlready)
        return refused(settledMessage(r.number), TitleBox::Settlement);
    if (missing)
        return refused(missingMessage(r.number), TitleBox::Number);
    return refused(QStringLiteral("** A duplicata não foi gravada\n") + (runError.isEmpty() ? error : runError), TitleBox::Number);
}

PayablesDesk::Outcome PayablesDesk::remove()
{
    // With nothing loaded, a Nothing outcome and no query.
    if (!m_loaded)
        return {};
    // A copy, taken before unit runs and used for both deletes.
    const PayableTitle title = *m_loaded;
    QString error;
    // The ledger goes first: its rows are told from another title's by
    // the titles still stored.
    const auto unit = [&] {
        return SqlSteps::exec(m_db, QStringLiteral("DELETE FROM PAGFIC WHERE ") + TitleLedgerRows, titleLedgerValues(title), &error)
            && SqlSteps::exec(m_db, QStringLiteral("DELETE FROM PAGARQ WHERE ID = ?"), {title.id}, &error);
    };
    QString runError;
    if (!TransactionScope::run(m_db, unit, &runError))
        return refused(QStringLiteral("** A duplicata não foi excluída\n") + (runError.isEmpty() ? error : runError), TitleBox::Number);
    // Only a committed delete unloads the title; registering and settling are left as they were.
    m_loaded.reset();
    return written();
}

PayablesDesk::Outcome PayablesDesk::clearSettlement()
{
    if (!m_loaded)
        return refused(QStringLiteral("Localize a duplicata cuja baixa será extornada."), TitleBox::Number);
    const PayableTitle title = *m_loaded;
    QString error;
    bool open = false;
    const auto unit = [&] {
        open = false;
        int affected = 0;
        // The BAIXA IS NOT NULL guard means a title already open changes no row; open then makes
        // the refusal name the title instead of showing an error.
        if (!SqlSteps::exec(m_db, QStringLiteral("UPDATE PAGARQ SET BAIXA = NULL WHERE ID = ? AND BAIXA IS NOT NULL"), {title.id},
                             &error, &affected))
            return false;
        if (affected == 0) {
            open = true;
            return false;
        }
        // Only the title's "C" rows are deleted; its "D" row stays.
        return SqlSteps::exec(m_db, QStringLiteral("DELETE FROM PAGFIC WHERE DC = 'C' AND ") + TitleLedgerRows,
                               titleLedgerValues(title), &error);
    };
    QString runError;
    if (!TransactionScope::run(m_db, unit, &runError)) {
        if (open)
            return refused(QStringLiteral("** A duplicata %1 não está baixada.").arg(title.number.trimmed()), TitleBox::Number);
        return refused(QStringLiteral("** A baixa não foi extornada\n") + (runError.isEmpty() ? error : runError), TitleBox::Number);
    }
    // Reads the title again so loaded() shows BAIXA empty. A failed read leaves nothing loaded,
    // and its error is not reported.
    m_loaded = find(title.number, &error);
    Outcome o = written();
    // After a reversal the focus goes to the settlement box.
    o.focus = TitleBox::Settlement;
    return o;
}
