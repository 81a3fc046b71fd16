/*
 * A resizable dialog edits the A4 contract as rich text. The constructor loads the document and,
 * only when loading succeeds, titles the window with the file path and the application name. "Sair
 * Gravando" saves and accepts; "Retornar" rejects without saving.
 */
#include "documents/UnitEditorA4.h"

#include "widgets/Messages.h"
#include "documents/RentalContracts.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TFormEditorA4::TFormEditorA4(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Editar Contrato A4 :."));
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    RichEdit1->setMinimumSize(720, 540);

    BitBtn1 = new QPushButton(QStringLiteral("&Sair Gravando"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Retornar"), this);
    BitBtn1->setAutoDefault(false); // Enter belongs to the text
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormEditorA4::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // If loading fails, the window keeps its stock title and the editor starts empty.
    if (RentalContracts::loadContractA4(RichEdit1->document()))
        setWindowTitle(QDir::toNativeSeparators(RentalContracts::contractA4Path()) + QStringLiteral(" - ")
                       + QCoreApplication::applicationName());
    RichEdit1->moveCursor(QTextCursor::Start);
    // Clearing the flag after loading means only edits made from here on mark the document
    // modified.
    RichEdit1->document()->setModified(false);
    RichEdit1->setFocus();
}

void TFormEditorA4::BitBtn1Click()
{
    QString error;
    if (!RentalContracts::saveContractA4(*RichEdit1->document(), &error)) {
        Messages::error(QStringLiteral("Não foi possível gravar o arquivo \"%1\".\n%2")
                            .arg(QDir::toNativeSeparators(RentalContracts::contractA4Path()), error));
        return;
    }
    // After a successful save the modified flag is cleared before the dialog closes.
    RichEdit1->document()->setModified(false);
    accept();
}
