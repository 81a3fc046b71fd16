/*
 * Dialog that asks for a period, a type and an order, fills its own work table with one row per
 * rented copy through BuildPeriodRows, and previews TFormLocPerqui over it. The constructor opens
 * the four rental datasets and fills the type list from TabLocarTip. The confirm handler parses
 * both dates, rebuilds the rows, sets their order and shows the report. The destructor turns the
 * history's filter off and closes the datasets, TabBalancete and TabEmpresa among them.
 */
#include "reports/UnitLocados.h"

#include "data/Dataset.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "reports/UnitLocPerqui.h"
#include "database/UnitTabela.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormLocados::TFormLocados(QWidget *parent)
    : ReportDialog(QStringLiteral("Relatório dos locados no periodo"), QStringLiteral("Confirma"), parent)
    , m_rows(std::make_unique<MemDataset>(QStringLiteral("TabLocPer")))
{
    // The columns are declared once here; each confirm empties and refills the same table, so a
    // second period reuses it.
    DeclarePeriodRows(*m_rows);
    MaskEdit1 = new MaskEdit(Input::DateMask, this);
    MaskEdit2 = new MaskEdit(Input::DateMask, this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(200);
    PorCodigo = new QRadioButton(QStringLiteral("Por Codigo"), this);
    PorNome = new QRadioButton(QStringLiteral("Por Nome"), this);
    PorCodigo->setChecked(true);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Periodo"), this));
    period->addWidget(MaskEdit1);
    period->addWidget(new QLabel(QStringLiteral("a"), this));
    period->addWidget(MaskEdit2);
    period->addStretch();
    auto *type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("Selecione"), this));
    type->addWidget(ComboBox1, 1);
    auto *order = new QGroupBox(QStringLiteral("| Ordem do Relatório |"), this);
    auto *orderLayout = new QHBoxLayout(order);
    orderLayout->addWidget(PorCodigo);
    orderLayout->addWidget(PorNome);
    fields()->addLayout(period);
    fields()->addLayout(type);
    fields()->addWidget(order);
    fields()->addWidget(ProgressBar1);

    ComboBox1->addItem(QStringLiteral("TODOS"));
    if (TTabela *t = Tabela()) {
        for (Dataset *ds : {t->TabLocacao, t->TabLocarTab, t->TabLocarHist, t->TabLocarTip})
            ds->open();
        for (t->TabLocarTip->first(); !t->TabLocarTip->eof(); t->TabLocarTip->next())
            ComboBox1->addItem(t->TabLocarTip->text(QStringLiteral("NOME")));
        // Leaves TabLocarTip back on its first row after the walk.
        t->TabLocarTip->first();
    }
    ComboBox1->setCurrentIndex(0);
    Input::enterChain({MaskEdit1, MaskEdit2, BitBtn1});
    buttonsAfterFields(MaskEdit1, PorNome);
}

TFormLocados::~TFormLocados()
{
    if (TTabela *t = Tabela()) {
        t->TabLocarHist->setFiltered(false);
        for (Dataset *ds : std::initializer_list<Dataset *>{t->TabLocacao, t->TabLocarTab, t->TabLocarHist, t->TabLocarTip,
                                                             t->TabBalancete, t->TabEmpresa})
            ds->close();
    }
}

void TFormLocados::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    QDate first, last;
    try {
        // A date that does not parse raises ConversionError; its message is shown and nothing is
        // built, so the last rows stay as they were.
        first = Format::toDate(MaskEdit1->text());
        last = Format::toDate(MaskEdit2->text());
    } catch (const ConversionError &e) {
        Messages::error(e.message());
        return;
    }
    QString error;
    const PeriodSources sources{t->TabLocarHist, t->TabLocacao, t->TabLocarTab};
    // The callback moves the bar from 0 to 100 as the history rows are read; on failure the text
    // BuildPeriodRows put in error is shown and no preview opens.
    if (!BuildPeriodRows(sources, first, last, ComboBox1->currentText(), *m_rows, &error,
                         [this](int percent) { ProgressBar1->setValue(percent); })) {
        Messages::error(error);
        return;
    }
    // The order is set after the rows are built: by title (Cliente) or by copy code (Codigo).
    m_rows->setIndexFieldNames(PorNome->isChecked() ? QStringLiteral("Cliente") : QStringLiteral("Codigo"));
    TFormLocPerqui form(m_rows.get(), t->TabEmpresa);
    // The period line uses both dates as typed in the boxes, not the parsed QDate values.
    form.SetPeriodo(QStringLiteral("Periodo de ") + MaskEdit1->text() + QStringLiteral(" a ") + MaskEdit2->text());
    showReport(form);
}
