/*
 * Cancels a rental by its control number and holds the dialog that drives it. show reads the
 * rental's copies, date and customer for the dialog. cancel, inside TransactionScope::run, reads
 * the rental's open-rental, history and cash rows and deletes them. It then makes each still-open
 * copy available again and writes account rows that undo what the cash rows did to each customer.
 * In TFormCancel, Localizar shows a rental and Confirma cancels it, reporting Cancelled, NotFound
 * or Failed.
 */
#include "returns/UnitCancel.h"

#include "base/Amount.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data/ConnectionLoss.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "data/SqlSteps.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace RentalCancellation {

namespace {

// LOCARCC.HISTORICO holds 20 characters.
const QString CancelHistory = QStringLiteral("Cancelamento de Locacao").left(20);

// Reads every row; a failure after the last one is a failure too.
template <typename Row>
bool readAll(QSqlQuery &q, QString *error, Row row)
{
    while (q.next())
        row(q);
    // When no error arose while reading, the result is true; otherwise SqlSteps::failed decides
    // it.
    return !q.lastError().isValid() || SqlSteps::failed(q, error);
}

// One LOCARFIC row of the rental: its ID for the delete and its code for freeing the copy.
struct OpenCopy {
    int id;
    QString code;
};

}

std::optional<int> controlNumber(const QString &typed)
{
    const QString text = typed.trimmed();
    bool ok = false;
    const int n = Format::parseInt(text, &ok);
    // Only text that reads back as the same number passes: "42" does, while "042" is refused even
    // if it parses, since it reads back as "42".
    if (!ok || QString::number(n) != text)
        return std::nullopt;
    return n;
}

QString notFoundMessage() { return QStringLiteral("        Venda Não Localizada         "); }
QString cancelledMessage() { return QStringLiteral("       venda Extornada          "); }

