#pragma once
#include <QDate>
#include <QDialog>

class QLabel;
class QPushButton;

// "Aniversariante": the notice that the customer at the counter has a
// birthday about now. "Ok" closes it.
class TFormAniv : public QDialog
{
    Q_OBJECT
public:
    TFormAniv(const QString &name, const QDate &birth, QWidget *parent = nullptr);

    QLabel *LabelCliente = nullptr;
    QLabel *LabelData = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Ok"
};
