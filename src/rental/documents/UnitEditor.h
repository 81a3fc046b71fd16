#pragma once
#include <QDialog>

class QPushButton;
class QTextEdit;

// ".: Editar Contrato- 40 Col :.": the 40-column contract contrato40.doc as
// plain text. The box wraps its lines at the printout's width, so the
// operator sees the contract as it prints; the wrapping is not written.
class TFormEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEditor(QWidget *parent = nullptr);

    QTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&Sair Gravando"
    QPushButton *BitBtn2 = nullptr; // "&Retornar"

    // Writes the text back and closes; a failure is reported and the editor stays open.
    void BitBtn1Click();
};
