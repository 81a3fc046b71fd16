/*
 * Runs the stock card dialog. A typed or picked product code is looked up in PRODUCTOS for its
 * name, and the date period is read. The shared stock movements (TabEstFic) are then narrowed to
 * that product and period, opened, and previewed through TFormFicQui. The report is also given a
 * closure that rereads the stock before the period, so every run recomputes its opening balance.
 * The shared tables' filter and index are changed here and put back in the destructor, so other
 * screens find them in code order again.
 */
#include "stock/UnitFicMov.h"

#include "data/ReadRows.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "registry/RegistryBoxes.h"
#include "shell/Screens.h"
#include "stock/ProductCode.h"
#include "stock/StockMovement.h"
#include "stock/UnitFicQui.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {
// Spaces are kept on both sides of the text as it appears in the message box.
const QString NotFound = QStringLiteral("        Produto Nao Localizado          ");
}

bool FindStockProduct(const QSqlDatabase &db, const QString &code, bool *found, QString *name, QString *error)
{
    *found = false;
    name->clear();
    QSqlQuery q(db);
    // The query itself asks for one row only. When no row matches, found stays false and name
    // stays empty, while the call still reports success.
    return ReadRows::run(q, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY CODIGO, ID"), {code},
                         [&](const QSqlQuery &r) {
                             *found = true;
                             *name = r.value(0).toString();
                             return false;
                         },
                         error);
}

bool StockBefore(const QSqlDatabase &db, const QString &code, const QDate &first, double *stock, QString *error)
{
    *stock = 0;
    QSqlQuery q(db);
    return ReadRows::run(q,
                         QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC "
                                        "WHERE CODIGO = ? AND (DATA < ? OR DATA IS NULL) AND EXCLUIDO IS NULL"),
                         {code, first}, [&](const QSqlQuery &r) {
                             *stock = double(StockMovement::milliFromDouble(r.value(0).toDouble())) / 1000.0;
                             return false;
                         },
                         error);
}

void SelectStockCard(Dataset &movements, const QString &code, const QDate &first, const QDate &last)
{
    // Index on code then date, so the card lists the product's movements in date order.
    movements.setIndexFieldNames(QStringLiteral("CODIGO;DATA"));
    movements.setFilter(Predicate::all({Predicate::equal(QStringLiteral("CODIGO"), code),
                                        Predicate::between(QStringLiteral("DATA"), first, last),
                                        Predicate::isNull(QStringLiteral("EXCLUIDO"))}));
    // The filter applies only once filtering is switched on.
    movements.setFiltered(true);
}

TFormFicMov::TFormFicMov(QWidget *parent)
    : ReportDialog(QStringLiteral("Ficha de Movimento"), QStringLiteral("&Imprimir"), parent)
{
    auto *grid = new QGridLayout;
    EditCodigo = new QLineEdit(this);
    EditCodigo->setMaxLength(14);
    EditCodigo->setToolTip(QStringLiteral("Codigo do Produto"));
    Input::upperCase(EditCodigo);
    RegistryBoxes::fitToCharacters(EditCodigo, 14);
    BtnLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
    BtnLocalizar->setAutoDefault(false);
    EditNome = new QLineEdit(this);
    EditNome->setReadOnly(true);
    EditNome->setFocusPolicy(Qt::NoFocus);
    EditNome->setToolTip(QStringLiteral("Nome do produto"));
    RegistryBoxes::fitToCharacters(EditNome, 40);
    grid->addWidget(new QLabel(QStringLiteral("Codigo Produto"), this), 0, 0);
    grid->addWidget(EditCodigo, 0, 1, Qt::AlignLeft);
    grid->addWidget(BtnLocalizar, 0, 2, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Nome"), this), 1, 0);
    grid->addWidget(EditNome, 1, 1, 1, 3);
    grid->setColumnStretch(3, 1);
    fields()->addLayout(grid);
    Periodo = addPeriodRow();
    Periodo.from->setToolTip(QStringLiteral("Periodo para filtro de data"));
    Periodo.to->setToolTip(QStringLiteral("Periodo para filtro de data"));
    // BitBtn1 and BitBtn2 come from ReportDialog. Here they are the print and exit buttons.
    BitBtn1->setToolTip(printHint());
    BitBtn2->setText(QStringLiteral("&Sair"));
    BitBtn2->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    // The picker belongs to the sale screen's room; without it there is nothing to look in.
    BtnLocalizar->setEnabled(Screens::has(QStringLiteral("TFormLcPro")));

    // Enter walks from the code, through both period dates, to the print button. Localizar is only
    // reached by Tab, as set up below.
    Input::enterChain({EditCodigo, Periodo.from, Periodo.to, BitBtn1});
    // Leaving the code box looks up the product and fills in its name.
    Input::onLeave(EditCodigo, [this] { codeLeft(); });
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFormFicMov::LocalizarClick);
    QWidget::setTabOrder(EditCodigo, BtnLocalizar);
    QWidget::setTabOrder(BtnLocalizar, Periodo.from);
    // The remaining dialog buttons are placed in the tab order after the code box and the end
    // date.
    buttonsAfterFields(EditCodigo, Periodo.to);
}

