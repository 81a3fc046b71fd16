/*
 * Dialog that opens a new cash desk, closes the open one or reopens an earlier number, all through
 * a CashDesk on the logon's connection. The constructor lays out the status labels, the four
 * action buttons, the opening box (date and float) and the reopening box, with every edit
 * disabled; it then reads the desk row and shows its state. AbrirClick enables the opening box and
 * ConfirmeClick checks it and calls open. FecharClick calls close. ReabrirClick enables the number
 * box, and leaving that box or ConfirmarClick calls reopen through reopenTyped. Every outcome goes
 * through tell, which redraws the state and shows the matching message.
 */
#include "cash/UnitAbrFec.h"

#include "base/Amount.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "data/ConnectionLoss.h"
#include "database/UnitLogon.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The window title, also used as the caption when a lost connection offers a reconnect.
const QString Title = QStringLiteral("Abertura e Fechamento de Caixa");

QString framed(const QString &inner) { return QStringLiteral("|") + inner + QStringLiteral("|"); }

// Without a logon instance the desk gets a default QSqlDatabase, which is not a valid connection,
// so its statements come back as failures instead of crashing here.
QSqlDatabase database()
{
    TLOGON *logon = TLOGON::instance();
    return logon ? logon->Logon() : QSqlDatabase();
}

}

TFormAbrFec::TFormAbrFec(QWidget *parent)
    : QDialog(parent)
    , m_desk(std::make_unique<CashDesk>(database()))
{
    setObjectName(QStringLiteral("FormAbrFec"));
    setWindowTitle(Title);

    auto *status = new QGroupBox(this);
    auto *statusGrid = new QGridLayout(status);
    statusGrid->addWidget(new QLabel(QStringLiteral("Estado do Caixa"), status), 0, 0);
    statusGrid->addWidget(new QLabel(QStringLiteral("Numero do Caixa"), status), 1, 0);
    LabelEstado = new QLabel(status);
    LabelNumero = new QLabel(status);
    QFont big = LabelEstado->font();
    big.setBold(true);
    // The state and number print 1.3 times the normal size.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    LabelEstado->setFont(big);
    LabelNumero->setFont(big);
    statusGrid->addWidget(LabelEstado, 0, 1);
    statusGrid->addWidget(LabelNumero, 1, 1);

    BtnAbrir = new QPushButton(QStringLiteral("&Abrir Novo caixa"), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar Caixa"), this);
    BtnReabrir = new QPushButton(QStringLiteral("Reabrir &Caixa"), this);
    BtnRetornar = new QPushButton(QStringLiteral("&Retornar"), this);

    GroupAbertura = new QGroupBox(QStringLiteral("| Abertura do caixa |"), this);
    auto *opening = new QGridLayout(GroupAbertura);
    EditData = new MaskEdit(Input::DateMask, GroupAbertura);
    EditData->setObjectName(QStringLiteral("MaskEdit1"));
    EditValor = new QLineEdit(GroupAbertura);
    EditValor->setObjectName(QStringLiteral("Edit1"));
    EditValor->setAlignment(Qt::AlignRight);
    Input::decimalComma(EditValor);
    EditValor->setMinimumWidth(Input::widthForCharacters(EditValor, 12));
    EditData->setMinimumWidth(Input::widthForCharacters(EditData, 8));
    BtnConfirme = new QPushButton(QStringLiteral("&Confirme"), GroupAbertura);
    opening->addWidget(new QLabel(QStringLiteral("Data"), GroupAbertura), 0, 0);
    opening->addWidget(EditData, 0, 1);
    opening->addWidget(new QLabel(QStringLiteral("Valor abertura do caixa"), GroupAbertura), 1, 0);
    opening->addWidget(EditValor, 1, 1);
    opening->addWidget(BtnConfirme, 2, 1);

    auto *reopenBox = new QGroupBox(this);
    auto *reopen = new QGridLayout(reopenBox);
    EditReabrir = new QLineEdit(reopenBox);
    EditReabrir->setObjectName(QStringLiteral("Edit2"));
    // Nine digits at most, so the typed number always fits in an int (999999999 is below
    // 2147483647), and toInt fails only on empty text.
    EditReabrir->setMaxLength(9);
    EditReabrir->setAlignment(Qt::AlignRight);
    EditReabrir->setMinimumWidth(Input::widthForCharacters(EditReabrir, 9));
    Input::digitsOnly(EditReabrir);
    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), reopenBox);
    reopen->addWidget(new QLabel(QStringLiteral("Reabrir Caixa de numero"), reopenBox), 0, 0, 1, 2);
    reopen->addWidget(new QLabel(QStringLiteral("somente p/alt lancamentos"), reopenBox), 1, 0, 1, 2);
    reopen->addWidget(EditReabrir, 2, 0);
    reopen->addWidget(BtnConfirmar, 2, 1);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BtnAbrir, BtnFechar, BtnReabrir, BtnRetornar}) {
        // Without auto-default, Enter in an edit presses no button; the enter chains below move
        // the focus instead.
        b->setAutoDefault(false);
        b->setMinimumHeight(36);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    BtnConfirme->setAutoDefault(false);
    BtnConfirmar->setAutoDefault(false);

    auto *right = new QVBoxLayout;
    right->addWidget(GroupAbertura);
    right->addWidget(reopenBox);
    right->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(buttons);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addLayout(body, 1);

    // The date starts as today, and the float and the reopening number start as "0".
    EditData->setText(Format::formatDate(Clock::today()));
    EditValor->setText(QStringLiteral("0"));
    EditReabrir->setText(QStringLiteral("0"));
    // Each box stays disabled until the button of its action enables it.
    for (QWidget *w : std::initializer_list<QWidget *>{EditData, EditValor, BtnConfirme, EditReabrir, BtnConfirmar})
        w->setEnabled(false);

    Input::enterChain({EditData, EditValor, BtnConfirme});
    Input::enterChain({EditReabrir, BtnConfirmar});
    // So that typing replaces the "0" rather than adding to it.
    Input::onEnter(EditValor, [this] { QTimer::singleShot(0, EditValor, &QLineEdit::selectAll); });
    // Entering the number box is what enables Confirmar; reopenTyped later disables the box again.
    Input::onEnter(EditReabrir, [this] {
        BtnConfirmar->setEnabled(true);
        QTimer::singleShot(0, EditReabrir, &QLineEdit::selectAll);
    });
    // The handler returns true when the key is to be dropped.
    Input::onKey(EditValor, [this](QKeyEvent *event) { return valorKey(event); });
    // Leaving the box within this window reopens, by Enter, Tab or a click;
    // the focus going to a message box or another window does not.
    Input::onLeave(EditReabrir, [this] { reopenTyped(); });

    connect(BtnAbrir, &QPushButton::clicked, this, &TFormAbrFec::AbrirClick);
    connect(BtnConfirme, &QPushButton::clicked, this, &TFormAbrFec::ConfirmeClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFormAbrFec::FecharClick);
    connect(BtnReabrir, &QPushButton::clicked, this, &TFormAbrFec::ReabrirClick);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormAbrFec::ConfirmarClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::reject);

    // If the first read fails, a reconnect is offered and the read is tried once more. The error
    // is shown from the event loop, so it appears over the dialog once the dialog is running, not
    // before it.
    QString error;
    if (!m_desk->refresh(&error) && ConnectionLoss::offerReconnect(Title, error))
        m_desk->refresh(&error);
    // After a failed read, the state shown is the one the desk already held.
    showState();
    if (!error.isEmpty())
        QTimer::singleShot(0, this, [error] { Messages::error(error); });
}

