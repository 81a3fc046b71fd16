#pragma once
#include <QDialog>

class PrintBuffer;
class QAction;
class QPrinter;
class QToolBar;

// The text viewer: a printout shown before (or instead of) paper, from which
// the operator prints or saves it. Changes nothing outside itself.
class TFormVisao : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVisao(QWidget *parent = nullptr);

    PrintBuffer *impvorim = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QAction *BtnFechar = nullptr;
    QAction *BtnImprimir = nullptr;
    QAction *BtnSalvar = nullptr;

    // The text on printer as one job named "Relatorio"; false with the reason.
    bool printOn(QPrinter &printer, QString *error = nullptr);

public slots:
    void FecharClick();
    void ImprimirClick();
    void SalvarClick();
};

// Writes the viewer's text to fileName: rich text when the name ends in
// ".RTF" (any case), plain text with CR LF otherwise. A new file is created,
// an existing one replaced whole; false with the reason when it cannot be.
bool SaveViewerText(const PrintBuffer &text, const QString &fileName, QString *error = nullptr);

// The calling order of every printing screen: the viewer created, given the
// text, shown modally and freed.
void ShowInViewer(const QString &text, QWidget *parent = nullptr);