TFormFicMov::~TFormFicMov()
{
    // Tabela() may be absent, and then nothing is reset. Otherwise the shared movements lose this
    // dialog's filter and index before they are closed.
    if (TTabela *t = Tabela()) {
        t->TabEstFic->setFiltered(false);
        t->TabEstFic->setIndexFieldNames(QStringLiteral("CODIGO"));
        t->TabEstFic->close();
        t->TabProd->close();
        // Back in the code order the shared products are read in elsewhere.
        t->TabProd->setIndexFieldNames(QStringLiteral("CODIGO"));
    }
}

void TFormFicMov::codeLeft()
{
    // The normalized code is written back into the box, so the lookup and the later report both
    // use the same form of the code.
    EditCodigo->setText(normalizeProductCode(EditCodigo->text()));
    if (EditCodigo->text().isEmpty())
        return;
    bool found = false;
    QString name;
    // This default message is what the user sees when there is no logon. When FindStockProduct
    // fails, it puts the database's reason here instead.
    QString error = QStringLiteral("Sem conexão com o banco de dados");
    TLOGON *logon = TLOGON::instance();
    if (!logon || !FindStockProduct(logon->Logon(), EditCodigo->text(), &found, &name, &error)) {
        Messages::error(error);
        return;
    }
    if (found) {
        EditNome->setText(name);
        return;
    }
    EditNome->clear();
    // The name is cleared first so a stale name never stands beside an unknown code. The focus
    // then goes back to the code box.
    Messages::show(NotFound);
    EditCodigo->setFocus();
}

void TFormFicMov::LocalizarClick()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    // In name order, as the picker lists them: with nothing picked the
    // current product is the first name (or the one picked the time before).
    Dataset *products = t->TabProd;
    // The index is set before the picker opens, so the picker sees the products in name order.
    products->setIndexFieldNames(QStringLiteral("NOME"));
    // When the picker screen cannot be opened, the boxes are left as they are.
    if (!Screens::open(QStringLiteral("TFormLcPro"), this))
        return;
    // The picker leaves the shared products on its choice.
    if (products->active() && !products->eof()) {
        // The code is trimmed, and the name is copied as read, so the name box shows the picked
        // product without another lookup.
        EditCodigo->setText(products->text(QStringLiteral("CODIGO")).trimmed());
        EditNome->setText(products->text(QStringLiteral("NOME")));
    }
    Periodo.from->setFocus();
}

void TFormFicMov::BitBtn1Click()
{
    QDate first, last;
    // When readCardPeriod refuses the dates, nothing is opened.
    if (!readCardPeriod(Periodo, &first, &last))
        return;
    // The code is normalized again here, because the print button can be reached without the code
    // box having lost focus.
    const QString code = normalizeProductCode(EditCodigo->text());
    TTabela *t = Tabela();
    TLOGON *logon = TLOGON::instance();
    bool found = false;
    QString name;
    QString error = QStringLiteral("Sem conexão com o banco de dados");
    // The product is looked up again for the header name, and so the report never runs for an
    // unknown code.
    if (!t || !logon || !FindStockProduct(logon->Logon(), code, &found, &name, &error)) {
        Messages::error(error);
        return;
    }
    if (!found) {
        Messages::show(NotFound);
        EditCodigo->setFocus();
        return;
    }
    Dataset *movements = t->TabEstFic;
    // The filter must be in place before open, because opening reads the rows the filter lets
    // through.
    SelectStockCard(*movements, code, first, last);
    // Movements that cannot be read are no card without movements. Their
    // rows are read by the report's run, in the moment it reads the stock
    // before the period in.
    if (!movements->open()) {
        Messages::error(movements->lastError());
        return;
    }
    // The company table is passed for the report's company header.
    TFormFicQui form(movements, t->TabEmpresa);
    form.SetProduto(QStringLiteral("PRODUTO  : ") + name);
    const QSqlDatabase db = logon->Logon();
    // The database, code and first day are captured by value, so each run of the report, including
    // printing from the preview, rereads the opening stock on its own.
    form.SetOpening([db, code, first](double *stock, QString *why) { return StockBefore(db, code, first, stock, why); });
    showReport(form);
}
