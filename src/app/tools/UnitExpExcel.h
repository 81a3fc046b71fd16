#pragma once
#include <QDialog>

class QProgressBar;
class QPushButton;

// "Exporta para Excel": the three export buttons do nothing; "Retornar"
// closes the screen.
class TFormExpExcel : public QDialog
{
    Q_OBJECT
public:
    explicit TFormExpExcel(QWidget *parent = nullptr);
    QPushButton *BtnFilmes = nullptr;
    QPushButton *BtnFornecedores = nullptr;
    QPushButton *BtnClientes = nullptr;
    QPushButton *BtnRetornar = nullptr;
    QProgressBar *Progresso = nullptr;
};
