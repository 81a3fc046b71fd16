#pragma once
#include <QDialog>
#include <QString>

class Dataset;
class QLineEdit;
class QPushButton;

// The store's phone number: the first line of telefone.INI in the data
// folder, as typed; empty while the file is missing.
QString storePhoneFile();
QString readStorePhone();
bool saveStorePhone(const QString &phone, QString *error);

// Copies the current row of an open company dataset into the company fields
// of the shared state.
void LoadCompanyFields(const Dataset &empresa);

// "Retornar" without the window: posts the edited company row and, once the
// database took it, loads the company fields from the row as stored. On a
// refused post the fields keep their values and error says why.
bool storeCompanyRow(Dataset &empresa, QString *error);

// The company screen over the data module's TabEmpresa, open in edit state
// while the screen lives. Closing it from the frame drops the edits. When
// the company row cannot be read the screen says so, its boxes stay shut
// and "Retornar" stores nothing.
class TFormEmpresa : public QDialog
{
    Q_OBJECT
public:
    explicit TFormEmpresa(QWidget *parent = nullptr);
    ~TFormEmpresa() override;

    QLineEdit *EditEmpresa = nullptr;
    QLineEdit *EditEndereco = nullptr;
    QLineEdit *EditCidade = nullptr;
    QLineEdit *EditEstado = nullptr;
    QLineEdit *EditCnpj = nullptr;
    QLineEdit *EditIEstadual = nullptr;
    QLineEdit *EditTelefone = nullptr;
    QPushButton *BtnRetornar = nullptr;

    void RetornarClick();
    void TelefoneExit();
    bool available() const { return readable; }

private:
    void closeCompany();
    bool startEditing(QString *error);
    Dataset *empresa = nullptr;
    bool openedHere = false;
    bool readable = false;
    QList<QPair<QLineEdit *, QString>> bound; // the boxes bound to the company row, with their fields
};
