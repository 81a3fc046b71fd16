#pragma once
#include <QDialog>

class QPushButton;

// "Auxiliar com a fotografia": a fixed note on taking customer photos.
class TFormAjuFoto : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuFoto(QWidget *parent = nullptr);
    QPushButton *BtnRetornar = nullptr;
};
