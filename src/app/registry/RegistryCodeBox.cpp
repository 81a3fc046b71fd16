/*
 * Binds a registry's code box to its table dataset. Leaving the box looks the typed code up and
 * makes its row current; if no row has it and the operator agrees, a new row is inserted with that
 * code. Registering with an immediate post, and posting a new row, run in one transaction that
 * first locks the single GERAID row and then counts the code in the table. A code found taken is
 * reported and the dataset reread. While a look-up or proposal runs, m_busy stops dataset signals
 * and nested leaves from re-entering; at other times the box follows the current row.
 */
#include "registry/RegistryCodeBox.h"

#include "base/Format.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "registry/RegistryBoxes.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString SixDigits = QStringLiteral("000000");
const QString TakenMessage = QStringLiteral("Este código acabou de ser cadastrado em outro terminal.");

// false: the connection is fetched by name and is not opened here.
QSqlDatabase databaseOf(const TableDataset &rows) { return QSqlDatabase::database(rows.connectionName(), false); }

// Fails the statement in the open transaction, so that TransactionScope::run
// tells an update conflict from any other failure.
bool failed(const QSqlDatabase &db, const QSqlQuery &q, QString *why)
{
    // why is written without a check, so callers must always pass a valid pointer.
    TransactionScope::noteFailure(db, q.lastError());
    *why = q.lastError().text();
    return false;
}

// Every registration takes the one row of GERAID as its lock: a second
// counter registering meanwhile waits until the first has committed and
// then sees its row (a transaction begun before that commit gets an update
// conflict instead, and TransactionScope::run starts it over). Plain
// datasets do not check, so the lock only has to cover registrations.
bool lockRegistrations(const QSqlDatabase &db, QString *why)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The lock is taken inside the transaction run by registerIfFree and held until that
    // transaction ends.
    if (!q.exec(QStringLiteral("SELECT ID FROM GERAID WITH LOCK")))
        return failed(db, q, why);
    if (q.next())
        return true;
    // An empty result with no error means GERAID has no row to lock. The registration fails rather
    // than going on without the lock.
    if (q.lastError().isValid())
        return failed(db, q, why);
    *why = QStringLiteral("A tabela GeraID está vazia.");
    return false;
}

bool codeInUse(const QSqlDatabase &db, const QString &table, const QString &field, const QVariant &code, bool *inUse,
               QString *why)
{
    // Table and field are written into the SQL text rather than bound, so each must be a letter
    // followed by letters, digits or underscores. Anything else fails before a query runs.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!name.match(table).hasMatch() || !name.match(field).hasMatch()) {
        *why = QStringLiteral("Campo de código inválido: %1.%2").arg(table, field);
        return false;
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Names are upper-cased and quoted; the code itself is bound. For table cliente and field
    // codigo this gives SELECT COUNT(*) FROM "CLIENTE" WHERE "CODIGO" = ?.
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?").arg(table.toUpper(), field.toUpper()));
    q.addBindValue(code);
    // A COUNT always returns one row, so a failed next is treated as a failure like a failed exec.
    if (!q.exec() || !q.next())
        return failed(db, q, why);
    *inUse = q.value(0).toInt() > 0;
    return true;
}

// Runs write in one transaction after the lock and the check; Taken when a
// row of rows already holds code.
RegistryCodeBox::Registration checkedWrite(TableDataset &rows, const QString &field, const QVariant &code,
                                           const std::function<bool(QString *why)> &write, QString *error)
{
    // The dataset must have the field before its name reaches the SQL.
    if (!rows.hasField(field)) {
        if (error)
            *error = QStringLiteral("Campo de código inválido: %1").arg(field);
        return RegistryCodeBox::Registration::Failed;
    }
    return RegistryCodeBox::registerIfFree(databaseOf(rows), rows.tableName(), field, code, write, error);
}

}

// The object is a child of the box, so it is deleted together with it.
RegistryCodeBox::RegistryCodeBox(QLineEdit *box, TableDataset *rows, const QString &codeField, const Rules &rules)
    : QObject(box)
    , m_box(box)
    , m_rows(rows)
    , m_field(codeField)
    , m_rules(rules)
{
    // While m_busy is set, the look-up or proposal sets the box text itself, so dataset signals it
    // triggers do not overwrite it.
    const auto follow = [this] {
        if (!m_busy)
            showCurrent();
    };
    connect(rows, &Dataset::currentChanged, this, follow);
    connect(rows, &Dataset::dataChanged, this, follow);
    connect(rows, &Dataset::stateChanged, this, follow);
    // The leave hook holds a guarded pointer, so a leave after this object is gone does nothing.
    QPointer<RegistryCodeBox> self(this);
    Input::onLeave(box, [self] {
        if (self)
            self->lookUp();
    });
    showCurrent();
}

