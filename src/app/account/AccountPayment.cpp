/*
 * Books a customer's payment on account and builds its receipt. AccountPaymentDesk looks a
 * customer up in CLIENTES and keeps it. pay() then checks the typed amount, date and description
 * before bookAccountPayment writes the LOCARCC credit and the LOCARCAIXA row in one
 * TransactionScope. Each payment carries a token from LostCommit, written into LOCARCC.LANCAMENTO.
 * When the connection drops during booking, the desk keeps that token with the receipt so that
 * findUnsettled can later ask accountRowsWritten whether the rows arrived.
 */
#include "account/AccountPayment.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "data/Firebird.h"
#include "data/LostCommit.h"
#include "print/PrintBuffer.h"
#include "account/CustomerCode.h"
#include "data/SqlSteps.h"
#include "shell/SharedState.h"
#include "data/Transaction.h"
#include "tools/UnitEmpresa.h"
#include "printing/UnitImprime.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
// pay refuses a description longer than this before anything is written.
constexpr int DescriptionWidth = 20; // LOCARCC.HISTORICO
}

bool bookAccountPayment(const QSqlDatabase &db, const AccountPayment &p, QString *error)
{
    // Cleared at each call of unit, so when the scope runs it again only the last attempt's
    // statement error is left.
    QString unitError;
    auto unit = [&] {
        unitError.clear();
        // The && stops at the first failed insert, so the cash-journal row is never tried after a
        // failed account row. The amount goes from cents to a double, and token 0 is written as a
        // null LANCAMENTO.
        return SqlSteps::exec(db, QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, CREDITO, LANCAMENTO) "
                                                  "VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, ?)"),
                               {p.customer, p.date, p.description, Amount::toDouble(p.amount), tokenValue(p.token)}, &unitError)
            && SqlSteps::exec(db, QStringLiteral("INSERT INTO LOCARCAIXA (ID, DATA, DEVOLUCAO, CLIENTE) "
                                                  "VALUES (GEN_ID(LOCARCAIXA, 1), ?, ?, ?)"),
                               {p.date, Amount::toDouble(p.amount), p.customer}, &unitError);
    };
    QString runError;
    if (TransactionScope::run(db, unit, &runError))
        return true;
    // The scope's own words when it gave up (another counter at every
    // attempt, a refused commit) say more than the last statement's.
    if (error)
        *error = runError.isEmpty() ? unitError : runError;
    return false;
}

std::optional<bool> accountRowsWritten(const QSqlDatabase &db, qint64 token, QString *error)
{
    // Only LOCARCC is searched: both rows are written in one transaction, so the account row
    // stands for both.
    return SqlSteps::exists(db, QStringLiteral("SELECT FIRST 1 1 FROM LOCARCC WHERE LANCAMENTO = ?"), {token}, error);
}

// Token 0 becomes a null typed as qint64, so the bound value keeps its type. A payment booked with
// token 0 can never be found by accountRowsWritten.
QVariant tokenValue(qint64 token) { return token ? QVariant(token) : QVariant(QMetaType::fromType<qint64>()); }

QStringList paymentReceiptLines(const PaymentReceipt &r)
{
    // The fixed list has 19 lines, so the loop below adds 7 blank ones to reach 26. Company name
    // and address are cut to 30 characters and the customer name to 20.
    QStringList lines{
        QStringLiteral("RECIBO DE PAGAMENTO"),
        QStringLiteral("==================="),
        r.companyName.left(30),
        r.companyAddress.left(30),
        QStringLiteral("Fone Ziraroda :") + r.storePhone,
        r.companyCity + QStringLiteral(" - ") + r.companyState,
        QStringLiteral("Cliente : ") + r.customerName.left(20),
        QString(),
        QStringLiteral("Valor R$ ") + Amount::text(r.amount),
        QString(),
        QString(),
        QStringLiteral("RECEBEMOS O VALOR ACIMA, REFERENTE"),
        r.description,
        QString(),
        QStringLiteral("Data :") + r.dateText,
        QString(),
        QString(),
        QStringLiteral("-------------------------"),
        QStringLiteral("Ziraroda"),
    };
    // Room to tear the copy off.
    while (lines.size() < 26)
        lines << QString();
    return lines;
}

PaymentReceipt paymentReceiptHeader()
{
    // Only the company fields and the phone are set here; pay adds the customer, amount,
    // description and date. The phone is read on each call.
    PaymentReceipt r;
    r.companyName = CompanyName;
    r.companyAddress = CompanyAddress;
    r.companyCity = CompanyCity;
    r.companyState = CompanyState;
    r.storePhone = readStorePhone();
    return r;
}

void buildPaymentReceipt(PrintBuffer *buffer, const PaymentReceipt &receipt)
{
    PrepareBuffer(buffer);
    // The copy is built once and added twice: 2 × 26 = 52 lines after PrepareBuffer.
    const QStringList copy = paymentReceiptLines(receipt);
    for (int n = 0; n < 2; ++n)
        for (const QString &line : copy)
            buffer->addLine(line);
}

