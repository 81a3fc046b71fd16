#pragma once
#include "printing/ReportForm.h"

#include <QList>
#include <QString>

class Dataset;
class MemDataset;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// Choosing the title copies for the barcode labels and laying them out in
// label lines, without a display.
namespace TitleLabels {

struct Copy {
    QString code;
    QString name;
};

// The label lines: Cod1 ... Cod4 (14) and nom1 ... nom4 (25), in the order appended.
void declareLines(MemDataset &table1);
// "Ou Imprimir os ultimos filmes cadastrados": its whole number, or nothing (ok false).
int countTyped(const QString &typed, bool *ok);
// The count copies registered last (by ID), oldest first; every copy when there are fewer.
// error, when given, gets why the copies could not all be read (empty when they were).
QList<Copy> newest(Dataset &locacao, int count, QString *error = nullptr);
// The copies whose code lies between from and to, both included, compared
// as text, in code order. The dataset's filter is off again afterwards.
QList<Copy> inRange(Dataset &locacao, const QString &from, const QString &to, QString *error = nullptr);
// How many labels of each copy the entry at position index of "Opção de
// impressão" prints: 1 for "01 de cada" (and for no entry), 3 x index for the others.
int labelsOfEach(int index);
// Appends the label lines for perLine labels a line (1 to 3). One label of
// each copy fills the lines place after place; more than one starts each copy
// on a line of its own. The free places of a last line stay empty.
bool fillLines(MemDataset &table1, const QList<Copy> &copies, int each, int perLine, QString *error);

}

// "Etiquetas Codigo de Barra": the copies by a code range or the last ones
// registered, how many labels of each and how many a line; previews the
// label sheet. Opens TabLocacao (in code order) and closes it when it closes.
class TFormEtiqueta : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormEtiqueta(QWidget *parent = nullptr);
    ~TFormEtiqueta() override;

    QLabel *Sample;              // "*1234567*" as a barcode
    QPushButton *BitBtn3;        // "Ajutar Etiqueta na folha"
    QLineEdit *Edit1, *Edit2;    // "Codigo" ... "a" ...
    QLineEdit *Edit3;            // "Ou Imprimir os ultimos filmes cadastrados"
    QComboBox *ComboBox1;        // "Opção de impressão"
    QLineEdit *Edit4;            // "Nome da Empresa"
    QList<QRadioButton *> RadioGroup1; // "1 p/linha" ... "3 p/linha"
    MemDataset *Table1;

    void BitBtn1Click() override; // "Confirmar"
    void BitBtn3Click();
    int labelsPerLinePosition() const; // 0, 1 or 2

private:
    QWidget *buildCodes();
    QWidget *buildOptions();
};
