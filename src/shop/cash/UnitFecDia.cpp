/*
 * Daily rental closing: the dialog takes a period, LoadCashRows reads that period's LOCARCAIXA
 * rows, FillCashWorkTable copies them into the TabRela work table, and a TFormFDQui over that
 * table is handed to showReport. The steps run in that order, and the first failure shows its
 * message and stops the chain, so no report is shown from a partial read or fill. The dialog's
 * Confirma works once per opening, and the dialog closes itself after the report.
 */
#include "cash/UnitFecDia.h"

#include "base/Format.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "data/ReadRows.h"
#include "cash/UnitFDQui.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

bool LoadCashRows(const QSqlDatabase &db, const QDate &first, const QDate &last, QList<CashRow> *rows, QString *error)
{
    // Cleared first, so that a failed read leaves no rows.
    rows->clear();
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT CONTROLE, DATA, CLIENTE, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DEVOLUCAO, DESCONTO "
                                       "FROM LOCARCAIXA WHERE DATA BETWEEN ? AND ? ORDER BY CONTROLE, ID");
    // A read cut short is no report: totals of part of the period would look right.
    const bool read = ReadRows::run(q, sql, {first, last}, [&](const QSqlQuery &q) {
        CashRow r;
        // Controle is read as a double, the same type as the work table's field.
        r.controle = q.value(0).toDouble();
        r.data = q.value(1).toDate();
        // A null client becomes empty text; any other client becomes its number as text, so 42
        // gives "42".
        r.cliente = q.value(2).isNull() ? QString() : QString::number(q.value(2).toInt());
        r.avista = q.value(3).toDouble();
        r.ticket = q.value(4).toDouble();
        r.cartao = q.value(5).toDouble();
        r.cdebito = q.value(6).toDouble();
        r.fiado = q.value(7).toDouble();
        r.devolucao = q.value(8).toDouble();
        r.desconto = q.value(9).toDouble();
        // The query asked for the period already; a row outside it is never reported.
        if (r.data >= first && r.data <= last)
            rows->append(r);
        return true;
    }, error);
    // Rows already read before a failure are discarded.
    if (!read)
        rows->clear();
    return read;
}

std::unique_ptr<MemDataset> NewCashWorkTable()
{
    auto t = std::make_unique<MemDataset>(QStringLiteral("TabRela"));
    t->addField(QStringLiteral("Controle"), QMetaType::Double);
    t->addField(QStringLiteral("Data"), QMetaType::QDate);
    // CliNome is limited to 20 characters.
    t->addField(QStringLiteral("CliNome"), QMetaType::QString, 20);
    for (const char *name : {"Avista", "Ticket", "Cartao", "Outros", "Devolucao", "Fiado", "Desconto"})
        t->addField(QString::fromLatin1(name), QMetaType::Double, 0, QStringLiteral("0.00"));
    t->setIndexFieldNames(QStringLiteral("Controle"));
    t->createDataset();
    return t;
}

bool FillCashWorkTable(MemDataset &tabRela, const QList<CashRow> &rows, QString *error)
{
    tabRela.createDataset();
    for (const CashRow &r : rows) {
        // Some columns hold another payment than their name says; the report reads them so.
        const std::pair<const char *, QVariant> values[] = {
            {"Controle", r.controle}, {"Data", r.data},     {"CliNome", r.cliente},     {"Avista", r.avista},
            {"Ticket", r.ticket},     {"Cartao", r.cartao}, {"Outros", r.fiado},        {"Devolucao", r.cdebito},
            {"Fiado", r.devolucao},   {"Desconto", r.desconto}};
        // A failed insert or post stops the fill with the table's error; rows posted before it
        // stay in the table.
        if (!tabRela.insert()) {
            if (error)
                *error = tabRela.lastError();
            return false;
        }
        for (const auto &[field, value] : values)
            tabRela.setValue(QString::fromLatin1(field), value);
        if (!tabRela.post()) {
            if (error)
                *error = tabRela.lastError();
            // The half-made row is cancelled so the table is not left in insert mode.
            tabRela.cancel();
            return false;
        }
    }
    return true;
}

TFormFecDia::TFormFecDia(QWidget *parent) : QDialog(parent), TabRela(NewCashWorkTable())
{
    setWindowTitle(QStringLiteral("Fechamento diario de Locação"));
    MaskEdit1 = new MaskEdit(Input::DateMask, this);
    MaskEdit2 = new MaskEdit(Input::DateMask, this);
    BitBtn1 = new QPushButton(QStringLiteral("Confirma"), this);
    BitBtn2 = new QPushButton(QStringLiteral("Retornar"), this);
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    period->addWidget(MaskEdit1);
    period->addWidget(new QLabel(QStringLiteral("a"), this));
    period->addWidget(MaskEdit2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addLayout(buttons);

    Input::enterChain({MaskEdit1, MaskEdit2, BitBtn1});
    connect(BitBtn1, &QPushButton::clicked, this, &TFormFecDia::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // showReport can be replaced; by default it opens the modal preview with this dialog as its
    // parent.
    showReport = [this](TFormFDQui &form) { form.Preview(this); };
}

TFormFecDia::~TFormFecDia()
{
    // The four Tabela datasets are closed whether or not this dialog used them; without a Tabela,
    // nothing is closed.
    if (TTabela *t = Tabela()) {
        for (Dataset *ds : std::initializer_list<Dataset *>{t->TabCliente, t->TabCaixa, t->TabBalancete, t->TabEmpresa})
            ds->close();
    }
}

void TFormFecDia::BitBtn1Click()
{
    // It stays disabled: one report per opening of the dialog.
    BitBtn1->setEnabled(false);
    QDate first, last;
    try {
        // toDate throws ConversionError on a bad date. Its message is shown, and the dialog stays
        // open with Confirma disabled, so only Retornar is left.
        first = Format::toDate(MaskEdit1->text());
        last = Format::toDate(MaskEdit2->text());
    } catch (const ConversionError &e) {
        Messages::error(e.message());
        return;
    }
    QList<CashRow> rows;
    QString error;
    TLOGON *logon = TLOGON::instance();
    // Without a logon, LoadCashRows never runs, so the error is set here.
    if (!logon)
        error = QStringLiteral("Sem conexão com o banco de dados");
    if (!logon || !LoadCashRows(logon->Logon(), first, last, &rows, &error) || !FillCashWorkTable(*TabRela, rows, &error)) {
        Messages::error(error);
        return;
    }
    {
        TFormFDQui form(TabRela.get(), Tabela() ? Tabela()->TabEmpresa : nullptr);
        showReport(form);
    }
    accept();
}

void OpenFormFecDia(QWidget *parent)
{
    // Modal: returns only once the dialog is closed.
    TFormFecDia form(parent);
    form.exec();
}