QString AccountPaymentDesk::notFoundMessage() { return QStringLiteral("  Cliente não Localizado   "); }
QString AccountPaymentDesk::fillErrorMessage() { return QStringLiteral("|     erro no preenchimento...     |"); }
QString AccountPaymentDesk::amountBox() { return QStringLiteral("Valor Recebido"); }

AccountPaymentDesk::AccountPaymentDesk(const QSqlDatabase &db, const QString &notFound)
    : m_db(db), m_notFound(notFound)
{
}

AccountPaymentDesk::Lookup AccountPaymentDesk::lookUp(const QString &typed)
{
    // Cleared first, so a look-up that finds nobody or fails leaves no earlier customer for pay to
    // book against.
    m_customer.reset();
    const QString code = typed.trimmed();
    // The default Lookup is NoCode with no message, so the screen shows nothing. Code 0 can only
    // be looked up through lookUpCode.
    if (code.isEmpty() || code == QLatin1String("0"))
        return {};
    // A code that does not read as a whole number never reaches the database and gets the screen's
    // own not-found wording.
    const std::optional<int> number = CustomerCode::parse(code);
    if (!number)
        return {Status::NotFound, m_notFound};
    return lookUpCode(*number);
}

AccountPaymentDesk::Lookup AccountPaymentDesk::lookUpCode(int code)
{
    m_customer.reset();
    QSqlQuery q(m_db);
    QString error;
    // With the code in more than one row, FIRST 1 with ORDER BY ID takes the name of the lowest
    // ID.
    if (!SqlSteps::run(q, QStringLiteral("SELECT FIRST 1 NOME FROM CLIENTES WHERE CODIGO = ? ORDER BY ID"), {code}, &error))
        return {Status::Failed, error};
    if (!q.next()) {
        // next() is false both when there is no row and when the fetch failed. The error check
        // keeps a failed fetch from being shown as an unknown customer.
        if (q.lastError().isValid()) {
            SqlSteps::failed(q, &error);
            return {Status::Failed, error};
        }
        return {Status::NotFound, m_notFound};
    }
    // The parsed number is kept, not the typed text, so "000012" and "12" give the same customer.
    m_customer = Customer{code, q.value(0).toString()};
    return {Status::Found, QString()};
}

std::optional<AccountBalance> AccountPaymentDesk::balance(QString *error) const
{
    // No customer found gives nullopt and leaves error untouched.
    if (!m_customer)
        return std::nullopt;
    return SaldoContaCorrente(m_db, m_customer->code, error);
}

AccountPaymentDesk::Payment AccountPaymentDesk::pay(const QString &amountText, const QString &dateText, const QString &description)
{
    Payment r;
    // A payment belongs to a customer of the registry: booked for a code
    // that names nobody, it would be money no account shows.
    if (!m_customer) {
        r.message = m_notFound;
        return r;
    }
    // A negative amount would be a debit and money out of the till booked
    // as a payment; "1e308" twice would leave an account no sum can read.
    Amount::Reading amount = Amount::parse(amountText);
    // An empty box is refused just like one that holds no number.
    if (amount.empty)
        amount.problem = Amount::Problem::NotANumber;
    if (!amount.ok()) {
        r.message = Amount::message(amount, amountBox());
        return r;
    }
    bool dateOk = false;
    const QDate date = Format::parseDate(dateText, &dateOk);
    // The length is counted in QString units: 20 characters pass and 21 get the general fill
    // error.
    if (!dateOk || description.size() > DescriptionWidth) {
        r.message = fillErrorMessage();
        return r;
    }
    // A fresh token for each payment, so a later search matches this booking only.
    const AccountPayment payment{m_customer->code, date, amount.value, description, LostCommit::newToken()};
    // The receipt is filled before booking, so a payment kept after a lost connection has
    // everything its receipt needs. The date text stays as typed.
    r.receipt = paymentReceiptHeader();
    r.receipt.customerName = m_customer->name;
    r.receipt.amount = amount.value;
    r.receipt.description = description;
    r.receipt.dateText = dateText;
    QString error;
    if (!bookAccountPayment(m_db, payment, &error)) {
        // Only a lost connection leaves the outcome unknown, so only then is the payment kept. Any
        // other failure returns the error with nothing kept.
        if (Firebird::isConnectionLost(error))
            m_unsettled = Unsettled{payment.token, r.receipt};
        r.message = error;
        return r;
    }
    r.booked = true;
    return r;
}

std::optional<bool> AccountPaymentDesk::findUnsettled(QString *error) const
{
    if (!m_unsettled)
        return false;
    // true means the rows are there and takeUnsettled gives the receipt; false means they were not
    // written; nullopt means it is still unknown and the payment stays kept.
    return accountRowsWritten(m_db, m_unsettled->token, error);
}

PaymentReceipt AccountPaymentDesk::takeUnsettled()
{
    // Without a kept payment this is an empty receipt. Either way the kept one is cleared, so a
    // second call gives an empty receipt.
    const PaymentReceipt receipt = m_unsettled ? m_unsettled->receipt : PaymentReceipt();
    m_unsettled.reset();
    return receipt;
}
