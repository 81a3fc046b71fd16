/*
 * Edits the coupon message that CouponMessage holds. The text is loaded each time the memo takes
 * the focus unless typed text is pending, written whenever the memo loses the focus with changes,
 * and written once more in done before any close.
 */
#include "sale/UnitMenComanda.h"

#include "sale/CouponSettings.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormMenComanda::TFormMenComanda(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormMenComanda"));
    setWindowTitle(QStringLiteral("Mensagem "));
    auto *box = new QGroupBox(QStringLiteral("Mensagem "), this);
    Memo1 = new QPlainTextEdit(box);
    Memo1->setTabChangesFocus(true);
    Memo1->setFont(QFont(QStringLiteral("monospace")));
    // At least three quarters of the width of 42 M's, and eight lines tall.
    Memo1->setMinimumSize(Memo1->fontMetrics().horizontalAdvance(QString(42, QLatin1Char('M'))) * 3 / 4,
                          Memo1->fontMetrics().lineSpacing() * 8);
    auto *inner = new QVBoxLayout(box);
    inner->addWidget(Memo1);
    BtnRetornar = new QPushButton(QStringLiteral("&Retornar"), this);
    BtnRetornar->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box, 1);
    layout->addWidget(BtnRetornar, 0, Qt::AlignRight);

    Input::onEnter(Memo1, [this] { MemoEnter(); });
    Input::onLeave(Memo1, [this] { MemoExit(); });
    Input::enterPresses(BtnRetornar);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { m_dirty = true; });
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    Memo1->setFocus();
}

void TFormMenComanda::MemoEnter()
{
    // Text typed and not yet written is never replaced by the file's.
    if (m_dirty)
        return;
    Memo1->setPlainText(CouponMessage::text());
    // setPlainText emits textChanged, which sets m_dirty, so it is cleared again: loaded text does
    // not count as typed.
    m_dirty = false;
}

bool TFormMenComanda::MemoExit()
{
    // With nothing typed, nothing is written and the result is true.
    if (!m_dirty)
        return true;
    QString error;
    if (!CouponMessage::save(Memo1->toPlainText(), &error)) {
        Messages::error(error);
        return false;
    }
    // Only a successful save clears the pending flag.
    m_dirty = false;
    return true;
}

void TFormMenComanda::done(int result)
{
    // However the dialog is closed the message is written; one that cannot
    // be keeps the dialog open with the text typed.
    if (!MemoExit())
        return;
    QDialog::done(result);
}