TFormAbrFec::~TFormAbrFec() = default;

void TFormAbrFec::showState()
{
    const CashDesk::State &s = m_desk->state();
    LabelEstado->setText(s.isOpen() ? QStringLiteral("Caixa Aberto") : QStringLiteral("Caixa Fechado"));
    LabelNumero->setText(s.isOpen() ? CashDesk::numberText(s.open) : QString());
}

// The state is redrawn first, since the call that produced the result may have changed it.
void TFormAbrFec::tell(const CashDesk::Result &result)
{
    showState();
    switch (result.outcome) {
    case CashDesk::Outcome::Done:
    // Done and Nothing show nothing here; on success the callers show their own message.
    case CashDesk::Outcome::Nothing:
        return;
    case CashDesk::Outcome::AlreadyOpen:
        Messages::show(framed(QStringLiteral("         Caixa ja aberto...          ")));
        return;
    case CashDesk::Outcome::AlreadyClosed:
        Messages::show(framed(QStringLiteral("         Caixa ja Fechado...          ")));
        return;
    case CashDesk::Outcome::ChangedElsewhere:
        // result.number is the number open now, which differs from the one this screen had shown.
        Messages::show(framed(QStringLiteral("   O Caixa foi alterado em outro terminal (aberto agora: %1); nada foi fechado   ")
                                  .arg(CashDesk::numberText(result.number))));
        return;
    case CashDesk::Outcome::NotIssued:
        // The number is taken from the box text, as the operator typed it.
        Messages::show(framed(QStringLiteral("   Caixa %1 nunca foi aberto; nada foi reaberto   ")
                                  .arg(EditReabrir->text().trimmed())));
        return;
    case CashDesk::Outcome::Failed:
        // When the reconnect is declined or fails, the plain error is shown instead. The row is
        // then reread, ignoring any error, so the labels follow the database if it can be read.
        if (!ConnectionLoss::offerReconnect(Title, result.error))
            Messages::error(result.error);
        QString ignored;
        m_desk->refresh(&ignored);
        showState();
        return;
    }
}

