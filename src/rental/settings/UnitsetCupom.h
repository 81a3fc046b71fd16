#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

class Dataset;
class QComboBox;
class QLineEdit;
class QPushButton;

// The ticket columns of the settings row SETPROM and the counter FOTOS that
// numbers rentals and returns, as the ticket settings screen keeps them.
namespace TicketSetup {

struct Values
{
    QString print;      // PRINT: a printer's name, "Informa porta", "Nao Imprimir" or "Visualizar"
    QString porta;      // PORTA
    QString impressora; // IMPRESSORA: "0" to "5"; empty leaves the column as it is
    QString compacta;   // COMPACTA
    QString tipoCupom;  // TIPOCUPOM
    QString visualiza;  // VISUALIZA
    QString lFinal;     // LFINAL as typed
    QString distancia;  // DISTANCIA as typed
};

// The outputs the printer box offers after the installed printers.
QStringList ticketOutputs();
// The receipt drop-down's items; each begins with its IMPRESSORA code.
QStringList receiptItems();
// The port box's items.
QStringList portItems();

// A yes/no box as it is left: "S" when it holds S, else "N".
QString yesNo(const QString &typed);
// A whole-number box as stored: its number, or fallback when it holds none.
int wholeOr(const QString &typed, int fallback);

// Puts the values into the settings row and posts it; on a refusal the row
// is left as the database holds it and error says why.
bool store(Dataset &setProm, const Values &values, QString *error);

// The highest control number the rentals already carry (open rentals,
// history, cash rows); 0 while there is none.
std::optional<qint64> highestControlNumber(const QSqlDatabase &db, QString *error = nullptr);

// Makes typed the current value of FOTOS, where shown is the value the
// screen read. A text that is no whole number, or the value shown, changes
// nothing. A number below one a rental already carries is refused: the
// next rentals would take numbers that are in use, and a cancellation by
// number would take both rentals back.
bool setCounter(const QSqlDatabase &db, const QString &typed, qint64 shown, QString *error);

}

// "..:: Configuração do Ticket de Impressão Locação ::..": where the tickets
// and receipts go, the ticket's dot-matrix settings and the ticket counter.
// Works on the data module's TabSetProm, closed again when the screen closes.
class TFormSetCupom : public QDialog
{
    Q_OBJECT
public:
    explicit TFormSetCupom(QWidget *parent = nullptr);
    ~TFormSetCupom() override;

    QComboBox *ComboImpressora = nullptr; // printer box: PRINT
    QComboBox *ComboRecibo = nullptr;     // receipt drop-down: IMPRESSORA
    QComboBox *ComboFonte = nullptr;      // "Tamanho da fonte", shown only
    QComboBox *ComboPorta = nullptr;      // port box: PORTA
    QLineEdit *EditCompacta = nullptr;
    QLineEdit *EditTipoCupom = nullptr;
    QLineEdit *EditVisualiza = nullptr;
    QLineEdit *EditLFinal = nullptr;
    QLineEdit *EditDistancia = nullptr;
    QLineEdit *EditNumerador = nullptr;   // "Numerador do Cupom"
    QPushButton *BitBtn1 = nullptr;       // "Confirma Setup / Sair"

    // The value of FOTOS the screen showed.
    qint64 counterShown() const { return m_counterShown; }

    // "Confirma Setup / Sair": stores and closes; a refusal is shown and the
    // screen stays open.
    void BitBtn1Click();

private:
    void build();
    void showSettings();
    void closeDatasets();

    Dataset *m_setProm = nullptr;
    QSqlDatabase m_db;
    bool m_readable = false;
    qint64 m_counterShown = -1;
};