bool show(const QSqlDatabase &db, int control, Shown *shown, QString *error)
{
    *shown = Shown();
    const QString sql =
        QStringLiteral("SELECT F.DATA, F.CLIENTE, (SELECT FIRST 1 L.NOME FROM LOCACAO L WHERE L.CODIGO = F.CODIGO ORDER BY L.ID) "
                       "FROM LOCARFIC F WHERE F.CONTROLE = ? ORDER BY F.ID");
    QSqlQuery q(db);
    if (!SqlSteps::run(q, sql, {control}, error))
        return false;
    QString customer;
    bool first = true;
    const bool ok = readAll(q, error, [&](QSqlQuery &r) {
        const QDate date = r.value(0).toDate();
        // The date and customer come from the lowest-ID row; every row adds a line with its date
        // and title.
        if (first) {
            shown->date = date;
            customer = r.value(1).toString().trimmed();
            first = false;
        }
        shown->lines << Format::formatDate(date) + QStringLiteral("  -  ") + r.value(2).toString();
    });
    if (!ok)
        return false;
    bool numeric = false;
    const int code = Format::parseInt(customer, &numeric);
    // The name is looked up only for a numeric customer code; otherwise it stays empty.
    if (numeric)
        shown->customerName =
            SqlSteps::firstText(db, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY ID"), code);
    return true;
}

Outcome cancel(const QSqlDatabase &db, int control, const QDate &today, QString *error)
{
    // found is set inside the unit and read after the scope returns. An unfound rental makes the
    // unit return false with no error, which becomes NotFound.
    bool found = false;
    QString unitError;
    auto unit = [&]() -> bool {
        // These are reset because the scope may run the unit more than once.
        found = false;
        unitError.clear();
        // Everything is read before anything is written, so the account sums are complete before
        // the cash rows are deleted.
        QList<OpenCopy> out;
        QSqlQuery copies(db);
        if (!SqlSteps::run(copies, QStringLiteral("SELECT ID, CODIGO FROM LOCARFIC WHERE CONTROLE = ? ORDER BY ID"), {control}, &unitError)
            || !readAll(copies, &unitError, [&](QSqlQuery &r) { out.append({r.value(0).toInt(), r.value(1).toString()}); }))
            return false;

        QVariant historyCustomer;
        QSqlQuery history(db);
        int historyRows = 0;
        if (!SqlSteps::run(history, QStringLiteral("SELECT CODIGO FROM LOCARHIST WHERE CONTROLE = ? ORDER BY ID"), {control}, &unitError)
            || !readAll(history, &unitError, [&](QSqlQuery &r) {
                   ++historyRows;
                   // The customer of the last history row stands in for cash rows whose CLIENTE is
                   // null.
                   historyCustomer = r.value(0);
               }))
            return false;

        // What each cash row of the rental did to the account of the customer
        // it was written for is undone there: what it put on account
        // (FIADO) is credited back, and the credit its other receipts
        // (ACRESCIMO) bought is taken back, since that money leaves the
        // journal with the row. One row per customer, of the difference.
        QMap<int, qint64> onAccount;
        int cashRows = 0;
        QSqlQuery cash(db);
        if (!SqlSteps::run(cash, QStringLiteral("SELECT CLIENTE, FIADO, ACRESCIMO FROM LOCARCAIXA WHERE CONTROLE = ? ORDER BY ID"),
                            {control}, &unitError)
            || !readAll(cash, &unitError, [&](QSqlQuery &r) {
                   ++cashRows;
                   const QVariant customer = r.value(0).isNull() ? historyCustomer : r.value(0);
                   // Customer 7 with rows (FIADO 20.00, ACRESCIMO 5.00) and (0, 3.00) sums to 2000
                   // - 500 - 300 = 1200, which becomes one credit of 12.00.
                   onAccount[customer.toInt()] += Amount::fromDouble(r.value(1).toDouble()) - Amount::fromDouble(r.value(2).toDouble());
               }))
            return false;

        // A copy, a history row or a cash row is each enough to count as found; with none of them
        // the attempt ends without an error.
        found = !out.isEmpty() || historyRows > 0 || cashRows > 0;
        if (!found)
            return false;

        const QString freeCopy =
            QStringLiteral("UPDATE LOCACAO SET STATUS = 'Disponivel', LOCACAO = COALESCE(LOCACAO, 0) - 1 WHERE CODIGO = ?");
        for (const OpenCopy &c : std::as_const(out)) {
            int deleted = 0;
            // deleted tells whether this attempt removed the row, and only then is the copy freed
            // and its LOCACAO count lowered.
            if (!SqlSteps::exec(db, QStringLiteral("DELETE FROM LOCARFIC WHERE ID = ?"), {c.id}, &unitError, &deleted))
                return false;
            // Taken back at another counter since it was read: the return
            // has already made it available.
            if (deleted == 1 && !SqlSteps::exec(db, freeCopy, {c.code}, &unitError))
                return false;
        }
        // History and cash rows go by control number, in the same transaction as the account rows
        // that undo them.
        if (!SqlSteps::exec(db, QStringLiteral("DELETE FROM LOCARHIST WHERE CONTROLE = ?"), {control}, &unitError)
            || !SqlSteps::exec(db, QStringLiteral("DELETE FROM LOCARCAIXA WHERE CONTROLE = ?"), {control}, &unitError))
            return false;
        const QString undo =
            QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, %1, HISTORICO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?)");
        // QMap walks customers in ascending code. A sum of 0 writes nothing, and a negative sum
        // such as -450 becomes a debit of 4.50.
        for (auto it = onAccount.cbegin(); it != onAccount.cend(); ++it) {
            const qint64 amount = it.value();
            if (amount != 0
                && !SqlSteps::exec(db, undo.arg(amount > 0 ? QLatin1String("CREDITO") : QLatin1String("DEBITO")),
                                    {it.key(), today, Amount::toDouble(amount > 0 ? amount : -amount), CancelHistory}, &unitError))
                return false;
        }
        return true;
    };
    QString runError;
    if (TransactionScope::run(db, unit, &runError))
        return Outcome::Cancelled;
    // NotFound needs all three conditions: nothing found, and no error from either the unit or the
    // scope. A commit refused after a rental was found is Failed.
    if (!found && unitError.isEmpty() && runError.isEmpty())
        return Outcome::NotFound;
    // The scope's own words when it gave up (another counter at every
    // attempt, a refused commit) say more than the last statement's.
    if (error)
        *error = runError.isEmpty() ? unitError : runError;
    return Outcome::Failed;
}

}

namespace {
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // autoDefault is off, so a focused button never becomes the dialog's default; Enter is wired
    // through the Input calls in the constructor.
    b->setAutoDefault(false);
    return b;
}
}

