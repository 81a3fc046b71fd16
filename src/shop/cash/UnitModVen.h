#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QPushButton;

// ".: Sistema de Venda / Cupom :. ": the entry to the shop, nine buttons under
// the title "Sistema de Venda". Each opens its screen through the screen
// registry (a screen not registered yet opens nothing); the cash desk asks
// for a supervisor first; "&9-Retornar" closes the menu.
class TFormModVen : public QDialog
{
    Q_OBJECT
public:
    struct Entry
    {
        QString caption;
        QString formClass; // empty for "&9-Retornar"
        bool supervisor = false;
    };
    static const QList<Entry> &entries();

    explicit TFormModVen(QWidget *parent = nullptr);

    QList<QPushButton *> Buttons; // in the order of entries()

    void open(const Entry &entry);
};
