#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// First-access help: the initial account's name and delivered password, the
// same values a new database is created with.
class TFormAjuAcesso : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAjuAcesso(QWidget *parent = nullptr);
    QLabel *LabelNome = nullptr;
    QLabel *LabelSenha = nullptr;
    QPushButton *BtnFechar = nullptr;
};
