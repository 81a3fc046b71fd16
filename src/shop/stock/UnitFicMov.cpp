#include "stock/UnitFicMov.h"

#include "base/Format.h"
#include "data/MemDataset.h"
#include "data/ReadRows.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "registry/RegistryBoxes.h"
#include "shell/Screens.h"
#include "stock/UnitFicQui.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {
const QString NotFound = QStringLiteral("        Produto Nao Localizado          ");
}

QString StockCardCode(const QString &typed)
{
    bool whole = false;
    const int number = Format::parseInt(typed, &whole);
    return whole ? Format::formatFloat(QStringLiteral("000000"), number) : typed.trimmed();
}

bool FindStockProduct(const QSqlDatabase &db, const QString &code, bool *found, QString *name, QString *error)
{
    *found = false;
    name->clear();
    QSqlQuery q(db);
    return ReadRows::run(q, QStringLiteral("SELECT FIRST 1 NOME FROM PRODUTOS WHERE CODIGO = ? ORDER BY CODIGO, ID"), {code},
                         [&](const QSqlQuery &r) {
                             *found = true;
                             *name = r.value(0).toString();
                             return false;
                         },
                         error);
}

std::unique_ptr<MemDataset> NewStockCardTable()
{
    auto t = std::make_unique<MemDataset>(QStringLiteral("TabFicha"));
    t->addField(QStringLiteral("Codigo"), QMetaType::QString, 14);
    t->addField(QStringLiteral("Data"), QMetaType::QDate);
    t->addField(QStringLiteral("Historico"), QMetaType::QString, 30);
    t->addField(QStringLiteral("entrada"), QMetaType::Double);
    t->addField(QStringLiteral("saida"), QMetaType::Double);
    t->addField(QStringLiteral("NFiscal"), QMetaType::QString, 11);
    t->createDataset();
    return t;
}

bool LoadStockCard(const QSqlDatabase &db, const QString &code, const QDate &first, const QDate &last, MemDataset &tabFicha,
                   StockCardHead *head, QString *error)
{
    *head = StockCardHead();
    tabFicha.createDataset();
    ReadScope moment(db);
    if (!FindStockProduct(db, code, &head->found, &head->nome, error))
        return false;
    if (!head->found)
        return true;
    QSqlQuery opening(db);
    if (!ReadRows::run(opening,
                       QStringLiteral("SELECT SUM(COALESCE(ENTRADA, 0) - COALESCE(SAIDA, 0)) FROM ESTFIC "
                                      "WHERE CODIGO = ? AND (DATA < ? OR DATA IS NULL)"),
                       {code, first}, [&](const QSqlQuery &r) {
                           head->opening = r.value(0).toDouble();
                           return false;
                       },
                       error))
        return false;
    QSqlQuery rows(db);
    QString failed;
    const bool read = ReadRows::run(
        rows,
        QStringLiteral("SELECT DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL FROM ESTFIC WHERE CODIGO = ? AND DATA BETWEEN ? AND ? "
                       "ORDER BY CODIGO, DATA, ID"),
        {code, first, last}, [&](const QSqlQuery &r) {
            if (!tabFicha.insert()) {
                failed = tabFicha.lastError();
                return false;
            }
            tabFicha.setValue(QStringLiteral("Codigo"), code);
            tabFicha.setValue(QStringLiteral("Data"), r.value(0));
            tabFicha.setValue(QStringLiteral("Historico"), r.value(1));
            tabFicha.setValue(QStringLiteral("entrada"), r.value(2).toDouble());
            tabFicha.setValue(QStringLiteral("saida"), r.value(3).toDouble());
            tabFicha.setValue(QStringLiteral("NFiscal"), QString::number(r.value(4).toLongLong()));
            if (!tabFicha.post()) {
                failed = tabFicha.lastError();
                tabFicha.cancel();
                return false;
            }
            return true;
        },
        error);
    if (read && failed.isEmpty()) {
        tabFicha.first();
        return true;
    }
    if (error && !failed.isEmpty())
        *error = failed;
    tabFicha.emptyDataset();
    return false;
}

TFormFicMov::TFormFicMov(QWidget *parent)
    : ReportDialog(QStringLiteral("Ficha de Movimento"), QStringLiteral("&Imprimir"), parent), TabFicha(NewStockCardTable())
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
    BitBtn1->setToolTip(printHint());
    BitBtn2->setText(QStringLiteral("&Sair"));
    BitBtn2->setToolTip(QStringLiteral("Retorna ao menu Principal"));
    // The picker belongs to the sale screen's room; without it there is nothing to look in.
    BtnLocalizar->setEnabled(Screens::has(QStringLiteral("TFormLcPro")));

    Input::enterChain({EditCodigo, Periodo.from, Periodo.to, BitBtn1});
    Input::onLeave(EditCodigo, [this] { codeLeft(); });
    connect(BtnLocalizar, &QPushButton::clicked, this, &TFormFicMov::LocalizarClick);
    QWidget::setTabOrder(EditCodigo, BtnLocalizar);
    QWidget::setTabOrder(BtnLocalizar, Periodo.from);
    buttonsAfterFields(EditCodigo, Periodo.to);
}

TFormFicMov::~TFormFicMov()
{
    if (TTabela *t = Tabela())
        t->TabProd->close();
}

void TFormFicMov::codeLeft()
{
    EditCodigo->setText(StockCardCode(EditCodigo->text()));
    if (EditCodigo->text().isEmpty())
        return;
    bool found = false;
    QString name;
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
    Messages::show(NotFound);
    EditCodigo->setFocus();
}

void TFormFicMov::LocalizarClick()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    Dataset *products = t->TabProd;
    products->open();
    products->first();
    products->setIndexFieldNames(QStringLiteral("NOME"));
    if (!Screens::open(QStringLiteral("TFormLcPro"), this))
        return;
    // The picker hands its choice back as the current product.
    if (products->active() && !products->eof()) {
        EditCodigo->setText(products->text(QStringLiteral("CODIGO")));
        EditNome->setText(products->text(QStringLiteral("NOME")));
    }
    Periodo.from->setFocus();
}

void TFormFicMov::BitBtn1Click()
{
    TabFicha->emptyDataset();
    QDate first, last;
    if (!readPeriod(Periodo, &first, &last, QStringLiteral("Erro em uma das datas\n")))
        return;
    const QString code = StockCardCode(EditCodigo->text());
    StockCardHead head;
    QString error = QStringLiteral("Sem conexão com o banco de dados");
    TLOGON *logon = TLOGON::instance();
    if (!logon || !LoadStockCard(logon->Logon(), code, first, last, *TabFicha, &head, &error)) {
        Messages::error(error);
        return;
    }
    if (!head.found) {
        Messages::show(NotFound);
        EditCodigo->setFocus();
        return;
    }
    TFormFicQui form(TabFicha.get(), Tabela() ? Tabela()->TabEmpresa : nullptr);
    form.SetOpeningBalance(head.opening);
    form.SetProduto(QStringLiteral("PRODUTO  : ") + head.nome);
    showReport(form);
}
