/*
 * A dialog that finds a payable title by number in the titles dataset it is given, showing the
 * titles in a grid. The constructor opens the dataset, orders it by DUPLICATA and shows five
 * columns through a DatasetModel. Typing a number and pressing Localiza moves the dataset to that
 * title. Enter or a double click on the grid accepts the dialog. The dataset is held by reference,
 * so it must outlive the dialog.
 */
#include "payables/UnitBusDupX.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "search/NameSearchDialog.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormBusDupX::TFormBusDupX(Dataset &titles, QWidget *parent)
    : QDialog(parent)
    , m_titles(titles)
{
    setObjectName(QStringLiteral("FormBusDupX"));
    setWindowTitle(QStringLiteral("Localiza Duplicatas"));
    // A failed open is only reported; the dialog is still built, and LocalizaClick checks active()
    // before searching.
    if (!m_titles.open())
        Messages::error(m_titles.lastError());
    m_titles.setIndexFieldNames(QStringLiteral("DUPLICATA"));

    EditDuplicata = new QLineEdit(this);
    EditDuplicata->setObjectName(QStringLiteral("EditDuplicata"));
    // At most 15 characters, upper-cased as typed; the box is sized for those 15.
    EditDuplicata->setMaxLength(15);
    Input::upperCase(EditDuplicata);
    EditDuplicata->setMinimumWidth(Input::widthForCharacters(EditDuplicata, 15));
    BtnLocaliza = new QPushButton(QStringLiteral("&Localiza"), this);
    BtnLocaliza->setAutoDefault(false);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    auto *model = new DatasetModel(&m_titles, DBGrid1);
    model->setColumns({{QStringLiteral("DUPLICATA"), QStringLiteral("Duplicata"), QString(), {}},
                       {QStringLiteral("NOME"), QStringLiteral("Fornecedor"), QString(), {}},
                       {QStringLiteral("EMISSAO"), QStringLiteral("Emissão"), QString(), {}},
                       {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento"), QString(), {}},
                       {QStringLiteral("VALOR"), QStringLiteral("Valor"), QStringLiteral("#,##0.00"), {}}});
    model->attach(DBGrid1);
    // Widths are multiples of the advance of 'W'; the last column, Valor, stretches to fill the
    // rest.
    const int digit = DBGrid1->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    DBGrid1->setColumnWidth(0, digit * 12);
    DBGrid1->setColumnWidth(1, digit * 22);
    DBGrid1->setColumnWidth(2, digit * 7);
    DBGrid1->setColumnWidth(3, digit * 7);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Duplicata"), this));
    row->addWidget(EditDuplicata);
    row->addWidget(BtnLocaliza);
    row->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(DBGrid1, 1);
    resize(720, 420);

    // Enter in the number box moves to Localiza instead of accepting; Enter in the grid accepts.
    Input::enterMovesTo(EditDuplicata, BtnLocaliza);
    onEnterKey(DBGrid1, [this] { accept(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(BtnLocaliza, &QPushButton::clicked, this, &TFormBusDupX::LocalizaClick);
    EditDuplicata->clear();
    EditDuplicata->setFocus();
}

void TFormBusDupX::LocalizaClick()
{
    const QString number = EditDuplicata->text().trimmed();
    // A number no title holds leaves the grid where it was.
    if (!number.isEmpty() && m_titles.active())
        m_titles.locate(QStringLiteral("DUPLICATA"), number);
    // Focus goes to the grid in every case, so a following Enter accepts the row shown.
    DBGrid1->setFocus();
}
