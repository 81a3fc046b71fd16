/*
 * Edits one ticket message file of the data folder as plain text. The constructor builds a
 * fixed-pitch, non-wrapping memo and loads the file's lines into it, joined by line breaks.
 * "Retornar" calls RetornarClick, which writes the memo's lines back over the whole file. The
 * dialog is accepted only when that write succeeds.
 */
#include "settings/TicketMessageEditor.h"

#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TicketMessageEditor::TicketMessageEditor(const QString &fileName, const QString &caption, QWidget *parent)
    : QDialog(parent)
    , m_fileName(fileName)
{
    setWindowTitle(caption);
    Memo1 = new QPlainTextEdit(this);
    // The ticket's columns: the operator sees where 40 characters end.
    Memo1->setFont(PrintBuffer::fixedPitchFont(11));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo is at least 42 'M' widths plus 24 pixels wide, so a 40-character ticket line fits
    // without scrolling.
    Memo1->setMinimumWidth(Memo1->fontMetrics().horizontalAdvance(QString(42, QLatin1Char('M'))) + 24);
    Memo1->setMinimumHeight(Memo1->fontMetrics().lineSpacing() * 6 + 12);
    BitBtn1 = new QPushButton(QStringLiteral("Retornar"), this);
    BitBtn1->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Escreva aqui a mensagem "), this));
    layout->addWidget(new QLabel(QStringLiteral("Maximo 3 (tres) linhas com 40 caracteres cada"), this));
    layout->addWidget(Memo1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // A failed write returns false, so the dialog stays open with the operator's text still in
        // the memo.
        if (RetornarClick())
            accept();
    });

    Memo1->clear();
    // A missing file leaves the memo empty, as cleared just above.
    if (LineFile::exists(filePath()))
        Memo1->setPlainText(LineFile::load(filePath()).join(QLatin1Char('\n')));
    Memo1->setFocus();
}

QString TicketMessageEditor::filePath() const { return DataFolder::file(m_fileName); }

bool TicketMessageEditor::RetornarClick()
{
    const QString text = Memo1->toPlainText();
    // Empty text gives no lines at all rather than one empty line, so the file is written with
    // nothing in it.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    QString error;
    if (LineFile::save(filePath(), lines, &error))
        return true;
    Messages::error(QStringLiteral("** A mensagem não foi gravada\n") + error);
    return false;
}
