/*
 * Tests the data-bound widgets (line edit, memo, date box and lookup combo) against FakeDataset,
 * an in-memory dataset that counts the edit and setValue calls the bindings make. Each test builds
 * the dataset from customerFields and customerRows and wraps one bound widget in a Screen. It then
 * either drives the dataset (open, next, prior, close) or types keys into the widget, and compares
 * what is shown with what the buffer and the stored row hold. Order matters: the dataset must be
 * open before typing, because edit only succeeds in Browse on a row short of the end. init fixes
 * the Clock so that two-digit years resolve the same way on every run.
 */
#include "widgets/BoundWidgets.h"
#include "base/Clock.h"
#include "widgets/Input.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>

namespace {

// Rows in memory with just enough of the dataset's behaviour for the
// bindings: a current row, states, and the signals. It counts what the
// bindings ask of it.
class FakeDataset : public Dataset
{
public:
    // The dataset starts Inactive on row 0. Row maps must be keyed by upper-case field names,
    // because value, setValue, locate and stored upper-case the name before looking it up.
    explicit FakeDataset(QList<FieldDef> fields, QList<QVariantMap> rows = {})
        : m_fields(std::move(fields))
        , m_rows(std::move(rows))
    {
    }

    // editCalls counts every call to edit, refused or not. setValueCalls counts only writes, which
    // lets the tests prove that a refused or invalid input wrote nothing.
    int editCalls = 0;
    int setValueCalls = 0;
    QString refusal; // edit() fails with it when set

    QString name() const override { return QStringLiteral("FAKE"); }
    // Only an Inactive dataset moves to Browse on row 0 and signals. A second open leaves the
    // state and row alone and still reports success.
    bool open() override
    {
        if (m_state == State::Inactive) {
            m_state = State::Browse;
            m_row = 0;
            emit stateChanged();
        }
        return true;
    }
    // Closing signals even when the dataset is already Inactive, and it does not reset the row, so
    // a later open keeps whatever row was current.
    void close() override
    {
        m_state = State::Inactive;
        emit stateChanged();
    }
    State state() const override { return m_state; }
    void first() override { goToRow(0); }
    // prior stops at row 0. next may step one past the last row, where eof is true and value
    // returns null. With two rows, next from row 1 gives row 2.
    void prior() override { goToRow(qMax(0, m_row - 1)); }
    void next() override { goToRow(qMin(int(m_rows.size()), m_row + 1)); }
    void last() override { goToRow(qMax(0, int(m_rows.size()) - 1)); }
    bool eof() const override { return m_row >= m_rows.size(); }
    bool bof() const override { return m_row == 0; }
    int recordCount() const override { return int(m_rows.size()); }
    QList<FieldDef> fields() const override { return m_fields; }
    bool hasField(const QString &field) const override
    {
        return std::any_of(m_fields.begin(), m_fields.end(),
                           [&](const FieldDef &def) { return def.name.compare(field, Qt::CaseInsensitive) == 0; });
    }
    // While the dataset is in Edit or Insert, reads come from the buffer, so a bound widget sees
    // typed values before post. Otherwise reads come from the current row, or give a null QVariant
    // past the end.
    QVariant value(const QString &field) const override
    {
        if (m_state == State::Edit || m_state == State::Insert)
            return m_buffer.value(field.toUpper());
        return eof() ? QVariant() : m_rows.at(m_row).value(field.toUpper());
    }
    // A double shows with two decimals and a comma, so 50.0 becomes "50,00" and 12.5 becomes
    // "12,50". A null value stays empty rather than reading "0,00".
    QString displayText(const QString &field) const override
    {
        const QVariant v = value(field);
        if (v.isNull())
            return QString();
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
        return v.toString();
    }
    // A write outside Edit or Insert fails the running test through QVERIFY2, so any binding that
    // writes before its edit has succeeded is caught here.
    void setValue(const QString &field, const QVariant &value) override
    {
        QVERIFY2(m_state == State::Edit || m_state == State::Insert, "setValue outside edit state");
        ++setValueCalls;
        m_buffer[field.toUpper()] = value;
    }
    void setIndexFieldNames(const QString &) override {}
    QString indexFieldNames() const override { return {}; }
    void setFilter(const Predicate &) override {}
    Predicate filter() const override { std::abort(); } // no binding reads the filter
    void setFiltered(bool) override {}
    bool filtered() const override { return false; }
    // Compares stored rows by exact QVariant equality and ignores the options. The first hit
    // becomes current through goToRow, which posts a pending edit first.
    bool locate(const QString &field, const QVariant &value, LocateOptions) override
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).value(field.toUpper()) == value) {
                goToRow(i);
                return true;
            }
        }
        return false;
    }
    bool insert() override { return false; }
    // edit is refused when refusal is set, when the state is not Browse, or when the row is past
    // the end. On success the current row is copied into the buffer, so setValue changes nothing
    // stored until post.
    bool edit() override
    {
        ++editCalls;
        if (!refusal.isEmpty() || m_state != State::Browse || eof())
            return false;
        m_buffer = m_rows.at(m_row);
        m_state = State::Edit;
        emit stateChanged();
        return true;
    }
    // Only an Edit state is written back to the current row. From any other state post returns
    // false and leaves the rows untouched.
    bool post() override
    {
        if (m_state != State::Edit)
            return false;
        m_rows[m_row] = m_buffer;
        m_state = State::Browse;
        emit stateChanged();
        return true;
    }
    // cancel leaves Edit without copying the buffer back, and the signal lets bindings show the
    // stored value again.
    void cancel() override
    {
        m_state = State::Browse;
        emit stateChanged();
    }
    bool remove() override { return false; }
    bool refresh() override
    {
        emit dataChanged();
        return true;
    }
    // A refused edit reports the same text the test put in refusal.
    QString lastError() const override { return refusal; }

    int row() const { return m_row; }
    // Reads the row itself rather than the buffer, so it shows whether post really wrote the
    // value.
    QVariant stored(const QString &field) const { return m_rows.at(m_row).value(field.toUpper()); }

