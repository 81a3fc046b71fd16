/*
 * Builds and runs the dialog for one payables listing. The constructor lays out only the fields
 * the listing's table line asks for: the supplier code with its finder, the period, the settlement
 * kind and the state. On "&Imprimir", readFilter turns those fields into a PayablesFilter,
 * payablesListingRows opens the titles, and a TFormRelPagarQui over them is presented. While it
 * runs, a callback on each printed detail row moves the progress bar by the day reached. Widget
 * pointers left null by the constructor are how readFilter and the destructor tell which filters
 * the listing has.
 */
#include "payables/UnitRelPagarX.h"

#include "base/Format.h"
#include "data/QueryDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "payables/PayablesDesk.h"
#include "payables/UnitRelPagarQui.h"
#include "payables/UnitSelecX.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// DatesRefused is what readPeriod is given for a refused period; NoKind is shown when no
// settlement kind is selected.
const QString DatesRefused = QStringLiteral("   verifique as datas...     ");
const QString NoKind = QStringLiteral("      Falta Escolher o Tipo      ");

// A row of the dialog's fields: the caption, then the boxes, from the left.
QHBoxLayout *fieldRow(QWidget *parent, const QString &caption, const QList<QWidget *> &boxes)
{
    auto *line = new QHBoxLayout;
    line->addWidget(new QLabel(caption, parent));
    for (QWidget *w : boxes)
        line->addWidget(w);
    line->addStretch();
    return line;
}
}

TFormRelPagarX::TFormRelPagarX(PayablesListingKind kind, QWidget *parent)
    : ReportDialog(payablesListing(kind).caption, QStringLiteral("&Imprimir"), parent)
    , m_listing(payablesListing(kind))
{
    setObjectName(m_listing.formClass);
    BitBtn2->setText(QStringLiteral("&Retornar"));
    fields()->addWidget(new QLabel(m_listing.titleLine, this));

    // order gathers the fields in the order they are laid out, ending with BitBtn1, and is handed
    // to Input::enterChain and buttonsAfterFields.
    QList<QWidget *> order;
    if (!m_listing.supplierLabel.isEmpty()) {
        EditCodigo = new QLineEdit(QStringLiteral("0"), this);
        EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
        EditCodigo->setMaxLength(9);
        EditCodigo->setFixedWidth(Input::widthForCharacters(EditCodigo, 9));
        QList<QWidget *> boxes{EditCodigo};
        if (m_listing.supplierButton) {
            BtnFornecedor = supplierFinderButton(this);
            boxes << BtnFornecedor;
            connect(BtnFornecedor, &QToolButton::clicked, this, &TFormRelPagarX::FornecedorClick);
        }
        fields()->addLayout(fieldRow(this, m_listing.supplierLabel, boxes));
        order << EditCodigo;
        // With badCodeCloses, leaving the code box runs leaveCode, which rejects the whole dialog
        // when the text is no whole number.
        if (m_listing.badCodeCloses)
            Input::onLeave(EditCodigo, [this] { leaveCode(); });
        // TabForne is opened here only when the listing has a supplier code, and closed in the
        // destructor under the same condition; a failed open is reported but the dialog is still
        // built.
        if (TTabela *t = Tabela()) {
            if (!t->TabForne->open())
                Messages::error(t->TabForne->lastError());
        }
    }
    m_period = addPeriodRow();
    MaskEdit1 = m_period.from;
    MaskEdit2 = m_period.to;
    order << MaskEdit1 << MaskEdit2;

    if (m_listing.kindList) {
        ComboTipos = new QComboBox(this);
        ComboTipos->setObjectName(QStringLiteral("ComboTipos"));
        ComboTipos->setPlaceholderText(QStringLiteral("Banco de Tipos"));
        ComboTipos->setMinimumContentsLength(24);
        QStringList kinds;
        QString error;
        if (!settlementKinds(TLOGON::instance()->Logon(), &kinds, &error))
            Messages::error(error);
        ComboTipos->addItem(QStringLiteral("000 Todos"));
        ComboTipos->addItems(kinds);
        ComboTipos->setCurrentIndex(0);
        fields()->addLayout(fieldRow(this, QStringLiteral("Tipo"), {ComboTipos}));
        order << ComboTipos;
    }
    if (m_listing.stateBox) {
        ComboSituacao = new QComboBox(this);
        ComboSituacao->setObjectName(QStringLiteral("ComboSituacao"));
        ComboSituacao->addItems({QStringLiteral("So em aberto"), QStringLiteral("Baixados"), QStringLiteral("Todos")});
        ComboSituacao->setCurrentIndex(0);
        fields()->addLayout(fieldRow(this, QStringLiteral("Situação"), {ComboSituacao}));
    }
    // The range 0 to 100 matches the percent the detail callback computes.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    fields()->addWidget(ProgressBar1);
    addOutputChoice();

    order << BitBtn1;
    Input::enterChain(order);
    buttonsAfterFields(order.first(), RadioVideo);
}