std::optional<QVariant> RegistryCodeBox::readCode(Kind kind, const QString &typed)
{
    // Examples: Number turns " 12 " into 12, while "0" or text that is not a whole number gives no
    // code. PaddedText formats a whole number with the six-digit pattern and keeps "AB" as it is.
    // Text keeps the trimmed text. An empty box always gives no code.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool whole = false;
    const int number = Format::parseInt(text, &whole);
    switch (kind) {
    case Kind::Number:
        if (!whole || number == 0)
            return std::nullopt;
        return QVariant(number);
    case Kind::PaddedText:
        return QVariant(whole ? Format::formatFloat(SixDigits, number) : text);
    case Kind::Text:
        break;
    }
    return QVariant(text);
}

QString RegistryCodeBox::shownCode(Kind kind, const QVariant &code)
{
    // Number codes go through the six-digit pattern. An empty code (closed dataset) is passed on
    // as 0.
    if (kind == Kind::Number)
        return Format::formatFloat(SixDigits, code.toDouble());
    return code.toString().trimmed();
}

void RegistryCodeBox::showCurrent()
{
    const QVariant code = m_rows && m_rows->active() ? m_rows->value(m_field) : QVariant();
    m_box->setText(shownCode(m_rules.kind, code));
}

void RegistryCodeBox::keepFocus()
{
    // Also reached after the leave hook, when the focus has already moved on; this brings it back
    // into the box.
    if (!m_box->hasFocus())
        m_box->setFocus(Qt::OtherFocusReason);
}

RegistryCodeBox::Outcome RegistryCodeBox::conclude(Outcome outcome)
{
    // On success the box shows the stored form of the row's code and the focus moves to m_next, if
    // one is set. Any other outcome keeps the operator in the box. lookedUp is emitted for every
    // outcome.
    if (outcome == Outcome::Found || outcome == Outcome::Registered) {
        showCurrent();
        if (m_next)
            m_next->setFocus(Qt::OtherFocusReason);
    } else {
        keepFocus();
    }
    emit lookedUp(outcome);
    return outcome;
}

RegistryCodeBox::Outcome RegistryCodeBox::lookUp()
{
    // A nested call, or one with no dataset, returns without conclude, so no signal is sent and
    // the focus does not move.
    if (m_busy || !m_rows)
        return Outcome::Failed;
    // m_busy goes back to false on every return below.
    QScopedValueRollback<bool> busy(m_busy, true);
    if (!m_rows->active() && !m_rows->open()) {
        Messages::error(m_rows->lastError());
        return conclude(Outcome::Failed);
    }
    std::optional<QVariant> code;
    // A normalize rule replaces the kind rule: its result, when not empty, is the code as text.
    if (m_rules.normalize) {
        const QString stored = m_rules.normalize(m_box->text());
        if (!stored.isEmpty())
            code = QVariant(stored);
    } else {
        code = readCode(m_rules.kind, m_box->text());
    }
    // Passing through the box of a new row that waits for the screen's save
    // looks nothing up, or the row would be written before the save.
    if (code && m_rows->state() == Dataset::State::Insert && m_rows->value(m_field) == *code)
        return conclude(Outcome::Registered);
    // A row typed into is written before another becomes current.
    if (!postPending())
        return conclude(Outcome::Failed);
    // The index is set only when it is not already the code field (compared ignoring case).
    if (m_rows->indexFieldNames().compare(m_field, Qt::CaseInsensitive) != 0)
        m_rows->setIndexFieldNames(m_field);
    // An empty or unreadable code stops here, after the pending row has been written and the index
    // set.
    if (!code)
        return conclude(Outcome::NoCode);
    {
        // The row found and what the screen shows with it, read as one
        // moment; the question and any registration come after.
        ReadScope reads(m_rows->connectionName());
        // ReadScope covers only the locate. It ends at the brace, before the question is asked.
        if (m_rows->locate(m_field, *code))
            return conclude(Outcome::Found);
    }
    if (!Messages::askYesNo(m_rules.question, m_rules.title, m_rules.yesIsDefault)) {
        // On No: declineShowsCurrent puts back the current row's code; otherwise the box is
        // cleared, unless declineKeepsCode is set.
        if (m_rules.declineShowsCurrent)
            showCurrent();
        else if (!m_rules.declineKeepsCode)
            m_box->clear();
        return conclude(Outcome::Declined);
    }
    return conclude(registerTyped(*code));
}

bool RegistryCodeBox::postPending()
{
    if (!m_rows)
        return false;
    // A row that is not being inserted is posted plainly, and this is true when nothing is
    // pending. Only a new row goes through the code check.
    if (m_rows->state() != Dataset::State::Insert)
        return RegistryBoxes::post(*m_rows);
    // The code is kept before posting, since the cancel below discards the row's values.
    const QVariant code = m_rows->value(m_field);
    QString error;
    switch (postChecked(*m_rows, m_field, &error)) {
    case Registration::Registered:
        return true;
    case Registration::Taken:
        Messages::show(TakenMessage, QString(), Messages::Icon::Warning);
        // Taken: the new row is dropped, the data reread and the row that now holds the code made
        // current, so the operator sees the row the other counter registered.
        m_rows->cancel();
        m_rows->refresh();
        m_rows->locate(m_field, code);
        return false;
    case Registration::Failed:
        break;
    }
    Messages::error(QStringLiteral("** O registro não foi gravado\n") + error);
    return false;
}