private:
    // Leaving a row that is in Edit posts it first, as the bindings expect of a dataset.
    // currentChanged is emitted even when the row number does not change.
    void goToRow(int row)
    {
        if (m_state == State::Edit)
            post();
        m_row = row;
        emit currentChanged();
    }

    QList<FieldDef> m_fields;
    QList<QVariantMap> m_rows;
    State m_state = State::Inactive;
    int m_row = 0;
    QVariantMap m_buffer;
};

FieldDef def(const QString &name, QMetaType::Type type, int size = 0)
{
    FieldDef d;
    d.name = name;
    d.type = type;
    d.size = size;
    return d;
}

// NOME is sized 10, which textLimitedToFieldSize relies on. GENERO holds an Int code that
// lookupComboFromDataset turns into a name through a second dataset.
QList<FieldDef> customerFields()
{
    return {def(QStringLiteral("NOME"), QMetaType::QString, 10), def(QStringLiteral("CODIGO"), QMetaType::Int),
            def(QStringLiteral("CAPITAL"), QMetaType::Double), def(QStringLiteral("NASC"), QMetaType::QDate),
            def(QStringLiteral("OBS"), QMetaType::QString), def(QStringLiteral("GENERO"), QMetaType::Int)};
}

// The second row holds zero capital, a null QDate and an empty OBS, so moving between rows checks
// how zero, a null date and an empty memo are shown.
QList<QVariantMap> customerRows()
{
    return {{{"NOME", "ANA"}, {"CODIGO", 1}, {"CAPITAL", 50.0}, {"NASC", QDate(1960, 3, 15)}, {"OBS", "boa"}, {"GENERO", 2}},
            {{"NOME", "BIA"}, {"CODIGO", 2}, {"CAPITAL", 0.0}, {"NASC", QDate()}, {"OBS", ""}, {"GENERO", 3}}};
}

// Picks the widget Screen builds and the Input rules and binding options applied to it.
enum class Kind { Line, UpperLine, CommaLine, Money, NoSign, Memo, Date };

// A window holding one bound widget and a plain edit to move the focus to.
struct Screen {
    QDialog dialog;
    QLineEdit *elsewhere = new QLineEdit;
    QWidget *widget = nullptr;
    BoundField *binding = nullptr;

