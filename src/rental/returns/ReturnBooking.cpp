/*
 * Books a paid return and builds the lines of its ticket. bookReturn first checks the amounts with
 * returnAmountsProblem and draws the return number from the FOTOS generator. It then runs
 * Unit::run inside TransactionScope::run, which writes the account rows (LOCARCC) and the cash row
 * (LOCARCAIXA), deletes each copy's open-rental row, and fills ReturnBooked for the ticket.
 * Afterwards, returnWritten tells whether such a booking reached the database. ReturnPaymentKind
 * maps the kinds 1 to 4 to a caption, a cash column and a ticket text.
 */
#include "returns/ReturnBooking.h"

#include "account/AccountFigures.h"
#include "base/Amount.h"
#include "base/Format.h"
#include "account/AccountPayment.h"
#include "data/SqlSteps.h"
#include "returns/ReturnDesk.h"
#include "data/Transaction.h"
#include "shell/UnitBiblioteca.h"
#include "database/UnitTabela.h"


namespace ReturnPaymentKind {

namespace {
struct Kind {
    const char *caption;
    const char *column;
    const char *ticket;
};
const Kind kinds[Count] = {
    {"01 - Dinheiro", "AVISTA", "Pago em Dinheiro"},
    {"02 - Ticket", "TICKET", "Pagar com ticket"},
    {"03 - Cartão Credito", "CARTAO", "Cartao Credito"},
    {"04 - Cartão Débito", "CDEBITO", "Cartao Debito"},
};
// The kind is clamped to 1..Count before indexing, so the table is never read out of bounds: 0 or
// -3 gives the first entry, and 7 gives the fourth.
const Kind &of(int kind) { return kinds[qBound(1, kind, Count) - 1]; }
}

// Captions hold accented letters and are read as UTF-8; the column and ticket texts are plain
// ASCII and are read as Latin-1.
QString caption(int kind) { return QString::fromUtf8(of(kind).caption); }
QString column(int kind) { return QString::fromLatin1(of(kind).column); }
QString ticketText(int kind) { return QString::fromLatin1(of(kind).ticket); }

}

namespace {

// Writes one LOCARCC row for the customer on the payment date, with the token passed through
// tokenValue into LANCAMENTO, which returnWritten later looks for. The column (DEBITO or CREDITO)
// is spliced into the SQL text because a column name cannot be a bound parameter.
bool account(const QSqlDatabase &db, const ReturnPayment &p, const char *column, qint64 amount, const QString &history,
             QString *error)
{
    const QString sql = QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, %1, HISTORICO, LANCAMENTO) "
                                       "VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, ?)")
                            .arg(QLatin1String(column));
    return SqlSteps::exec(db, sql, {p.customer, p.date, Amount::toDouble(amount), history, tokenValue(p.token)}, error);
}

// Holds references to the database and the payment, so both must outlive TransactionScope::run.
// error keeps the reason the last step failed, and copyGone tells bookReturn whether that failure
// was a copy taken back elsewhere.
struct Unit {
    const QSqlDatabase &db;
    const ReturnPayment &p;
    ReturnBooked *booked;
    QString error;
    bool copyGone = false;

