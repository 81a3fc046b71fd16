/*
 * Lets the operator type the server address and stores it as the one line of the network setup
 * file. The constructor fills the box with that file's first line when it is not blank.
 * ConfirmarClick saves what is typed; only after a successful save does it tell the operator to
 * restart, close the dialog and ask the program to exit.
 */
#include "tools/UnitSetuprede.h"

#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "base/ProgramExit.h"
#include "database/UnitVerRede.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

bool saveServerAddress(const QString &typed, QString *error)
{
    // The text goes into the file as typed, untrimmed.
    return LineFile::save(setupRedeFile(), {typed}, error);
}

TFormSetupRede::TFormSetupRede(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("..::  Setup da Rede::.."));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Informe o Endereco IP do Servidor"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    auto *form = new QFormLayout;
    EditIP = new QLineEdit(this);
    form->addRow(QStringLiteral("Endereco IP"), EditIP);
    layout->addLayout(form);
    auto *note = new QPlainTextEdit(this);
    note->setReadOnly(true);
    note->setPlainText(QStringList{
        QStringLiteral("=======   SOMENTE NO SERVIDOR  ======="),
        QStringLiteral("Se esse computador for o SERVIDOR"),
        QStringLiteral("- Não esquecer de instalar o Firebird"),
        QStringLiteral("- Abrir a porte no FIREWALL do windows 3050"),
        QStringLiteral("- Excluir os arquivos na pasta"),
        QStringLiteral("  C:\\dravune\\locar"),
        QStringLiteral("     - aliases.conf,  firebird.conf ,  gds32.dll"),
        QString(),
        QStringLiteral(" ")}.join(QLatin1Char('\n')));
    // The nine lines whole, as they are written, without a scroll bar.
    note->setLineWrapMode(QPlainTextEdit::NoWrap);
    note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        // Sized from the text itself: the widest line's advance plus the frame, and the line
        // spacing times the nine blocks plus the frame. Example: frame width 1 and document margin
        // 4 give 2*(1+4)+4 = 14 pixels, so a 16-pixel line spacing gives a minimum height of
        // 16*9+14 = 158.
        const QFontMetrics fm = note->fontMetrics();
        int widest = 0;
        for (const QString &line : note->toPlainText().split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line));
        const int frame = 2 * (note->frameWidth() + int(note->document()->documentMargin())) + 4;
        note->setMinimumSize(widest + frame, fm.lineSpacing() * note->document()->blockCount() + frame);
    }
    layout->addWidget(note);
    auto *buttons = new QHBoxLayout;
    BtnConfirmar = new QPushButton(QStringLiteral("&C-Confirmar"), this);
    BtnRetornar = new QPushButton(QStringLiteral("&R-Retornar"), this);
    buttons->addStretch();
    buttons->addWidget(BtnConfirmar);
    buttons->addWidget(BtnRetornar);
    layout->addLayout(buttons);

    const QString file = setupRedeFile();
    if (LineFile::exists(file)) {
        const QString first = LineFile::read(file, 0);
        // A missing file or a blank first line leaves the box empty; a non-blank line is shown as
        // read, spaces included.
        if (!first.trimmed().isEmpty())
            EditIP->setText(first);
    }
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormSetupRede::ConfirmarClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormSetupRede::ConfirmarClick()
{
    QString error;
    if (!saveServerAddress(EditIP->text(), &error)) {
        // Saying it was saved when it was not would leave the operator
        // waiting for an address that never takes effect.
        Messages::error(QStringLiteral("** Não foi possível gravar o IP do servidor\n") + error);
        return;
    }
    // The restart notice comes first, then the dialog closes, then exit code 0 is requested; the
    // new address is used only from the next start.
    Messages::show(QStringLiteral("** IP do Servidor Gravado com sucesso...\n** O sistema precisa ser reiniciado para reconhecer o novo IP"));
    accept();
    ProgramExit::request(0);
}
