#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// "Mensagem ": the coupon message of Comanda.INI, loaded as the message box
// takes the focus and written whole each time it loses it.
class TFormMenComanda : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMenComanda(QWidget *parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void MemoEnter();
    // False, the reason told, when the file could not be written.
    bool MemoExit();

protected:
    void done(int result) override;

private:
    bool m_dirty = false; // typed text not yet written
};