    // Memo and Date each get their own widget and binding class. Every other Kind is a QLineEdit
    // whose Input rules are applied before its BoundLineEdit is made. The money and no-sign
    // options are set to true or false on every line edit.
    Screen(Kind kind, Dataset *data, const QString &field)
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(elsewhere);
        if (kind == Kind::Memo) {
            auto *memo = new QPlainTextEdit;
            widget = memo;
            binding = new BoundMemo(memo, data, field);
        } else if (kind == Kind::Date) {
            auto *box = new MaskEdit(Input::DateMask);
            widget = box;
            binding = new BoundDateBox(box, data, field);
        } else {
            auto *edit = new QLineEdit;
            if (kind == Kind::UpperLine)
                Input::upperCase(edit);
            if (kind == Kind::CommaLine || kind == Kind::Money)
                Input::decimalComma(edit);
            widget = edit;
            binding = new BoundLineEdit(edit, data, field);
            binding->setMoney(kind == Kind::Money);
            binding->setNoSign(kind == Kind::NoSign);
        }
        layout->addWidget(widget);
    }
    // Focus-driven tests need an active window, so this reports whether the dialog became active.
    bool show()
    {
        dialog.show();
        return QTest::qWaitForWindowActive(&dialog);
    }
    // The memo and mask box are tried first, and any other widget is read as a QLineEdit.
    QString shown() const
    {
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            return memo->toPlainText();
        if (auto *box = qobject_cast<MaskEdit *>(widget))
            return box->text();
        return static_cast<QLineEdit *>(widget)->text();
    }
    // Focus from the keyboard, which selects what the box holds.
    void typeOver(const QString &keys)
    {
        widget->setFocus(Qt::TabFocusReason);
        // A plain text edit is selected by hand so that typing replaces its text as it does in the
        // line edits.
        if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
            memo->selectAll();
        QTest::keyClicks(widget, keys);
    }
};

} // namespace

class TestBoundWidgets : public QObject
{
    Q_OBJECT
private slots:
    // The clock is fixed before each test function and released with a null QDateTime afterwards,
    // so two-digit years in the date rows resolve against the same moment.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 5, 10), QTime(10, 0))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void showsAndFollowsTheRow_data();
    void showsAndFollowsTheRow();
    void typingEditsTheRow_data();
    void typingEditsTheRow();
    void textLimitedToFieldSize();
    void noValueRestoredOnLeave_data();
    void noValueRestoredOnLeave();
    void moneyByTheAmountRule_data();
    void moneyByTheAmountRule();
    void refusedEditRestores();
    void lookupComboFromDataset();
    void comboWithFixedItems();
};

// Each row gives the widget kind, the field, and the text expected on the first and on the second
// customer row. A null date is expected to show as the blank mask.
void TestBoundWidgets::showsAndFollowsTheRow_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("text") << Kind::Line << "NOME" << "ANA" << "BIA";
    QTest::newRow("number, display format") << Kind::Line << "CAPITAL" << "50,00" << "0,00";
    QTest::newRow("memo") << Kind::Memo << "OBS" << "boa" << "";
    QTest::newRow("date, and a null date blank") << Kind::Date << "NASC" << "15/03/60" << "  /  /  ";
}

void TestBoundWidgets::showsAndFollowsTheRow()
{
    QFETCH(Kind, kind);
    QFETCH(QString, field);
    QFETCH(QString, first);
    QFETCH(QString, second);

    FakeDataset data(customerFields(), customerRows());
    Screen screen(kind, &data, field);
    // Before open and after close, a date box shows its blank mask and every other widget shows an
    // empty string.
    const QString closed = kind == Kind::Date ? QStringLiteral("  /  /  ") : QString();
    QCOMPARE(screen.shown(), closed);
    // Opening shows row 0, next shows row 1, and prior returns to row 0, all without typing.
    data.open();
    QCOMPARE(screen.shown(), first);
    data.next();
    QCOMPARE(screen.shown(), second);
    data.prior();
    QCOMPARE(screen.shown(), first);
    data.close();
    QCOMPARE(screen.shown(), closed);
    QCOMPARE(data.editCalls, 0); // showing is no editing
}

