#include "print/PrintBuffer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

PrintBuffer::PrintBuffer(QWidget *parent)
    : QTextEdit(parent)
{
    setVisible(false);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setFontSize(DefaultFontSize);
}

QFont PrintBuffer::fixedPitchFont(int pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(font).fixedPitch()) {
        const QStringList families = QFontDatabase::families();
        for (const char *name : {"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "FreeMono"}) {
            const QString family = QString::fromLatin1(name);
            if (families.contains(family)) {
                font = QFont(family);
                break;
            }
        }
    }
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSize(pointSize > 0 ? pointSize : DefaultFontSize);
    return font;
}

void PrintBuffer::setFontSize(int pointSize)
{
    const QFont f = fixedPitchFont(pointSize);
    setFont(f);
    // The document is what gets printed; it must not wait for the widget's
    // font to reach it through a change event that a hidden box may not get.
    document()->setDefaultFont(f);
}

int PrintBuffer::fontSize() const { return document()->defaultFont().pointSize(); }

void PrintBuffer::addLine(const QString &line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    QString text = line;
    // Every line ends in a break, so the next one starts on its own line even
    // after text that was set whole without a final break.
    if (!document()->isEmpty() && !document()->lastBlock().text().isEmpty())
        text.prepend(QLatin1Char('\n'));
    text.append(QLatin1Char('\n'));
    cursor.insertText(text);
}

QStringList PrintBuffer::lines() const
{
    QString text = toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}
