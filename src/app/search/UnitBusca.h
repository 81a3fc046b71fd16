#pragma once
#include "data/Predicate.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class Dataset;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// What the customer search does, on the shared customer dataset, apart from
// its widgets. The dataset must be open; the search never opens or closes it.
class CustomerSearch
{
public:
    enum class Mode { Holder, Dependent };

    explicit CustomerSearch(Dataset &customers);

    // Creation: no filter, rows in name order.
    void begin();
    // The holder edit taking the focus: name order again.
    void holderEditEntered();
    // Each change of the holder edit: the first customer in name order whose
    // name begins with the text; false (row unchanged) when none does.
    bool holderTyped(const QString &text);
    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // "Procurar": only the customers with a dependant whose name begins with
    // the trimmed text, in DEPEN1 order. False, with the reason, when they
    // could not be read: an empty list must not pass for "nobody".
    bool searchDependents(const QString &typed, QString *error = nullptr);
    // The chooser's five options for the current row: "01 - " + DEPEN1 ...
    QStringList dependentOptions() const;
    // "Confirmar" with option 1..5; any other value leaves SelectedDependent.
    void confirmDependent(int option);
    // Every way of closing: SelectedCustomerCode from the current row, then
    // the filter off with the same customer still current.
    void finish();

    static Predicate dependentPrefix(const QString &prefix);

private:
    void unfilter();

    Dataset &m_customers;
    Mode m_mode = Mode::Holder;
};

// "Busca": the customer search every screen that needs a customer opens
// modally. Results come back in SelectedCustomerCode, SelectedDependent and
// the current row of TabCliente.
class TFormBusca : public QDialog
{
    Q_OBJECT
public:
    explicit TFormBusca(QWidget *parent = nullptr); // on Tabela()->TabCliente
    explicit TFormBusca(Dataset &customers, QWidget *parent = nullptr);
    ~TFormBusca() override;

    CustomerSearch &search() { return m_search; }

private:
    void build();
    QPushButton *buildChooser(); // returns "Confirmar"
    void wireKeys(QPushButton *confirmar);
    void modeChanged(int index);
    void procurarClicked();
    void gridEnter();
    void showDependentChooser();
    void confirmarClicked();

    Dataset &m_customers;
    CustomerSearch m_search;
    QLineEdit *m_holderEdit = nullptr;
    QLineEdit *m_dependentEdit = nullptr;
    QPushButton *m_procurar = nullptr;
    QButtonGroup *m_mode = nullptr;
    QTableView *m_grid = nullptr;
    QGroupBox *m_chooserPanel = nullptr;
    QGroupBox *m_chooser = nullptr;
    QButtonGroup *m_options = nullptr;
};
