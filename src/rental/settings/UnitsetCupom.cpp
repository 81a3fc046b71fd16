/*
 * Edits where rental tickets and sale receipts print, the dot-matrix ticket options in the
 * settings row, and the FOTOS generator that numbers rentals. build lays out the boxes and the
 * Enter order. showSettings then fills the printer list, opens the settings dataset if needed and
 * copies its columns and the generator's current value into the boxes, setting m_readable only
 * when the row could be read. BitBtn1Click gathers the boxes into TicketSetup::Values and writes
 * them through store. If the counter box is enabled, it then moves the generator with setCounter,
 * and either failure keeps the dialog open. Closing the dialog, through finished or the
 * destructor, closes the settings dataset.
 */
#include "settings/UnitsetCupom.h"

#include "base/Format.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "data/SqlSteps.h"
#include "shell/SetPromRow.h"
#include "data/TableDataset.h"
#include "database/UnitTabela.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace TicketSetup {

// These follow the installed printers in the printer box, so each is also a value PRINT can hold.
QStringList ticketOutputs()
{
    return {QStringLiteral("Informa porta"), QStringLiteral("Nao Imprimir"), QStringLiteral("Visualizar")};
}

// showSettings matches IMPRESSORA by prefix and BitBtn1Click keeps only the first character, so
// each item must begin with its code.
QStringList receiptItems()
{
    return {QStringLiteral("0 - Video (Visualiza)"), QStringLiteral("1 - LPT1 Matricial (paralela)"),
            QStringLiteral("2- Serial COM1"),        QStringLiteral("3 - Serial COM2"),
            QStringLiteral("4 - USB (MiniImpressora)"), QStringLiteral("5 - Imp Padao Windows")};
}

