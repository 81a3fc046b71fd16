#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;

// "Configuração do Cupom": the sale settings of Cupom.INI. "Confirmar"
// writes the file and puts the values in force for the open sale screen;
// closing in any other way writes nothing.
class TFormSetCup : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSetCup(QWidget *parent = nullptr);

    QLineEdit *EditImprime = nullptr;   // print flag, line 0
    QLineEdit *EditVisualiza = nullptr; // preview flag, line 1
    QLineEdit *EditCompacta = nullptr;  // compress code, line 5
    QLineEdit *EditEstoque = nullptr;   // stock check, line 4
    QLineEdit *EditTipo = nullptr;      // printer type, line 2
    QPushButton *BtnConfirmar = nullptr;

    void ConfirmarClick();
};