// "\b" is a backspace over the selected text, which empties the box. For those rows the expected
// value is a null QVariant of the field's type.
void TestBoundWidgets::typingEditsTheRow_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("shownAfterPost");

    QTest::newRow("upper-case text") << Kind::UpperLine << "NOME" << "maria" << QVariant(QStringLiteral("MARIA")) << "MARIA";
    QTest::newRow("whole number") << Kind::Line << "CODIGO" << "123" << QVariant(123) << "123";
    // The comma rule turns "12.5" into "12,5", the row stores 12.5, and after post the display
    // format shows "12,50".
    QTest::newRow("amount typed with a dot") << Kind::CommaLine << "CAPITAL" << "12.5" << QVariant(12.5) << "12,50";
    QTest::newRow("emptied number is null") << Kind::Line << "CODIGO" << "\b" << QVariant(QMetaType(QMetaType::Int)) << "";
    QTest::newRow("memo") << Kind::Memo << "OBS" << "nova" << QVariant(QStringLiteral("nova")) << "nova";
    // Two-digit years: 09 is read as this century and 60 as the last, relative to the fixed clock.
    QTest::newRow("date, this century") << Kind::Date << "NASC" << "250309" << QVariant(QDate(2009, 3, 25)) << "25/03/09";
    QTest::newRow("birth date, last century") << Kind::Date << "NASC" << "150360" << QVariant(QDate(1960, 3, 15)) << "15/03/60";
    QTest::newRow("emptied date is null") << Kind::Date << "NASC" << "\b" << QVariant(QMetaType(QMetaType::QDate)) << "  /  /  ";
}

void TestBoundWidgets::typingEditsTheRow()
{
    QFETCH(Kind, kind);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QVariant, stored);
    QFETCH(QString, shownAfterPost);

    // The dataset is opened before the Screen is built, so the widget starts on row 0 with its
    // value shown.
    FakeDataset data(customerFields(), customerRows());
    data.open();
    Screen screen(kind, &data, field);
    QVERIFY(screen.show());
    screen.typeOver(keys);

    QCOMPARE(data.state(), Dataset::State::Edit);
    // However many keys are typed, the binding must start the edit exactly once.
    QCOMPARE(data.editCalls, 1);
    QCOMPARE(data.value(field), stored);
    // Null-ness is checked on its own, so an emptied field must be stored as null and not just as
    // a value that compares equal.
    QCOMPARE(data.value(field).isNull(), stored.isNull());
    // post copies the buffer into the row, and stored reads the row directly.
    QVERIFY(data.post());
    QCOMPARE(data.stored(field), stored);
    // What stays on show after the post is what was stored.
    QCOMPARE(screen.shown(), shownAfterPost);
}

// Only ten of the fourteen typed characters are kept, because NOME's size is 10, and the
// upper-case rule still applies: "maria da silva" ends as "MARIA DA S".
void TestBoundWidgets::textLimitedToFieldSize()
{
    FakeDataset data(customerFields(), customerRows());
    data.open();
    Screen screen(Kind::UpperLine, &data, QStringLiteral("NOME")); // NOME holds 10
    QVERIFY(screen.show());
    screen.typeOver(QStringLiteral("maria da silva"));
    QCOMPARE(data.value(QStringLiteral("NOME")).toString(), QStringLiteral("MARIA DA S"));
}

// left is the text the widget holds while it still has focus; restored is what it shows after the
// focus moves away.
void TestBoundWidgets::noValueRestoredOnLeave_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("restored");

    QTest::newRow("half a date") << Kind::Date << "NASC" << "2503" << "25/03/  " << "15/03/60";
    QTest::newRow("no such day") << Kind::Date << "NASC" << "310209" << "31/02/09" << "15/03/60";
    QTest::newRow("letters in a number") << Kind::Line << "CODIGO" << "x1" << "x1" << "1";
    // The keys on the way to a text that is no value wrote values nobody typed as such.
    QTest::newRow("letters after a number") << Kind::Line << "CODIGO" << "12a" << "12a" << "1";
    // The keys pass through an amount that is accepted on the way and end on one past the limit.
    // None of the accepted steps may reach the row.
    QTest::newRow("an amount past the limit after one within it")
        << Kind::Money << "CAPITAL" << "999999999,99" << "999999999,99" << "50,00";
    QTest::newRow("a sign where none is taken") << Kind::NoSign << "CODIGO" << "-7" << "-7" << "1";
    // Backspace first empties the date, which on its own is a valid null, then "25" leaves half a
    // date. Neither step is written.
    QTest::newRow("a date emptied, then half typed") << Kind::Date << "NASC" << "\b25" << "25/  /  " << "15/03/60";
}

