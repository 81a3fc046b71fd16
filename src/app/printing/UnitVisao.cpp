/*
 * Builds the modal text viewer: a toolbar with close, print and save actions above a read-only
 * print buffer. Print asks for a printer through the print dialog, then sends the buffer's
 * document as one job. Save asks for a file name and writes the text as plain lines or as RTF,
 * chosen by the file's suffix. ShowInViewer creates the dialog on the stack, loads the text and
 * runs it modally, so the viewer is freed as soon as it is closed.
 */
#include "printing/UnitVisao.h"

#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "print/Printing.h"
#include "print/Rtf.h"
#include "files/SafeFile.h"
#include "printing/UnitImprime.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// These strings also identify the filter the operator picked in SalvarClick, so the text compared
// there has to match them exactly.
const QString TextFilter = QStringLiteral("Arquivo Texto (*.TXT)");
const QString RichTextFilter = QStringLiteral("Arquivo Word (*.RTF)");
}

TFormVisao::TFormVisao(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Visualizador Dravune"));
    resize(720, 540);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BtnFechar = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"));
    BtnImprimir = ToolBar1->addAction(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("Imprimir"));
    BtnSalvar = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Salvar"));
    layout->addWidget(ToolBar1);

    impvorim = new PrintBuffer(this);
    impvorim->setReadOnly(true);
    impvorim->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The size comes from PrintBufferFontSize, so the viewer shows the text at the same size as
    // the print buffers.
    impvorim->setFontSize(PrintBufferFontSize());
    impvorim->setVisible(true);
    layout->addWidget(impvorim);

    connect(BtnFechar, &QAction::triggered, this, &TFormVisao::FecharClick);
    connect(BtnImprimir, &QAction::triggered, this, &TFormVisao::ImprimirClick);
    connect(BtnSalvar, &QAction::triggered, this, &TFormVisao::SalvarClick);
}

bool TFormVisao::printOn(QPrinter &printer, QString *error)
{
    return Printing::printDocument(*impvorim->document(), printer, QStringLiteral("Relatorio"), error);
}

void TFormVisao::FecharClick() { close(); }

void TFormVisao::ImprimirClick()
{
    // A cancelled dialog returns before anything is printed; a failed print shows the printer's
    // error.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!printOn(printer, &error))
        Messages::error(error);
}

void TFormVisao::SalvarClick()
{
    // The filter starts as the text filter, and getSaveFileName overwrites it with the filter the
    // operator chose.
    QString filter = TextFilter;
    QString name = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                TextFilter + QStringLiteral(";;") + RichTextFilter, &filter);
    if (name.isEmpty())
        return;
    // Only a name with no suffix gets one. Under the Word filter "relatorio" becomes
    // "relatorio.RTF". "relatorio.doc" keeps its name and, since it does not end in rtf, is saved
    // as plain lines.
    if (QFileInfo(name).suffix().isEmpty())
        name += filter == RichTextFilter ? QStringLiteral(".RTF") : QStringLiteral(".TXT");
    QString error;
    if (!SaveViewerText(*impvorim, name, &error))
        Messages::error(error);
}

bool SaveViewerText(const PrintBuffer &text, const QString &fileName, QString *error)
{
    // The suffix test ignores case, so "a.Rtf" is written as RTF. Any other suffix, or none, goes
    // to LineFile as lines.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("rtf"), Qt::CaseInsensitive) != 0)
        return LineFile::save(fileName, text.lines(), error);
    return SafeFile::write(fileName, Rtf::toRtf(*text.document()), error);
}

void ShowInViewer(const QString &text, QWidget *parent)
{
    // exec blocks until the dialog is closed, and the stack object is destroyed on return.
    TFormVisao viewer(parent);
    viewer.impvorim->clear();
    viewer.impvorim->setPlainText(text);
    viewer.exec();
}
