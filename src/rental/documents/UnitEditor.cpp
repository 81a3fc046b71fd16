/*
 * A fixed-size dialog shows the 40-column contract as plain text, wrapped at the printout's width.
 * The constructor loads the file's lines joined by newlines. BitBtn1Click saves the text and
 * accepts only when the save succeeds, while BitBtn2 rejects without saving.
 */
#include "documents/UnitEditor.h"

#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "documents/RentalContracts.h"

#include <QDir>
#include <QFontMetricsF>
#include <QtMath>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false); // Enter belongs to the text
    return b;
}
}

TFormEditor::TFormEditor(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Editar Contrato- 40 Col :."));
    Memo1 = new QTextEdit(this);
    Memo1->setAcceptRichText(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed-pitch and wrapped by characters, as the printout re-flows it.
    Memo1->setFont(PrintBuffer::fixedPitchFont(8));
    // (A fixed column count would break inside words; a width of exactly the
    // printout's characters breaks at spaces, as the printout does.)
    const QFontMetricsF metrics(Memo1->font());
    // In a fixed-pitch font every character has the same advance, so Columns copies of 'M' measure
    // exactly one printed line. The extra pixel is slack so that a line of exactly Columns
    // characters still fits.
    const int textWidth = qCeil(metrics.horizontalAdvance(QString(RentalContracts::Columns, QLatin1Char('M')))) + 1;
    Memo1->setLineWrapMode(QTextEdit::FixedPixelWidth);
    Memo1->setLineWrapColumnOrWidth(textWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The box width adds the scroll bar, both frames, both document margins and 2 spare pixels, so
    // the room left for text is textWidth.
    Memo1->setFixedWidth(textWidth + Memo1->verticalScrollBar()->sizeHint().width() + 2 * Memo1->frameWidth()
                         + 2 * qCeil(Memo1->document()->documentMargin()) + 2);
    // The box is at least about 30 text lines tall.
    Memo1->setMinimumHeight(qCeil(metrics.lineSpacing() * 30));

    Memo1->clear();
    Memo1->setPlainText(LineFile::load(RentalContracts::contract40Path()).join(QLatin1Char('\n')));

    BitBtn1 = button(QStringLiteral("&Sair Gravando"), this);
    BitBtn2 = button(QStringLiteral("&Retornar"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1, Qt::AlignHCenter);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized, so the editor keeps its
    // computed width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormEditor::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    Memo1->setFocus();
}

void TFormEditor::BitBtn1Click()
{
    QString error;
    // On failure the saver's error text is shown under the file path in native separators, and the
    // dialog stays open with the text.
    if (!RentalContracts::saveContract40(Memo1->toPlainText(), &error)) {
        Messages::error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2")
                            .arg(QDir::toNativeSeparators(RentalContracts::contract40Path()), error));
        return;
    }
    accept();
}