    // One attempt at the whole return. It stops at the first failing step and leaves the rollback
    // to the scope. Because the scope may call it again, every field it fills is reset first:
    // error and copyGone here, and booked->titles before the copy loop.
    bool run()
    {
        error.clear();
        copyGone = false;
        const qint64 L = p.lateTotal;
        const qint64 D = p.discount;
        const qint64 R = p.received;
        // With L = 1500 the account is debited 15.00 under "Atrasos"; a late total of 0 writes no
        // debit.
        if (L != 0 && !account(db, p, "DEBITO", L, QStringLiteral("Atrasos"), &error))
            return false;
        const QString cashRow = QStringLiteral("INSERT INTO LOCARCAIXA (ID, DATA, %1, DESCONTO, CLIENTE) "
                                               "VALUES (GEN_ID(LOCARCAIXA, 1), ?, ?, ?, ?)")
                                    .arg(ReturnPaymentKind::column(p.kind));
        // The till row is written only when something was received. A discount given with nothing
        // received therefore reaches the account only, through the credit below.
        if (R != 0 && !SqlSteps::exec(db, cashRow, {p.date, Amount::toDouble(R), Amount::toDouble(D), p.customer}, &error))
            return false;
        // With 15.00 late, 5.00 of discount and 10.00 received, the account nets to zero: a debit
        // of 15.00, then credits of 5.00 and 10.00.
        if (D > 0 && !account(db, p, "CREDITO", D, QStringLiteral("Cred Ref Desconto"), &error))
            return false;
        // Only a negative fee per day gives a negative late total; this
        // debit cancels the one above.
        if (L < 0 && !account(db, p, "DEBITO", -L, QStringLiteral("Deb ref Atraso"), &error))
            return false;
        // Receiving less than the late total leaves the difference as a debit, which
        // returnPaymentText prints on the ticket.
        if (R > 0 && !account(db, p, "CREDITO", R, QStringLiteral("Cred Ref Desconto"), &error))
            return false;

        booked->titles.clear();
        for (const ReturnedCopy &c : p.copies) {
            // The row looked up on the return screen, and no other: gone means
            // another counter took this copy back (or cancelled its rental).
            int deleted = 0;
            if (!SqlSteps::exec(db, QStringLiteral("DELETE FROM LOCARFIC WHERE ID = ?"), {c.openRentalId}, &error, &deleted))
                return false;
            // Any count but 1 ends the attempt with copyGone set. The scope then rolls back the
            // account and cash rows already written, and bookReturn answers CopyGone.
            if (deleted != 1) {
                copyGone = true;
                error = QStringLiteral("|    Filme %1 já foi devolvido em outro terminal.    |\n"
                                       "|    Nada foi gravado: faça a devolução novamente.    |")
                            .arg(c.code);
                return false;
            }
            if (!SqlSteps::exec(db, QStringLiteral("UPDATE LOCACAO SET STATUS = 'Disponivel' WHERE CODIGO = ?"), {c.code}, &error))
                return false;
            // Titles are read in the same transaction, one per copy in the payment's order; when a
            // code has several rows, the one with the lowest ID is taken.
            booked->titles << SqlSteps::firstText(db, QStringLiteral("SELECT FIRST 1 NOME FROM LOCACAO WHERE CODIGO = ? ORDER BY ID"), c.code);
        }
        booked->customerName =
            SqlSteps::firstText(db, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY ID"), p.customer);
        // The balance is read after this return's rows are written, so the ticket shows it with
        // them; a failed read fails the whole booking.
        const std::optional<AccountBalance> balance = SaldoContaCorrente(db, p.customer, &error);
        if (!balance)
            return false;
        booked->balanceText = balance->text;
        return true;
    }
};

}

std::optional<bool> returnWritten(const QSqlDatabase &db, const ReturnPayment &payment, QString *error)
{
    // Any money of the return (late fees, a discount, an amount received)
    // comes with an account row, and those rows carry the token.
    if (payment.lateTotal != 0 || payment.discount > 0 || payment.received > 0)
        return accountRowsWritten(db, payment.token, error);
    // Otherwise it only deletes the open-rental rows of its copies.
    for (const ReturnedCopy &c : payment.copies) {
        // An open-rental row that is still there means the deletes of this return were not
        // committed.
        const std::optional<bool> open =
            SqlSteps::exists(db, QStringLiteral("SELECT 1 FROM LOCARFIC WHERE ID = ?"), {c.openRentalId}, error);
        if (!open)
            return std::nullopt;
        if (*open)
            return false;
    }
    return true;
}

// Late 20.00 with 12.50 received gives "Deb em C/C R$ " followed by the text of 750 cents.
// Receiving the late total or more gives the kind's ticket text.
QString returnPaymentText(int kind, qint64 lateTotal, qint64 received)
{
    if (received < lateTotal)
        return QStringLiteral("Deb em C/C R$ ") + Amount::text(lateTotal - received);
    return ReturnPaymentKind::ticketText(kind);
}