// showSettings looks PORTA up here after upper-casing it; a port not in the list falls back to the
// first item, LPT1.
QStringList portItems()
{
    return {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("COM1"),
            QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4"), QStringLiteral("COM5")};
}

// Only "S", after trimming, counts as yes; "s", "SIM" or an empty box give "N".
QString yesNo(const QString &typed) { return typed.trimmed() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"); }

// Text that Format::parseInt rejects gives fallback instead.
int wholeOr(const QString &typed, int fallback)
{
    bool ok = false;
    const int n = Format::parseInt(typed, &ok);
    return ok ? n : fallback;
}

bool store(Dataset &setProm, const Values &v, QString *error)
{
    if (!SetPromRow::edit(setProm, error))
        return false;
    setProm.setValue(QStringLiteral("PORTA"), v.porta);
    setProm.setValue(QStringLiteral("PRINT"), v.print);
    // An empty code leaves IMPRESSORA as the row holds it; BitBtn1Click passes empty when no
    // receipt item is selected.
    if (!v.impressora.isEmpty())
        setProm.setValue(QStringLiteral("IMPRESSORA"), v.impressora);
    setProm.setValue(QStringLiteral("COMPACTA"), yesNo(v.compacta));
    setProm.setValue(QStringLiteral("TIPOCUPOM"), yesNo(v.tipoCupom));
    setProm.setValue(QStringLiteral("VISUALIZA"), yesNo(v.visualiza));
    // LFINAL falls back to 1 and DISTANCIA to 10 when their boxes hold no whole number.
    setProm.setValue(QStringLiteral("LFINAL"), wholeOr(v.lFinal, 1));
    setProm.setValue(QStringLiteral("DISTANCIA"), wholeOr(v.distancia, 10));
    return SetPromRow::post(setProm, error);
}

std::optional<qint64> highestControlNumber(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    // MAXVALUE takes the largest of the three tables' maxima. Each COALESCE turns an empty table's
    // NULL into 0, so with no rentals at all the result is 0. RDB$DATABASE supplies the single
    // row.
    if (!SqlSteps::run(q,
                        QStringLiteral("SELECT MAXVALUE(COALESCE((SELECT MAX(CONTROLE) FROM LOCARFIC), 0), "
                                       "COALESCE((SELECT MAX(CONTROLE) FROM LOCARHIST), 0), "
                                       "COALESCE((SELECT MAX(CONTROLE) FROM LOCARCAIXA), 0)) FROM RDB$DATABASE"),
                        {}, error))
        return std::nullopt;
    // A query that runs but returns no row counts as a failure.
    if (!q.next()) {
        SqlSteps::failed(q, error);
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

bool setCounter(const QSqlDatabase &db, const QString &typed, qint64 shown, QString *error)
{
    bool whole = false;
    const qint64 value = typed.trimmed().toLongLong(&whole);
    // An unchanged value or text that is no whole number succeeds without touching the generator.
    if (!whole || value == shown)
        return true;
    // Only lowering is checked, since raising cannot reach a used number. With shown 500 and
    // highest used 480, typing 450 is refused, while 480 and 490 are set.
    if (value < shown) {
        const std::optional<qint64> used = highestControlNumber(db, error);
        if (!used)
            return false;
        if (value < *used) {
            if (error)
                *error = QStringLiteral("|   O Numerador do Cupom não pode ficar abaixo de %1,   |\n"
                                        "|   número que uma locação já usa.   |")
                             .arg(*used);
            return false;
        }
    }
    return SetGeneratorValue(QStringLiteral("FOTOS"), value, shown, error);
}

}

namespace {

QLineEdit *edit(QWidget *parent, int chars, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    // The width follows Input::widthForCharacters, but never below 40 pixels.
    e->setFixedWidth(qMax(Input::widthForCharacters(e, chars), 40));
    return e;
}

QLineEdit *yesNoEdit(QWidget *parent)
{
    QLineEdit *e = edit(parent, 2, 1);
    Input::upperCase(e);
    // Leaving the box rewrites it through yesNo, so the screen already shows the S or N that store
    // will write.
    Input::onLeave(e, [e] { e->setText(TicketSetup::yesNo(e->text())); });
    return e;
}

QGroupBox *area(const QString &caption, QWidget *parent) { return new QGroupBox(caption, parent); }

}

TFormSetCupom::TFormSetCupom(QWidget *parent)
    : QDialog(parent)
    , m_setProm(Tabela()->TabSetProm)
    , m_db(QSqlDatabase::database(Tabela()->TabSetProm->connectionName(), false))
{
    setObjectName(QStringLiteral("FormSetCupom"));
    setWindowTitle(QStringLiteral("..:: Configuração do Ticket de Impressão Locação ::.."));
    // build must come before showSettings, which fills the widgets build creates.
    build();
    connect(this, &QDialog::finished, this, &TFormSetCupom::closeDatasets);
    showSettings();
    ComboImpressora->setFocus();
}

TFormSetCupom::~TFormSetCupom() { closeDatasets(); }

void TFormSetCupom::build()
{
    auto *printers = area(QStringLiteral("| Selecione o Tipo de Impressora  Locação / Devolução"), this);
    ComboImpressora = new QComboBox(printers);
    // The printer box is editable but adds nothing typed to its list; its text, up to 50
    // characters, is saved as PRINT as it stands.
    ComboImpressora->setEditable(true);
    ComboImpressora->setInsertPolicy(QComboBox::NoInsert);
    ComboImpressora->lineEdit()->setMaxLength(50);
    ComboImpressora->setMinimumWidth(Input::widthForCharacters(ComboImpressora->lineEdit(), 30));
    auto *printersLayout = new QVBoxLayout(printers);
    printersLayout->addWidget(new QLabel(QStringLiteral("Tipo de Impressora"), printers));
    printersLayout->addWidget(ComboImpressora);

    auto *receipts = area(QStringLiteral("| Selecione o Tipo de Impressora  modulo venda |"), this);
    ComboRecibo = new QComboBox(receipts);
    ComboRecibo->addItems(TicketSetup::receiptItems());
    auto *receiptsLayout = new QVBoxLayout(receipts);
    receiptsLayout->addWidget(new QLabel(QStringLiteral("Tipo de Impressora"), receipts));
    receiptsLayout->addWidget(ComboRecibo);

    auto *font = area(QStringLiteral("| Fonte (Usb) |"), this);
    ComboFonte = new QComboBox(font);
    // Sizes 0 to 14 in order, so an item's index equals its size.
    for (int n = 0; n <= 14; ++n)
        ComboFonte->addItem(QString::number(n));
    auto *fontLayout = new QVBoxLayout(font);
    fontLayout->addWidget(new QLabel(QStringLiteral("Tamanho da fonte"), font));
    fontLayout->addWidget(ComboFonte);

    auto *port = area(QStringLiteral("Informar Porta"), this);
    ComboPorta = new QComboBox(port);
    ComboPorta->addItems(TicketSetup::portItems());
    auto *portLayout = new QVBoxLayout(port);
    portLayout->addWidget(new QLabel(QStringLiteral("Tamanho da fonte"), port));
    portLayout->addWidget(ComboPorta);

    auto *matrix = area(QStringLiteral("| Comandos somente para impressoras matriciais |"), this);
    EditCompacta = yesNoEdit(matrix);
    EditTipoCupom = yesNoEdit(matrix);
    EditVisualiza = yesNoEdit(matrix);
    EditLFinal = edit(matrix, 4, 4);
    EditDistancia = edit(matrix, 4, 4);
    auto *matrixLayout = new QGridLayout(matrix);
    const QList<QPair<QString, QLineEdit *>> rows{
        {QStringLiteral("Compacta a impressão"), EditCompacta},
        {QStringLiteral("Imprimir fita(S) ou lado a lado(N)"), EditTipoCupom},
        {QStringLiteral("Visualizar Impressão"), EditVisualiza},
        {QStringLiteral("Linhas no Final do Cupom"), EditLFinal},
        {QStringLiteral("Distancia entre Cupons (horizontal)"), EditDistancia},
    };
    for (int i = 0; i < rows.size(); ++i) {
        matrixLayout->addWidget(new QLabel(rows[i].first, matrix), i, 0);
        matrixLayout->addWidget(rows[i].second, i, 1);
    }
    matrixLayout->setColumnStretch(2, 1);

    auto *counter = area(QStringLiteral("Numerador do Cupom"), this);
    EditNumerador = edit(counter, 10, 10);
    EditNumerador->setAlignment(Qt::AlignRight);
    // Digits only, so the counter cannot be typed negative.
    Input::allowOnly(EditNumerador, QStringLiteral("0123456789"));
    auto *counterLayout = new QHBoxLayout(counter);
    counterLayout->addWidget(new QLabel(QStringLiteral("Locação"), counter));
    counterLayout->addWidget(EditNumerador);
    counterLayout->addStretch();

    BitBtn1 = new QPushButton(QStringLiteral("Confirma Setup / Sair"), this);
    // Not auto-default, so Enter in a box follows the chain instead of confirming.
    BitBtn1->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(printers, 0, 0, 1, 2);
    grid->addWidget(receipts, 1, 0, 1, 2);
    grid->addWidget(font, 2, 0);
    grid->addWidget(port, 2, 1);
    grid->addWidget(matrix, 3, 0, 1, 2);
    grid->addWidget(counter, 4, 0);
    grid->addWidget(BitBtn1, 4, 1, Qt::AlignRight | Qt::AlignBottom);

    // EditNumerador is outside the chain: Enter there moves straight to the button, and Enter on
    // the button presses it.
    Input::enterChain({ComboImpressora, ComboFonte, ComboPorta, ComboRecibo, EditCompacta, EditTipoCupom, EditVisualiza, EditLFinal,
                       EditDistancia, BitBtn1});
    Input::enterMovesTo(EditNumerador, BitBtn1);
    Input::enterPresses(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSetCupom::BitBtn1Click);
}

void TFormSetCupom::showSettings()
{
    // The stored PRINT is later set as edit text, so it shows even when it is neither an installed
    // printer nor a fixed output.
    ComboImpressora->addItems(QPrinterInfo::availablePrinterNames());
    ComboImpressora->addItems(TicketSetup::ticketOutputs());
    ComboPorta->setCurrentIndex(0);
    // The dataset is opened only if not already active. When it cannot be opened, m_readable stays
    // false, and confirming then closes the dialog without writing.
    if (!m_setProm->active() && !m_setProm->open()) {
        Messages::error(QStringLiteral("** A configuração do ticket não pôde ser lida; nada será gravado.\n") + m_setProm->lastError());
        return;
    }
    m_setProm->first();
    const QString print = m_setProm->text(QStringLiteral("PRINT")).trimmed();
    ComboImpressora->setCurrentIndex(ComboImpressora->findText(print));
    ComboImpressora->setEditText(print);
    const QString code = m_setProm->text(QStringLiteral("IMPRESSORA")).trimmed();
    // No receipt item is selected unless one starts with the stored code. An empty code matches
    // none, leaving index -1, and store then leaves IMPRESSORA unchanged.
    ComboRecibo->setCurrentIndex(-1);
    for (int i = 0; i < ComboRecibo->count(); ++i)
        if (!code.isEmpty() && ComboRecibo->itemText(i).startsWith(code))
            ComboRecibo->setCurrentIndex(i);
    const QString porta = m_setProm->text(QStringLiteral("PORTA")).trimmed();
    // A PORTA holding a whole number from 0 to 14 selects that font size; any other text, such as
    // LPT1, selects 6.
    const int size = TicketSetup::wholeOr(porta, -1);
    ComboFonte->setCurrentIndex(size >= 0 && size <= 14 ? size : 6);
    // The port in use stays as it is unless the operator picks another:
    // confirming the screen for another setting must not send the tickets elsewhere.
    const int portIndex = ComboPorta->findText(porta.toUpper());
    ComboPorta->setCurrentIndex(portIndex >= 0 ? portIndex : 0);
    EditCompacta->setText(m_setProm->displayText(QStringLiteral("COMPACTA")));
    EditTipoCupom->setText(m_setProm->displayText(QStringLiteral("TIPOCUPOM")));
    EditVisualiza->setText(m_setProm->displayText(QStringLiteral("VISUALIZA")));
    EditLFinal->setText(m_setProm->displayText(QStringLiteral("LFINAL")));
    EditDistancia->setText(m_setProm->displayText(QStringLiteral("DISTANCIA")));
    QString error;
    // A negative value means the generator could not be read. The counter box is then disabled, so
    // BitBtn1Click skips setCounter.
    m_counterShown = CurrentGeneratorValue(QStringLiteral("FOTOS"), &error);
    if (m_counterShown < 0) {
        Messages::error(error);
        EditNumerador->setEnabled(false);
    } else {
        EditNumerador->setText(QString::number(m_counterShown));
    }
    m_readable = true;
}

void TFormSetCupom::BitBtn1Click()
{
    // Settings that were never read are not written; the dialog just closes as rejected.
    if (!m_readable) {
        reject();
        return;
    }
    TicketSetup::Values v;
    v.print = ComboImpressora->currentText();
    v.porta = ComboPorta->currentText();
    // Only the receipt item's first character, its code, is stored.
    v.impressora = ComboRecibo->currentIndex() >= 0 ? ComboRecibo->currentText().left(1) : QString();
    v.compacta = EditCompacta->text();
    v.tipoCupom = EditTipoCupom->text();
    v.visualiza = EditVisualiza->text();
    v.lFinal = EditLFinal->text();
    v.distancia = EditDistancia->text();
    QString error;
    if (!TicketSetup::store(*m_setProm, v, &error)) {
        Messages::error(QStringLiteral("** A configuração do ticket não foi gravada\n") + error);
        return;
    }
    // The settings are posted before the counter is set, so a refused counter still leaves them
    // saved; the dialog stays open with the counter selected for correction.
    if (EditNumerador->isEnabled() && !TicketSetup::setCounter(m_db, EditNumerador->text(), m_counterShown, &error)) {
        Messages::error(error);
        EditNumerador->setFocus();
        EditNumerador->selectAll();
        return;
    }
    accept();
}

void TFormSetCupom::closeDatasets()
{
    // Only the settings dataset is closed; m_db stays as it is.
    if (m_setProm)
        m_setProm->close();
}