void TFormAbrFec::AbrirClick()
{
    // The state is not checked here: an open desk is caught by open(), which answers AlreadyOpen.
    for (QWidget *w : std::initializer_list<QWidget *>{EditData, EditValor, BtnConfirme})
        w->setEnabled(true);
    EditData->setFocus();
}

// The amount box repairs itself as it is typed in: before each key an empty
// box becomes "0", and a text that is no amount loses its last character
// and the key.
bool TFormAbrFec::valorKey(QKeyEvent *event)
{
    // Keys with no text, such as arrows and Shift, pass untouched, and so does Enter.
    if (event->text().isEmpty() || Input::isEnterKey(event))
        return false;
    // The check runs before the key is applied, so it sees the text without this key. A bad
    // character is therefore caught on the next key: with "12a", the next key shows the message,
    // the text becomes "12" and the key is dropped.
    if (EditValor->text().trimmed().isEmpty())
        EditValor->setText(QStringLiteral("0"));
    const QString text = EditValor->text();
    if (!Amount::parse(text).ok()) {
        Messages::show(QStringLiteral("|    erro no preencimento    -> ") + text + QStringLiteral("  |"));
        // The min(1, size) keeps chopped() from taking a character from an empty text.
        EditValor->setText(text.trimmed().chopped(qMin<qsizetype>(1, text.trimmed().size())));
        return true;
    }
    return false;
}

void TFormAbrFec::ConfirmeClick()
{
    bool dateOk = false;
    const QDate date = Format::parseDate(EditData->text(), &dateOk);
    const Amount::Reading amount = Amount::parse(EditValor->text());
    // A bad date or amount writes nothing and sends the focus back to the date.
    if (!dateOk || !amount.ok()) {
        Messages::show(framed(QStringLiteral("        Preencha os Campos Data e Valor       ")));
        EditData->setFocus();
        return;
    }
    // The box is disabled while the opening runs, so it cannot be confirmed a second time
    // meanwhile.
    for (QWidget *w : std::initializer_list<QWidget *>{EditData, EditValor, BtnConfirme})
        w->setEnabled(false);
    const CashDesk::Result r = m_desk->open(date, amount.value);
    if (r.outcome != CashDesk::Outcome::Done) {
        // The box stays open, as the already-open message has always left it.
        for (QWidget *w : std::initializer_list<QWidget *>{EditData, EditValor, BtnConfirme})
            w->setEnabled(true);
        tell(r);
        return;
    }
    showState();
    Messages::show(framed(QStringLiteral("             Foi Aberto Novo Caixa             ")));
    // On success the dialog closes at once, after its message.
    accept();
}

void TFormAbrFec::FecharClick()
{
    // close succeeds only against the state this dialog last read.
    const CashDesk::Result r = m_desk->close();
    tell(r);
    if (r.outcome == CashDesk::Outcome::Done)
        Messages::show(framed(QStringLiteral("             O Caixa foi Fechado             ")));
}

void TFormAbrFec::ReabrirClick()
{
    EditReabrir->setEnabled(true);
    EditReabrir->setFocus();
}

void TFormAbrFec::ConfirmarClick()
{
    // If the focus was still in the box, moving it to Retornar leaves the box, which reopens and
    // disables the box; the check below then stops a second reopening.
    BtnConfirmar->setEnabled(false);
    BtnRetornar->setFocus();
    // A click on the button took the focus from the box already.
    if (EditReabrir->isEnabled())
        reopenTyped();
}

void TFormAbrFec::reopenTyped()
{
    // A disabled box means its number was already tried, so a further leave or click does nothing.
    if (!EditReabrir->isEnabled())
        return;
    bool ok = false;
    const int number = EditReabrir->text().trimmed().toInt(&ok);
    // Text that is not a number is shown as "0" and reopens with 0, which leaves the desk closed.
    if (!ok)
        EditReabrir->setText(QStringLiteral("0"));
    const CashDesk::Result r = m_desk->reopen(ok ? number : 0);
    // The box is disabled after each try; only ReabrirClick enables it again.
    EditReabrir->setEnabled(false);
    tell(r);
}