TFormCancel::TFormCancel(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCancel"));
    setWindowTitle(QStringLiteral("Cancelamento de Locação"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    EditNumero = new QLineEdit(this);
    // Wide enough for 12 digits, plus 16 pixels.
    EditNumero->setFixedWidth(EditNumero->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12 + 16);
    Input::digitsOnly(EditNumero);
    BtnLocalizar = button(QStringLiteral("Localizar"), this);
    LabelCliente = new QLabel(this);
    LabelData = new QLabel(QStringLiteral("**/**/**"), this);
    for (QLabel *l : {LabelCliente, LabelData}) {
        l->setFrameShape(QFrame::StyledPanel);
        l->setBackgroundRole(QPalette::Base);
        l->setAutoFillBackground(true);
    }
    LabelCliente->setMinimumWidth(LabelCliente->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 30);
    grid->addWidget(new QLabel(QStringLiteral("Entre com o numero da Locação"), this), 0, 0);
    grid->addWidget(EditNumero, 0, 1);
    grid->addWidget(BtnLocalizar, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Cliente"), this), 1, 0);
    grid->addWidget(LabelCliente, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data"), this), 2, 0);
    grid->addWidget(LabelData, 2, 1);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    ListBox1 = new QListWidget(this);
    layout->addWidget(ListBox1, 1);

    auto *buttons = new QHBoxLayout;
    BtnConfirma = button(QStringLiteral("Confirma"), this);
    BtnRetornar = button(QStringLiteral("Retornar"), this);
    buttons->addStretch();
    buttons->addWidget(BtnConfirma);
    buttons->addWidget(BtnRetornar);
    layout->addLayout(buttons);

    // Enter in the number box moves to Localizar, and Enter on Localizar or Confirma presses it.
    Input::enterMovesTo(EditNumero, BtnLocalizar);
    Input::enterPresses(BtnLocalizar);
    Input::enterPresses(BtnConfirma);
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFormCancel::LocalizarClick);
    connect(BtnConfirma, &QPushButton::clicked, this, &TFormCancel::ConfirmaClick);
    // Retornar only closes the dialog; nothing is cancelled by it.
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 380);
    EditNumero->setFocus();
}

void TFormCancel::LocalizarClick()
{
    if (EditNumero->text().trimmed().isEmpty())
        return;
    // The fields are cleared first. A text that is not a control number, or a rental with no
    // open-rental rows, ends with empty fields and the not-found message. A database failure is
    // reported and leaves them cleared.
    ListBox1->clear();
    LabelCliente->clear();
    LabelData->clear();
    RentalCancellation::Shown shown;
    const std::optional<int> control = RentalCancellation::controlNumber(EditNumero->text());
    if (control) {
        QString error;
        if (!RentalCancellation::show(TLOGON::instance()->Logon(), *control, &shown, &error)) {
            ConnectionLoss::report(windowTitle(), error);
            return;
        }
    }
    LabelData->setText(Format::formatDate(shown.date));
    LabelCliente->setText(shown.customerName);
    ListBox1->addItems(shown.lines);
    // show lists only LOCARFIC rows, so a rental whose copies are all back shows as not found here
    // even though cancel can still find its history or cash rows.
    if (shown.lines.isEmpty())
        Messages::show(RentalCancellation::notFoundMessage());
}

void TFormCancel::ConfirmaClick()
{
    if (EditNumero->text().trimmed().isEmpty())
        return;
    // The button stays off while cancel runs, so a second press cannot start another; it comes
    // back on for NotFound and Failed.
    BtnConfirma->setEnabled(false);
    const std::optional<int> control = RentalCancellation::controlNumber(EditNumero->text());
    QString error;
    const RentalCancellation::Outcome outcome =
        control ? RentalCancellation::cancel(TLOGON::instance()->Logon(), *control, Clock::today(), &error)
                : RentalCancellation::Outcome::NotFound;
    switch (outcome) {
    case RentalCancellation::Outcome::Cancelled:
        // One cancellation per opening: the button stays off.
        Messages::show(RentalCancellation::cancelledMessage());
        EditNumero->clear();
        EditNumero->setFocus();
        return;
    case RentalCancellation::Outcome::NotFound:
        Messages::show(RentalCancellation::notFoundMessage());
        break;
    case RentalCancellation::Outcome::Failed:
        // Once connected again it may be confirmed once more: a
        // cancellation the server wrote before the connection dropped
        // leaves no row of the rental, and the second one writes nothing.
        ConnectionLoss::report(windowTitle(), error);
        break;
    }
    BtnConfirma->setEnabled(true);
    EditNumero->setFocus();
}