QString returnDiscountBox() { return QStringLiteral("Desconto"); }
QString returnReceivedBox() { return QStringLiteral("Valor Recebido"); }

QString returnAmountsProblem(const ReturnPayment &p)
{
    // A negative amount received would take money out of the till with no
    // row on the customer's account, a negative discount would debit it
    // unseen, and a discount past the fees would turn them into a credit.
    const auto past = [](qint64 value, qint64 max, const QString &box) {
        return Amount::message(Amount::check(value, max), box, 2, max);
    };
    // The discount is capped at the late total, floored at 0, so a negative late total allows no
    // discount. The amount received is checked only once the discount passes, so one refusal is
    // reported at a time.
    const QString discount = past(p.discount, qMax<qint64>(0, p.lateTotal), returnDiscountBox());
    return discount.isEmpty() ? past(p.received, Amount::MaxCents, returnReceivedBox()) : discount;
}

ReturnOutcome bookReturn(const QSqlDatabase &db, const ReturnPayment &payment, ReturnBooked *booked, QString *error)
{
    const QString refused = returnAmountsProblem(payment);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return ReturnOutcome::Failed;
    }
    QString numberError;
    // A non-empty numberError, not the value returned, marks the failure. The number is drawn
    // before the transaction runs.
    const int number = NextGeneratorValue(QStringLiteral("FOTOS"), &numberError);
    if (!numberError.isEmpty()) {
        if (error)
            *error = numberError;
        return ReturnOutcome::Failed;
    }
    booked->number = number;
    // unit lives in this frame and the lambda captures it by reference, so every attempt of the
    // scope reuses and resets the same fields.
    Unit unit{db, payment, booked, QString(), false};
    QString runError;
    if (TransactionScope::run(db, [&unit] { return unit.run(); }, &runError))
        return ReturnOutcome::Booked;
    // The scope's own words when it gave up (another counter at every
    // attempt, a refused commit) say more than the last statement's.
    if (error)
        *error = runError.isEmpty() ? unit.error : runError;
    // CopyGone comes only from the copy check in run; every other failure, including refused
    // amounts or a failed number, is Failed.
    return unit.copyGone ? ReturnOutcome::CopyGone : ReturnOutcome::Failed;
}

// The company name and address are cut to 30 characters and each title to 38. The block with the
// amount received and the balance appears only when something was received, and endLines blank
// lines close the ticket.
QStringList returnTicketLines(const ReturnTicket &t)
{
    const QString rule = RepeatString(QStringLiteral("-"), 40);
    QStringList lines{
        QStringLiteral("          Cupom de Devolucao"),
        QStringLiteral("                     Devolucao  N:") + QString::number(t.number),
        QStringLiteral("Ziraroda:") + t.companyName.left(30),
        QStringLiteral("Endereco:") + t.companyAddress.left(30),
        QStringLiteral("Cidade  :") + t.companyCity + QStringLiteral(" - ") + t.companyState,
        QStringLiteral("Telefone Ziraroda  :") + t.storePhone,
        QStringLiteral("Cliente ") + t.customerName,
        QStringLiteral("Data Devolucao : ") + Format::formatDate(t.moment.date()) + QLatin1Char('/')
            + Format::formatTime(t.moment.time()),
        rule,
    };
    for (const QString &title : t.titles)
        lines << QStringLiteral(" - ") + title.left(38);
    lines << rule << QString();
    if (t.received != 0)
        lines << QStringLiteral("Recebemos  R$  ") + t.receivedText << QStringLiteral(" ") + t.paymentText << QString()
              << QStringLiteral("Saldo em C/Corrente: ") + t.balanceText;
    lines << t.messages;
    for (int i = 0; i < t.endLines; ++i)
        lines << QString();
    return lines;
}
