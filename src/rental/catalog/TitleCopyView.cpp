/*
 * Builds the widgets that both copy screens share: the customer and date line for a copy's holder,
 * the fixed-size cover box, and the supervisor-gated status toggle. Each widget only presents a
 * result from TitleCopy: holder(), cover() and toggleStatus() do the reading and writing.
 */
#include "catalog/TitleCopyView.h"

#include "widgets/Messages.h"
#include "registry/RegistryBoxes.h"
#include "catalog/TitleCopy.h"
#include "login/UnitAcessos.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPixmap>

namespace {

QLineEdit *display(QWidget *parent, int characters)
{
    auto *edit = new QLineEdit(parent);
    // The box is read-only and takes no focus, so Tab and Enter chains pass over it.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    RegistryBoxes::fitToCharacters(edit, characters);
    return edit;
}

}

HolderDisplay::HolderDisplay(QWidget *parent)
    : QWidget(parent)
{
    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    Cliente = display(this, 22);
    Cliente->setObjectName(QStringLiteral("HolderCliente"));
    Data = display(this, 8);
    Data->setObjectName(QStringLiteral("HolderData"));
    form->addRow(QStringLiteral("Cliente"), Cliente);
    form->addRow(QStringLiteral("Data"), Data);
}

void HolderDisplay::showHolder(const Dataset &locarFic, const Dataset &clientes, const QString &code)
{
    // Both datasets must already be open. The result is only shown here; nothing is kept.
    const TitleCopy::Holder h = TitleCopy::holder(locarFic, clientes, code);
    Cliente->setText(h.name);
    Data->setText(h.date);
}

CoverBox::CoverBox(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("Cover"));
    // The box is exactly the largest size coverSize() produces, so a cover stored through
    // storeCover() always fits without scaling.
    setFixedSize(TitleCopy::CoverWidth, TitleCopy::CoverHeight);
    setFrameShape(QFrame::StyledPanel);
    setAlignment(Qt::AlignCenter);
}

void CoverBox::showCover(const QString &code)
{
    // The box is cleared first, so a copy with no cover, or with an unreadable one, never keeps
    // the previous copy's picture.
    clear();
    const QImage picture = TitleCopy::cover(code);
    if (!picture.isNull())
        showPicture(picture);
}

void CoverBox::showPicture(const QImage &picture)
{
    QPixmap shown = QPixmap::fromImage(picture);
    // Pictures are only ever scaled down. A smaller one is shown at its own size, centred by the
    // alignment set in the constructor.
    if (shown.width() > width() || shown.height() > height())
        shown = shown.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(shown);
}

bool CoverBox::isEmpty() const { return pixmap().isNull(); }

void ToggleStatusConfirmed(QWidget *parent, TableDataset &rows)
{
    // A refused confirmation returns before the database is touched and without any message.
    if (!confirmSupervisor(parent))
        return;
    QString error;
    switch (TitleCopy::toggleStatus(rows, &error)) {
    case TitleCopy::Toggle::Done:
        break;
    case TitleCopy::Toggle::Changed:
        Messages::show(QStringLiteral("** A situação deste filme acabou de ser alterada em outro terminal.\n"
                                      "** Confira e inverta de novo se for o caso."),
                       QString(), Messages::Icon::Warning);
        break;
    case TitleCopy::Toggle::Failed:
        Messages::error(QStringLiteral("** A situação não foi alterada\n") + error);
        break;
    }
}