RegistryCodeBox::Outcome RegistryCodeBox::registerTyped(const QVariant &code)
{
    QString error;
    // postAtOnce chooses between writing the row now under the check and leaving it in insert for
    // the screen's save.
    switch (registerCode(*m_rows, m_field, code, fillNewRow, m_rules.postAtOnce, &error)) {
    case Registration::Registered:
        return Outcome::Registered;
    case Registration::Taken:
        Messages::show(TakenMessage, QString(), Messages::Icon::Warning);
        // Reread so that the other counter's row becomes visible in the dataset.
        m_rows->refresh();
        m_box->clear();
        return Outcome::Taken;
    case Registration::Failed:
        break;
    }
    Messages::error(QStringLiteral("** O código não foi cadastrado\n") + error);
    return Outcome::Failed;
}

bool RegistryCodeBox::proposeNext()
{
    if (m_busy || !m_rows)
        return false;
    QScopedValueRollback<bool> busy(m_busy, true);
    // A row typed into is written before the dataset is closed; a failed post leaves the box as it
    // was.
    if (m_rows->active() && !postPending())
        return false;
    m_box->clear();
    // Read again, so the proposal counts what other counters registered.
    m_rows->close();
    m_rows->setIndexFieldNames(m_field);
    if (!m_rows->open()) {
        Messages::error(m_rows->lastError());
        return false;
    }
    // In code order the last row holds the highest code, so a last code of 41 proposes 42 and an
    // empty table proposes 1. Other kinds get no proposal and leave the box empty.
    m_rows->last();
    if (m_rules.kind == Kind::Number)
        m_box->setText(shownCode(m_rules.kind, m_rows->isEmpty() ? 1 : m_rows->asInt(m_field) + 1));
    keepFocus();
    return true;
}

RegistryCodeBox::Registration RegistryCodeBox::registerCode(TableDataset &rows, const QString &codeField,
                                                            const QVariant &code,
                                                            const std::function<void(Dataset &)> &fill, bool post,
                                                            QString *error)
{
    // Puts the dataset in insert, sets the code, then lets fill add the screen's defaults.
    const auto insert = [&](QString *why) {
        if (!rows.insert()) {
            *why = rows.lastError();
            return false;
        }
        rows.setValue(codeField, code);
        if (fill)
            fill(rows);
        return true;
    };
    // Without post the row is only left in insert for the screen's save. postChecked checks the
    // code later, when the row is posted.
    if (!post) {
        QString why;
        if (insert(&why))
            return Registration::Registered;
        if (error)
            *error = why;
        return Registration::Failed;
    }
    return checkedWrite(rows, codeField, code, [&](QString *why) {
        if (!insert(why))
            return false;
        if (rows.post())
            return true;
        *why = rows.lastError();
        // A refused post cancels the insert, so the dataset does not stay in insert with the
        // refused row.
        rows.cancel();
        return false;
    }, error);
}

RegistryCodeBox::Registration RegistryCodeBox::postChecked(TableDataset &rows, const QString &codeField,
                                                           QString *error)
{
    // An edit of an existing row does not change which codes are in use, so it is posted without
    // the lock or the count.
    if (rows.state() != Dataset::State::Insert) {
        if (rows.post())
            return Registration::Registered;
        if (error)
            *error = rows.lastError();
        return Registration::Failed;
    }
    // The code checked is the one already set on the row being inserted.
    return checkedWrite(rows, codeField, rows.value(codeField), [&](QString *why) {
        if (rows.post())
            return true;
        *why = rows.lastError();
        return false;
    }, error);
}

RegistryCodeBox::Registration RegistryCodeBox::registerIfFree(const QSqlDatabase &db, const QString &table,
                                                              const QString &field, const QVariant &code,
                                                              const std::function<bool(QString *why)> &write,
                                                              QString *error)
{
    bool taken = false;
    QString why;
    // run can call the lambda more than once, since it starts over on an update conflict, so taken
    // is reset at the start of each try.
    const bool written = TransactionScope::run(db, [&] {
        taken = false;
        bool inUse = false;
        // Lock first, then count: the count then sees every code committed before this transaction
        // got the lock.
        if (!lockRegistrations(db, &why) || !codeInUse(db, table, field, code, &inUse, &why))
            return false;
        if (inUse) {
            taken = true;
            return false;
        }
        return write(&why);
    }, &why);
    if (written)
        return Registration::Registered;
    // Taken is reported as its own case, without the error text, so callers can show the
    // taken-code warning instead of a failure.
    if (taken)
        return Registration::Taken;
    if (error)
        *error = why;
    return Registration::Failed;
}
