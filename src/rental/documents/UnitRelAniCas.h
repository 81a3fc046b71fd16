#pragma once
#include "printing/ReportForm.h"

class MemDataset;
class QLineEdit;

// The customers born in month, one row each in the shared work table:
// Codigo, Nome, Classe (the phone) and Historico ("Dia:02 Mes: 03"), in
// order of the day. Customers without a birth date are never in it.
bool FillBirthdays(Dataset &clientes, MemDataset &balancete, int month, QString *error);

// ".: Relatório Aniversariantes  Clientes :.": previews the customers whose
// birthday falls in the month typed; stays open for another month.
class TFormRelAniCas : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormRelAniCas(QWidget *parent = nullptr);

    QLineEdit *Edit1; // "Entre com o mes"

    void BitBtn1Click() override; // "Imprimir"
};