void TestBoundWidgets::noValueRestoredOnLeave()
{
    QFETCH(Kind, kind);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, left);
    QFETCH(QString, restored);

    FakeDataset data(customerFields(), customerRows());
    data.open();
    Screen screen(kind, &data, field);
    // The spy is connected before the screen is shown, so it sees every rejection.
    QSignalSpy rejected(screen.binding, &BoundField::inputRejected);
    QVERIFY(screen.show());
    const QVariant before = data.value(field);
    screen.typeOver(keys);

    QCOMPARE(screen.shown(), left);
    QCOMPARE(data.value(field), before); // nothing written while it is no value
    // While the box keeps the focus, invalid text is neither written nor rejected. Only leaving
    // the box restores the row's text and emits inputRejected once, carrying the refused text.
    QCOMPARE(rejected.count(), 0);
    screen.elsewhere->setFocus(Qt::TabFocusReason);
    QCOMPARE(screen.shown(), restored);
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(rejected.at(0).at(0).toString(), left);
}

// stored and shown are both read after the focus has left the box.
void TestBoundWidgets::moneyByTheAmountRule_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("stored"); // once the box is left
    QTest::addColumn<QString>("shown"); // an amount stays as typed until the row is posted
    QTest::addColumn<bool>("rejected");
    // The comma rule turns the dot into "12,5". It stays as typed because the row is not posted
    // here.
    QTest::newRow("typed with a dot") << "12.5" << 12.5 << "12,5" << false;
    QTest::newRow("a cent") << "0,01" << 0.01 << "0,01" << false;
    // A text that is no amount is refused on leaving, and the box shows what
    // the row held before the typing: nothing of the keys on the way ("1",
    // "3,33", "10000000") is left in the row.
    QTest::newRow("negative") << "-5" << 50.0 << "50,00" << true;
    QTest::newRow("an exponent") << "1e308" << 50.0 << "50,00" << true;
    QTest::newRow("more than cents") << "3,333" << 50.0 << "50,00" << true;
    QTest::newRow("past an amount") << "100000000" << 50.0 << "50,00" << true;
}

void TestBoundWidgets::moneyByTheAmountRule()
{
    QFETCH(QString, keys);
    QFETCH(double, stored);
    QFETCH(QString, shown);
    QFETCH(bool, rejected);
    FakeDataset data(customerFields(), customerRows());
    data.open();
    // The Money kind combines the comma rule with the binding's money option.
    Screen screen(Kind::Money, &data, QStringLiteral("CAPITAL"));
    QSignalSpy refusals(screen.binding, &BoundField::inputRejected);
    QVERIFY(screen.show());
    screen.typeOver(keys);
    screen.elsewhere->setFocus(Qt::TabFocusReason);
    QCOMPARE(refusals.count(), rejected ? 1 : 0);
    QCOMPARE(data.value(QStringLiteral("CAPITAL")).toDouble(), stored);
    QCOMPARE(screen.shown(), shown);
}

// With refusal set before typing, edit fails. The binding writes nothing, the dataset stays in
// Browse, the widget shows the stored "ANA" again, and editRefused carries lastError's text.
void TestBoundWidgets::refusedEditRestores()
{
    FakeDataset data(customerFields(), customerRows());
    data.open();
    data.refusal = QStringLiteral("update conflicts with concurrent update");
    Screen screen(Kind::UpperLine, &data, QStringLiteral("NOME"));
    QSignalSpy refused(screen.binding, &BoundField::editRefused);
    QVERIFY(screen.show());
    screen.typeOver(QStringLiteral("x"));

    QCOMPARE(data.state(), Dataset::State::Browse);
    QCOMPARE(data.setValueCalls, 0);
    QCOMPARE(screen.shown(), QStringLiteral("ANA"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), data.refusal);
}

