/*
 * Runs the modal customer search over the shared customer dataset, in two modes. In Titular mode,
 * each keystroke moves to the first customer in name order. In Dependente mode, "Procurar" filters
 * to customers with a matching dependant, and Enter in the grid opens a chooser of that row's five
 * dependants. CustomerSearch holds this logic. TFormBusca builds the widgets and forwards their
 * signals to it. Every close goes through finish(), which stores the chosen code in shared state
 * and removes the filter while keeping the same row current.
 */
#include "search/UnitBusca.h"

#include "data/Dataset.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "search/NameSearch.h"
#include "search/NameSearchDialog.h"
#include "shell/SharedState.h"
#include "database/UnitTabela.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Dependants occupy the columns DEPEN1 to DEPEN5.
const int dependentColumns = 5;

// k = 3 gives "DEPEN3".
QString dependentField(int k) { return QStringLiteral("DEPEN%1").arg(k); }
}

CustomerSearch::CustomerSearch(Dataset &customers)
    : m_customers(customers)
{
}

void CustomerSearch::begin()
{
    // Any filter still active on the shared dataset is removed before the holder search starts
    // from the full list.
    m_customers.setFiltered(false);
    NameSearch::orderByName(m_customers);
}

void CustomerSearch::holderEditEntered() { NameSearch::orderByName(m_customers); }

bool CustomerSearch::holderTyped(const QString &text) { return NameSearch::locateTyped(m_customers, text); }

void CustomerSearch::setMode(Mode mode)
{
    m_mode = mode;
    unfilter();
}

// A row matches when at least one of its five dependant columns starts with the prefix.
Predicate CustomerSearch::dependentPrefix(const QString &prefix)
{
    std::vector<Predicate> columns;
    for (int k = 1; k <= dependentColumns; ++k)
        columns.push_back(Predicate::startsWith(dependentField(k), prefix));
    return Predicate::any(std::move(columns));
}

bool CustomerSearch::searchDependents(const QString &typed, QString *error)
{
    // In one step, so that the rows are read once, in the new order and filter.
    m_customers.setOrderAndFilter(dependentField(1), dependentPrefix(typed.trimmed()));
    m_customers.first(); // the rows may be read only when first asked for
    const QString why = m_customers.readError();
    // The reason is written only when the caller passed a place for it; the return value reports
    // failure in either case.
    if (!why.isEmpty() && error)
        *error = why;
    return why.isEmpty();
}

QStringList CustomerSearch::dependentOptions() const
{
    QStringList options;
    // For option 2 whose DEPEN2 is "ANA", the entry reads "02 - ANA".
    for (int k = 1; k <= dependentColumns; ++k)
        options << QStringLiteral("%1 - ").arg(k, 2, 10, QLatin1Char('0')) + m_customers.text(dependentField(k));
    return options;
}

void CustomerSearch::confirmDependent(int option)
{
    // An unchecked chooser gives checkedId() -1, which falls outside 1..5 and leaves the previous
    // dependant in place.
    if (option >= 1 && option <= dependentColumns)
        SelectedDependent = m_customers.text(dependentField(option));
}

void CustomerSearch::finish()
{
    // The code is read while the filter is still active, from the row the user was on.
    SelectedCustomerCode = NameSearch::currentCode(m_customers);
    unfilter();
}

// The callers locate the chosen customer again, but several read the current
// row at once: dropping the filter must not move it.
void CustomerSearch::unfilter()
{
    if (!m_customers.filtered())
        return;
    // The row's ID is captured before the filter is removed, because removing it can move the
    // current row. An empty filtered set has no ID, so no locate is tried.
    const QVariant id = m_customers.isEmpty() ? QVariant() : m_customers.value(QStringLiteral("ID"));
    m_customers.setFiltered(false);
    if (!id.isNull())
        m_customers.locate(QStringLiteral("ID"), id);
}

TFormBusca::TFormBusca(QWidget *parent)
    : TFormBusca(*Tabela()->TabCliente, parent)
{
}

TFormBusca::TFormBusca(Dataset &customers, QWidget *parent)
    : QDialog(parent)
    , m_customers(customers)
    , m_search(customers)
{
    build();
    // finished fires on accept, reject and window close, so every way out runs finish().
    connect(this, &QDialog::finished, this, [this] { m_search.finish(); });
    m_search.begin();
    m_dependentEdit->clear();
    m_dependentEdit->hide();
    m_procurar->hide();
    m_holderEdit->show();
    m_grid->show();
}

TFormBusca::~TFormBusca() = default;

