#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

// ".: Editar Contrato A4 :.": the A4 contract contratoA4.doc as rich text.
// It offers no formatting of its own; what the document (or a paste) brings
// stays.
class TFormEditorA4 : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEditorA4(QWidget *parent = nullptr);

    QTextEdit *RichEdit1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&Sair Gravando"
    QPushButton *BitBtn2 = nullptr; // "&Retornar"

    // Writes the document as rich text and closes; a failure is reported
    // and the editor stays open with the text.
    void BitBtn1Click();
};
