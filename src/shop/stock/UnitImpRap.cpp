/*
 * Offers the stock-balance report for one product group or for all groups. The group list comes
 * from TIPOS through LoadProductGroups. The dialog owns its own PRODUTOS dataset (QProd) on the
 * logon connection. When printing, that dataset is narrowed by SelectStockedProducts, opened,
 * handed to TFormRapQui at cost or sale price, and closed again. Only a report that ran and read
 * all its rows closes the dialog.
 */
#include "stock/UnitImpRap.h"

#include "data/ReadRows.h"
#include "data/TableDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "shell/UnitBiblioteca.h"
#include "stock/UnitRapQui.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

QString ProductGroup::entry() const
{
    // Pads the group code to four digits before the name, so code 3 named BEBIDAS shows as "0003 -
    // BEBIDAS".
    return FormatFloatPadLeft(QStringLiteral("0000"), 4, codigo) + QStringLiteral(" - ") + nome;
}

bool LoadProductGroups(const QSqlDatabase &db, QList<ProductGroup> *groups, QString *error)
{
    // Cleared first, so the list holds only the groups appended by this read.
    groups->clear();
    QSqlQuery q(db);
    // Each row is appended in code order, with the row ID used as a tiebreaker.
    return ReadRows::run(q, QStringLiteral("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO, ID"), {}, [&](const QSqlQuery &r) {
        groups->append({r.value(0).toInt(), r.value(1).toString()});
        return true;
    }, error);
}

void SelectStockedProducts(Dataset &qProd, const QVariant &group)
{
    // A stock within half a thousandth of zero is zero: what a stock kept by
    // an earlier version in floating point left of its movements' rounding.
    Predicate stocked = !Predicate::between(QStringLiteral("ESTGERAL"), -0.0005, 0.0005);
    // A null group means "all groups", which is what the first combo entry carries.
    if (!group.isNull())
        stocked = Predicate::all({stocked, Predicate::equal(QStringLiteral("CLASSE"), group)});
    // Index on group, so the report runs group by group.
    qProd.setIndexFieldNames(QStringLiteral("CLASSE"));
    qProd.setFilter(stocked);
    qProd.setFiltered(true);
}

TFormImpRap::TFormImpRap(QWidget *parent)
    : ReportDialog(QStringLiteral(".: Estoque Atual - Impressão Rapida :."), QStringLiteral("&Imprimir"), parent),
      QProd(std::make_unique<TableDataset>(QStringLiteral("QProd"), QStringLiteral("PRODUTOS"), QString::fromLatin1(TLOGON::ConnectionName)))
{
    auto *line = new QHBoxLayout;
    ComboGrupo = new QComboBox(this);
    ComboGrupo->setMinimumContentsLength(28);
    line->addWidget(new QLabel(QStringLiteral("Grupo / Família"), this));
    line->addWidget(ComboGrupo, 1);
    fields()->addLayout(line);
    auto *values = new QGroupBox(QStringLiteral("| Usar valores |"), this);
    auto *valuesLayout = new QHBoxLayout(values);
    RadioCusto = new QRadioButton(QStringLiteral("Valor de custo"), values);
    RadioVenda = new QRadioButton(QStringLiteral("Vialor de venda"), values);
    RadioVenda->setChecked(true);
    valuesLayout->addWidget(RadioCusto);
    valuesLayout->addWidget(RadioVenda);
    valuesLayout->addStretch();
    fields()->addWidget(values);
    // Adds the output choice, print or preview, offered by ReportDialog.
    addOutputChoice(QStringLiteral("| Opção |"));
    BitBtn2->setText(QStringLiteral("&Retorna"));
    BitBtn2->setToolTip(QStringLiteral("Retornar ao menu principal"));

    // The leading entry carries a null QVariant, which SelectStockedProducts reads as no group
    // filter.
    ComboGrupo->addItem(QStringLiteral("0000 - Todos"), QVariant());
    QList<ProductGroup> groups;
    QString error;
    TLOGON *logon = TLOGON::instance();
    if (logon && LoadProductGroups(logon->Logon(), &groups, &error)) {
        for (const ProductGroup &g : std::as_const(groups))
            ComboGrupo->addItem(g.entry(), g.codigo);
    } else if (logon) {
        Messages::error(error);
    }
    ComboGrupo->setCurrentIndex(0);
    Input::enterChain({ComboGrupo, BitBtn1});
    // RadioVideo comes from addOutputChoice. It is the last field before the dialog's buttons in
    // the tab order.
    buttonsAfterFields(ComboGrupo, RadioVideo);
}

TFormImpRap::~TFormImpRap() = default;

void TFormImpRap::BitBtn1Click()
{
    // Disabled while the report runs, so a second press cannot start another run on the same
    // dataset. It is enabled again on every path.
    BitBtn1->setEnabled(false);
    // The filter is applied before open, because open reads the rows that pass it.
    SelectStockedProducts(*QProd, ComboGrupo->currentData());
    bool done = false;
    // Its rows are read by the report's run: one that cannot read them all says so.
    if (!QProd->open()) {
        Messages::error(QProd->lastError());
    } else {
        // When Tabela() is absent, the report gets no company table. RadioVenda checked selects
        // sale prices, otherwise cost.
        TFormRapQui form(QProd.get(), Tabela() ? Tabela()->TabEmpresa : nullptr, RadioVenda->isChecked());
        // A preview whose rows could not all be read has told so already.
        done = present(form) && QProd->readError().isEmpty();
    }
    // Always closed, so the next press reopens it with the newly chosen group.
    QProd->close();
    BitBtn1->setEnabled(true);
    // Only a completed report closes the dialog. On errors the dialog stays open for another try.
    if (done)
        accept();
}