void TestBoundWidgets::lookupComboFromDataset()
{
    // genres supplies the items, pairing a CODIGO with its GENERO name, while titles holds the
    // code the combo is bound to.
    const QList<FieldDef> genreFields = {def(QStringLiteral("CODIGO"), QMetaType::Int), def(QStringLiteral("GENERO"), QMetaType::QString, 20)};
    FakeDataset genres(genreFields, {{{"CODIGO", 1}, {"GENERO", "ACAO"}}, {{"CODIGO", 2}, {"GENERO", "DRAMA"}}, {{"CODIGO", 3}, {"GENERO", "COMEDIA"}}});
    FakeDataset titles(customerFields(), customerRows());
    titles.open();
    genres.open();
    // genres is moved to its last row first, so the test can show that filling the combo leaves
    // the list's current row where it was.
    genres.last();

    QDialog dialog;
    auto *combo = new QComboBox(&dialog);
    auto *binding = new BoundLookupCombo(combo, &titles, QStringLiteral("GENERO"));
    binding->setItems(&genres, QStringLiteral("CODIGO"), QStringLiteral("GENERO"));
    QCOMPARE(combo->count(), 3);
    // Row 0 of titles holds GENERO 2, which is shown as DRAMA.
    QCOMPARE(combo->currentText(), QStringLiteral("DRAMA")); // the name of the code held
    QCOMPARE(genres.row(), 2);                               // the list's row stays where it was
    titles.next();
    // Row 1 holds 3, so following the row shows COMEDIA.
    QCOMPARE(combo->currentText(), QStringLiteral("COMEDIA"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    combo->setFocus();
    // Key_Up from COMEDIA selects DRAMA. That starts an edit on titles and writes code 2, not the
    // name.
    QTest::keyClick(combo, Qt::Key_Up); // the operator picks DRAMA
    QCOMPARE(titles.state(), Dataset::State::Edit);
    QCOMPARE(titles.value(QStringLiteral("GENERO")), QVariant(2));
    // cancel returns titles to Browse, and the combo shows the stored code's name again.
    titles.cancel();
    QCOMPARE(combo->currentText(), QStringLiteral("COMEDIA"));

    genres.close(); // a closed list has no names to show
    QCOMPARE(combo->count(), 0);
    // Reopening the list refills the items and selects the name of the code the row holds.
    genres.open();
    QCOMPARE(combo->currentText(), QStringLiteral("COMEDIA"));
}

// Fixed items pair a code with its text, so no second dataset is involved.
void TestBoundWidgets::comboWithFixedItems()
{
    const QList<FieldDef> fields = {def(QStringLiteral("IMPRESSORA"), QMetaType::QString, 1)};
    FakeDataset settings(fields, {{{"IMPRESSORA", "3"}}, {{"IMPRESSORA", "9"}}});
    settings.open();
    QDialog dialog;
    auto *combo = new QComboBox(&dialog);
    auto *binding = new BoundLookupCombo(combo, &settings, QStringLiteral("IMPRESSORA"));
    QList<BoundLookupCombo::Item> items;
    for (const QString &text : {QStringLiteral("0 - Video (Visualiza)"), QStringLiteral("1 - LPT1 Matricial (paralela)"),
                                QStringLiteral("2- Serial COM1"), QStringLiteral("3 - Serial COM2")})
        items.append({text.left(1), text});
    binding->setItems(items);
    // Row 0 holds "3", so the fourth item is shown.
    QCOMPARE(combo->currentText(), QStringLiteral("3 - Serial COM2"));

    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    // Home selects the first item, and its code is written as the string "0", matching the field's
    // string type.
    QCOMPARE(settings.value(QStringLiteral("IMPRESSORA")), QVariant(QStringLiteral("0")));
    settings.post();
    // Row 1 holds "9", which matches no item, so the combo has no current index.
    settings.next(); // a code that is no item shows nothing
    QCOMPARE(combo->currentIndex(), -1);
}

QTEST_MAIN(TestBoundWidgets)
#include "tst_boundwidgets.moc"
