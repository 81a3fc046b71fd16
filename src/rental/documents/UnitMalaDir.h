#pragma once
#include "printing/ReportForm.h"

#include <QStringList>
#include <functional>

class MemDataset;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// The address labels without a display: the layout values kept in
// etiqueta3.INI and the rows drawn from the customers.
namespace AddressLabels {

// etiqueta3.INI in the data folder.
QString file();
// The two layout fields as the dialog opens: "95" and "7", each replaced by
// its line of the file when the file has it.
QStringList loadFields(const QString &path);
// Rewrites the file whole with the two fields, each trimmed.
bool saveFields(const QString &path, const QStringList &fields, QString *error);
// The label height (pixels) and the top margin (mm) the fields give: 95 and 7
// for a field that is not a whole number.
int labelHeight(const QString &field);
int topMargin(const QString &field);

enum class Filter { All, BirthMonth, Customer };
// The filter an entry of "Filtro para impressão" chooses, by its first two characters.
Filter filterOf(const QString &entry);

// nome (35), endereco (35), cidade (25), Estado (2), CEP (14).
void declareRows(MemDataset &rows);
// Appends a row for each customer with a name that the filter takes: every
// one, those born in month value (never one without a birth date), or the
// one whose code is value. Customers in code order; the filter of clientes
// is off again afterwards. progress gets the customers walked and their number.
bool fill(Dataset &clientes, MemDataset &rows, Filter filter, int value, const std::function<void(int, int)> &progress,
          QString *error);

}

// ".: Mala Direta - Etiquetas Endereços :.": address labels of every
// customer, of those born in a month or of one customer. Opens TabCliente
// and closes it when it closes.
class TFormMalaDir : public ReportDialog
{
    Q_OBJECT
public:
    explicit TFormMalaDir(QWidget *parent = nullptr);
    ~TFormMalaDir() override;

    QLineEdit *Edit1;          // label height, pixels
    QLineEdit *Edit2;          // top margin, mm
    QComboBox *ComboBox1;      // "Filtro para impressão"
    QLabel *Label5;            // the value field's caption
    QLineEdit *Edit3;          // the value field
    QProgressBar *ProgressBar1;
    QPushButton *BitBtn3;      // "Restaurar Padrão"
    MemDataset *TabBalancete;  // the dialog's own rows, one a label

    void ComboBox1Enter();
    void ComboBox1Exit();
    void BitBtn3Click();
    void BitBtn1Click() override; // "Confirmar"

private:
    QWidget *buildLayout();
};
