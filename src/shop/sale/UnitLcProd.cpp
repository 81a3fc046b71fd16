/*
 * Searches for a shop product by name. A ProductPicker built over a connection name and a product
 * dataset holds the rows, the filter and the pick, and the dialog only relays to it: typing,
 * Filtrar, keys in the grid and double clicks. The label above the grid follows the dataset's
 * current row. finish runs once per dialog, from finished or from the destructor, whichever comes
 * first, and any error it reports is shown.
 */
#include "sale/UnitLcProd.h"

#include "data/DatasetModel.h"
#include "data/TableDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "search/NameSearchDialog.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// What a window manager's frame takes around a window, about.
const QSize FrameSize(8, 34);

// Gives an empty connection name when there is no logon instance.
QString logonConnection()
{
    TLOGON *logon = TLOGON::instance();
    return logon ? logon->Logon().connectionName() : QString();
}
}

// Delegates to the main constructor, over the logon connection and the data module's product
// table.
TFormLcPro::TFormLcPro(QWidget *parent)
    : TFormLcPro(logonConnection(), *Tabela()->TabProd, parent)
{
}

TFormLcPro::TFormLcPro(const QString &connectionName, Dataset &products, QWidget *parent)
    : QDialog(parent)
    , m_picker(connectionName, products)
{
    setObjectName(QStringLiteral("FormLcPro"));
    setWindowTitle(QStringLiteral("Localiza Produto pelo Nome"));

    auto *search = new QGroupBox(QStringLiteral("Busca"), this);
    auto *searchRow = new QHBoxLayout(search);
    EditNome = new QLineEdit(search);
    EditNome->setObjectName(QStringLiteral("Edit1"));
    EditNome->setMaxLength(40);
    Input::upperCase(EditNome);
    // As wide as forty characters, the same as the length limit above.
    EditNome->setMinimumWidth(Input::widthForCharacters(EditNome, 40));
    BtnFiltrar = new QPushButton(QStringLiteral("Filtrar"), search);
    BtnFiltrar->setAutoDefault(false);
    searchRow->addWidget(new QLabel(QStringLiteral("Nome"), search));
    searchRow->addWidget(EditNome);
    searchRow->addWidget(BtnFiltrar);
    searchRow->addStretch();

    auto *rowLine = new QHBoxLayout;
    LabelLinha = new QLabel(this);
    rowLine->addWidget(new QLabel(QStringLiteral("Codigo/Nome"), this));
    rowLine->addWidget(LabelLinha, 1);

    Grid = makeSearchGrid(m_picker.rows(), {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("ESTGERAL"), QStringLiteral("VALOR")},
                          {}, this);
    Grid->setObjectName(QStringLiteral("DBGrid1"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addLayout(rowLine);
    layout->addWidget(Grid, 1);
    // The whole screen, frame included, as a maximized window has it.
    if (const QScreen *screen = this->screen())
        resize(screen->availableGeometry().size() - FrameSize);

    QString error;
    // The failure is shown from the event loop, once the constructor has returned, rather than
    // before the dialog exists. The error is captured by value.
    if (!m_picker.begin(&error))
        QTimer::singleShot(0, this, [error] { Messages::error(error); });
    // The captions and formats are applied only when the grid's model is a DatasetModel: stock to
    // three decimals and value to two.
    if (auto *model = qobject_cast<DatasetModel *>(Grid->model())) {
        model->setColumns({{QStringLiteral("CODIGO"), QString(), QString(), {}},
                           {QStringLiteral("NOME"), QString(), QString(), {}},
                           {QStringLiteral("ESTGERAL"), QStringLiteral("ESTOQUE"), QStringLiteral("0.000"), {}},
                           {QStringLiteral("VALOR"), QStringLiteral("Tabela A"), QStringLiteral("0.00"), {}}});
    }
    // The name column takes the width that is left over.
    Grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    LabelLinha->setText(m_picker.rowLabel());

    Input::enterMovesTo(EditNome, BtnFiltrar);
    connect(EditNome, &QLineEdit::textChanged, this, [this](const QString &text) { m_picker.typed(text); });
    connect(BtnFiltrar, &QPushButton::clicked, this, &TFormLcPro::FiltrarClick);
    connect(&m_picker.rows(), &Dataset::currentChanged, this, [this] { LabelLinha->setText(m_picker.rowLabel()); });
    // Any key picks the row under the cursor before the grid handles the key. Only Enter then
    // closes the dialog and consumes the key; any other key returns false, so the grid still
    // moves.
    Input::onKey(Grid, [this](QKeyEvent *event) {
        m_picker.pick();
        if (!Input::isEnterKey(event))
            return false;
        accept();
        return true;
    });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { m_picker.pick(); });
    connect(this, &QDialog::finished, this, &TFormLcPro::finish);
}

// m_finished makes this call do nothing when finished has already run finish.
TFormLcPro::~TFormLcPro() { finish(); }

void TFormLcPro::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The dialog is moved to the screen's top-left corner only on its first show. Later shows keep
    // wherever it was moved.
    if (m_placed)
        return;
    m_placed = true;
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().topLeft());
}

void TFormLcPro::FiltrarClick()
{
    QString error;
    // A filter that fails leaves the list as it was, and says so: the
    // whole list would otherwise pass for what the name found.
    if (!m_picker.filter(EditNome->text(), &error))
        Messages::error(error);
    // The label is refreshed whether or not the filter worked.
    LabelLinha->setText(m_picker.rowLabel());
    Grid->setFocus();
}

void TFormLcPro::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    QString error;
    if (!m_picker.finish(&error))
        Messages::error(error);
}