TFormRelPagarX::~TFormRelPagarX()
{
    // EditCodigo exists only when the constructor opened TabForne, so it gates the close the same
    // way.
    if (EditCodigo && Tabela())
        Tabela()->TabForne->close();
}

// Any text that Format::parseInt does not report as whole rejects the dialog instead of being
// corrected.
void TFormRelPagarX::leaveCode()
{
    bool whole = false;
    Format::parseInt(EditCodigo->text().trimmed(), &whole);
    if (!whole)
        reject();
}

// A supplier picked in the finder replaces the typed code. The focus returns to the code box
// whether or not one was picked.
void TFormRelPagarX::FornecedorClick()
{
    if (const std::optional<PickedSupplier> supplier = pickSupplier(this))
        EditCodigo->setText(QString::number(supplier->code));
    EditCodigo->setFocus();
}

// Only the kind and the period can refuse. The supplier and state are always read, and filters
// whose widgets are absent keep the filter's own values.
bool TFormRelPagarX::readFilter(PayablesFilter *filter)
{
    if (ComboTipos) {
        // An index of -1 means nothing is chosen, with only the placeholder showing.
        if (ComboTipos->currentIndex() < 0) {
            Messages::show(NoKind, QString(), Messages::Icon::Warning);
            ComboTipos->setFocus();
            return false;
        }
        filter->kind = Format::parseInt(ComboTipos->currentText().left(3));
    }
    if (EditCodigo) {
        // A code that is no number lists every supplier.
        bool whole = false;
        const int code = Format::parseInt(EditCodigo->text().trimmed(), &whole);
        filter->supplier = whole ? code : 0;
        // The code actually used is written back, so "abc" shows as "0" and the listing covers
        // every supplier.
        EditCodigo->setText(QString::number(filter->supplier));
    }
    if (ComboSituacao) {
        const PayablesFilter::State states[] = {PayablesFilter::State::Open, PayablesFilter::State::Settled,
                                                PayablesFilter::State::All};
        // qBound keeps the index within 0..2, so an index of -1 reads as Open.
        filter->state = states[qBound(0, ComboSituacao->currentIndex(), 2)];
    }
    return readPeriod(m_period, &filter->first, &filter->last, QString(), DatesRefused);
}

void TFormRelPagarX::BitBtn1Click()
{
    // The button is disabled for the run so a second press cannot start another. Every return path
    // re-enables it, except the one that accepts.
    BitBtn1->setEnabled(false);
    ProgressBar1->setValue(0);
    PayablesFilter filter;
    if (!readFilter(&filter)) {
        BitBtn1->setEnabled(true);
        return;
    }
    std::unique_ptr<QueryDataset> rows = payablesListingRows(TLOGON::instance()->Logon(), m_listing, filter);
    if (!rows->open()) {
        Messages::error(rows->lastError());
        BitBtn1->setEnabled(true);
        return;
    }
    {
        // The form holds rows as a raw pointer, so the unique_ptr must outlive it. The inner scope
        // destroys the form first, before the bar reaches 100 and before accept.
        TFormRelPagarQui form(m_listing, rows.get());
        form.SetPeriodo(MaskEdit1->text(), MaskEdit2->text());
        // The rows come in date order: the day reached tells how far the run is.
        const qint64 span = std::max<qint64>(1, filter.first.daysTo(filter.last));
        Dataset *titles = rows.get();
        const QString date = m_listing.dateColumn;
        // The callback captures filter by reference and titles as a raw pointer; both live to the
        // end of BitBtn1Click.
        form.QuickRep1().detail()->afterPrint = [this, titles, date, span, &filter](ReportRun &) {
            // The clamp turns rows dated outside the period into 0 or 100.
            const int percent = int(std::clamp<qint64>(filter.first.daysTo(titles->asDate(date)) * 100 / span, 0, 100));
            // The bar is repainted only when the percent changes, so rows on the same day cost no
            // redraw.
            if (percent != ProgressBar1->value()) {
                ProgressBar1->setValue(percent);
                ProgressBar1->repaint();
            }
        };
        present(form);
    }
    ProgressBar1->setValue(100);
    // Listings with staysOpen re-enable the button for another run; the others close the dialog.
    if (!m_listing.staysOpen) {
        accept();
        return;
    }
    BitBtn1->setEnabled(true);
}