void TFormBusca::build()
{
    setObjectName(QStringLiteral("FormBusca"));
    setWindowTitle(QStringLiteral("Busca"));

    // The single leading space is removed when the edit takes the focus (see wireKeys).
    m_holderEdit = new QLineEdit(QStringLiteral(" "), this);
    m_holderEdit->setObjectName(QStringLiteral("Edit1"));
    m_holderEdit->setToolTip(QStringLiteral("Digite o nome ou somente parte dele"));
    m_dependentEdit = new QLineEdit(this);
    m_dependentEdit->setObjectName(QStringLiteral("Edit2"));
    m_procurar = new QPushButton(QStringLiteral("Procurar"), this);
    m_procurar->setObjectName(QStringLiteral("Procurar"));

    auto *modeBox = new QGroupBox(QStringLiteral("Modo de busca por"), this);
    modeBox->setObjectName(QStringLiteral("RadioGroup1"));
    auto *modeLayout = new QHBoxLayout(modeBox);
    m_mode = new QButtonGroup(this);
    const QStringList modes{QStringLiteral("Titular"), QStringLiteral("Dependente")};
    for (int i = 0; i < modes.size(); ++i) {
        auto *button = new QRadioButton(modes.at(i), modeBox);
        m_mode->addButton(button, i);
        modeLayout->addWidget(button);
    }
    // Checked before idToggled is connected, so modeChanged does not run during construction.
    m_mode->button(0)->setChecked(true);

    QStringList columns{QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("CNPJ")};
    // Empty captions keep the field names as headers for CODIGO, NOME and CNPJ.
    QStringList captions{QString(), QString(), QString()};
    for (int k = 1; k <= dependentColumns; ++k) {
        columns << dependentField(k);
        captions << QStringLiteral("Dependente %1").arg(k, 2, 10, QLatin1Char('0'));
    }
    m_grid = makeSearchGrid(m_customers, columns, captions, this);

    QPushButton *confirmar = buildChooser();

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Digite"), this));
    searchRow->addWidget(m_holderEdit, 1);
    searchRow->addWidget(m_dependentEdit, 1);
    searchRow->addWidget(m_procurar);
    searchRow->addWidget(modeBox);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_chooserPanel);
    // Wide enough for the code, the name and the CPF whole, with the first dependant.
    resize(940, 460);

    wireKeys(confirmar);
    // A miss is ignored: the current row stays where it was.
    connect(m_holderEdit, &QLineEdit::textChanged, this, [this](const QString &text) { m_search.holderTyped(text); });
    connect(m_mode, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            modeChanged(id);
    });
    connect(m_procurar, &QPushButton::clicked, this, &TFormBusca::procurarClicked);
    connect(confirmar, &QPushButton::clicked, this, &TFormBusca::confirmarClicked);
    // A double-click accepts in either mode, without opening the dependant chooser.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
}

QPushButton *TFormBusca::buildChooser()
{
    m_chooserPanel = new QGroupBox(this);
    m_chooserPanel->setObjectName(QStringLiteral("Panel1"));
    auto *chooserLayout = new QHBoxLayout(m_chooserPanel);
    m_chooser = new QGroupBox(QStringLiteral("| Selecione o Dependente |"), m_chooserPanel);
    m_chooser->setObjectName(QStringLiteral("RadioGroup2"));
    new QVBoxLayout(m_chooser);
    m_options = new QButtonGroup(this);
    auto *confirmar = new QPushButton(QStringLiteral("Confirmar"), m_chooserPanel);
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    chooserLayout->addWidget(m_chooser, 1);
    chooserLayout->addWidget(confirmar, 0, Qt::AlignBottom);
    m_chooserPanel->hide();
    return confirmar;
}

void TFormBusca::wireKeys(QPushButton *confirmar)
{
    Input::upperCase(m_holderEdit);
    Input::upperCase(m_dependentEdit);
    // The edit starts with one space, which entering it removes.
    Input::onEnter(m_holderEdit, [this] {
        m_search.holderEditEntered();
        m_holderEdit->setText(m_holderEdit->text().trimmed());
    });
    // Enter in the holder edit closes the dialog on the customer that is current at that moment.
    onEnterKey(m_holderEdit, [this] { accept(); });
    Input::enterMovesTo(m_dependentEdit, m_procurar);
    onEnterKey(m_grid, [this] { gridEnter(); });
    // autoDefault is off so that Enter in the dialog does not press these buttons on its own;
    // Input::enterPresses gives each button its own Enter handling.
    for (QPushButton *button : {m_procurar, confirmar}) {
        button->setAutoDefault(false);
        Input::enterPresses(button);
    }
}

void TFormBusca::modeChanged(int index)
{
    // Button id 1 is "Dependente", and id 0 is "Titular".
    const bool dependent = index == 1;
    // setMode also removes any dependant filter, so returning to Titular shows every customer
    // again, with the same one current.
    m_search.setMode(dependent ? CustomerSearch::Mode::Dependent : CustomerSearch::Mode::Holder);
    m_holderEdit->setVisible(!dependent);
    m_dependentEdit->setVisible(dependent);
    m_procurar->setVisible(dependent);
    m_grid->show();
    (dependent ? m_dependentEdit : m_holderEdit)->setFocus();
}

void TFormBusca::procurarClicked()
{
    QString error;
    // A failed read is reported here rather than shown as an empty grid.
    if (!m_search.searchDependents(m_dependentEdit->text(), &error))
        Messages::error(QStringLiteral("** A busca de dependentes não pôde ser feita\n") + error);
}

void TFormBusca::gridEnter()
{
    // In Dependente mode, Enter picks the row and then asks which dependant, instead of closing.
    if (m_search.mode() == CustomerSearch::Mode::Holder)
        accept();
    else
        showDependentChooser();
}

void TFormBusca::showDependentChooser()
{
    m_chooserPanel->show();
    // The option buttons are rebuilt each time, so the chooser lists only the current row's
    // dependants.
    const QList<QAbstractButton *> old = m_options->buttons();
    for (QAbstractButton *button : old) {
        m_options->removeButton(button);
        delete button;
    }
    const QStringList options = m_search.dependentOptions();
    for (int i = 0; i < options.size(); ++i) {
        auto *button = new QRadioButton(options.at(i), m_chooser);
        // Ids 1 to 5 match the range that confirmDependent accepts.
        m_options->addButton(button, i + 1);
        m_chooser->layout()->addWidget(button);
    }
}

void TFormBusca::confirmarClicked()
{
    m_search.confirmDependent(m_options->checkedId());
    accept();
}
