/*
 * Edits the three rental-count promotions kept in the settings row and resets the customers'
 * per-promotion counters. The constructor opens the customers and settings datasets, builds three
 * matching blocks of activation, description and count boxes, and fills them through showSettings.
 * Confirming gathers the nine boxes into RentalCountPromotion::Settings and passes them to store,
 * which writes the PSNn, PDSn and PNn columns between SetPromRow's edit and post. A reset button
 * runs resetCounter and then refreshes the customers dataset. When the dialog finishes,
 * closeDatasets cancels any pending edit and closes both datasets, and the destructor calls it
 * again.
 */
#include "settings/UnitPromocao2.h"

#include "data/Firebird.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "shell/SetPromRow.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"
#include "database/UnitTabela.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace RentalCountPromotion {

// Text that Format::parseInt does not accept as a whole number becomes 0, so "12" gives 12 and an
// unparsable box gives 0.
int countOf(const QString &typed)
{
    bool ok = false;
    const int count = Format::parseInt(typed, &ok);
    return ok ? count : 0;
}

bool store(Dataset &setProm, const std::array<Settings, 3> &promotions, QString *error)
{
    // The row must be in edit mode before any value is set; if that fails, nothing is touched and
    // SetPromRow's reason is passed on.
    if (!SetPromRow::edit(setProm, error))
        return false;
    // Array index i maps to column suffix i + 1, so promotions[0] goes to PSN1, PDS1 and PN1.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const Settings &p = promotions[size_t(i)];
        setProm.setValue(QStringLiteral("PSN") + n, p.active);
        setProm.setValue(QStringLiteral("PDS") + n, p.description);
        // PN is written as an integer through countOf, not as the typed text.
        setProm.setValue(QStringLiteral("PN") + n, countOf(p.count));
    }
    // The post's outcome is the store's outcome.
    return SetPromRow::post(setProm, error);
}

bool resetCounter(const QSqlDatabase &db, int promotion, QString *error)
{
    // Only 1 to 3 name a counter column, and the number is pasted into the SQL text, so any other
    // value is refused before a statement is built.
    if (promotion < 1 || promotion > 3) {
        if (error)
            *error = QStringLiteral("Promoção %1 não existe.").arg(promotion);
        return false;
    }
    // A rental at another counter raising a counter meanwhile makes the
    // statement conflict; the run starts it over, so no customer is skipped.
    QString failure;
    // The body can only answer true or false, so it keeps the database's reason in failure for use
    // after run returns.
    const bool ok = TransactionScope::run(db, [&] {
        QSqlQuery q(db);
        if (TransactionScope::exec(q, QStringLiteral("UPDATE CLIENTES SET PROMOCAO%1 = 0").arg(promotion)))
            return true;
        failure = Firebird::errorText(q.lastError());
        return false;
    }, error);
    // When run leaves error empty, the reason the body recorded is copied in, so the caller gets
    // the statement's failure text.
    if (!ok && error && error->isEmpty())
        *error = failure;
    return ok;
}

}

namespace {

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Enter walks the fields; it must not press a button the operator is not on.
    b->setAutoDefault(false);
    return b;
}

// The width is the advance of 'W' times chars, plus 12 pixels, and stays fixed whatever text is
// typed.
QLineEdit *edit(QWidget *parent, int chars, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('W')) * chars + 12);
    return e;
}

// These boxes take only their own keys, and Backspace is none of them.
void refuseBackspace(QLineEdit *e)
{
    Input::onKey(e, [](QKeyEvent *event) { return event->key() == Qt::Key_Backspace; });
}

}

TFormPromocao2::TFormPromocao2(QWidget *parent)
    : QDialog(parent)
    , customers(Tabela()->TabCliente)
    , setProm(Tabela()->TabSetProm)
{
    setObjectName(QStringLiteral("FormPromocao2"));
    setWindowTitle(QStringLiteral(".: Promoção por Filmes Locados :."));
    auto *layout = new QVBoxLayout(this);
    auto *resets = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The &n in the caption gives Alt+1 to Alt+3, and the click passes the 1-based number, so
        // button i resets PROMOCAO(i+1).
        BtnZerar[size_t(i)] = button(QStringLiteral("&%1-Zerar Contador Prom 0%1").arg(i + 1), this);
        resets->addWidget(BtnZerar[size_t(i)]);
        connect(BtnZerar[size_t(i)], &QPushButton::clicked, this, [this, i] { ZerarClick(i + 1); });
    }
    layout->addLayout(resets);
    for (int i = 0; i < 3; ++i)
        layout->addWidget(buildBlock(i));
    BtnNaoConfirma = button(QStringLiteral("&Não Confirmar/Retornar"), this);
    BtnConfirmar = button(QStringLiteral("&Confirmar"), this);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnNaoConfirma);
    bottom->addWidget(BtnConfirmar);
    layout->addLayout(bottom);

    // Enter runs through each block's three boxes in order and then to Confirmar; the reset
    // buttons and Não Confirmar are outside the chain.
    QList<QWidget *> chain;
    for (size_t i = 0; i < 3; ++i)
        chain << EditAtivar[i] << EditDescricao[i] << EditNumero[i];
    chain << BtnConfirmar;
    Input::enterChain(chain);
    connect(BtnNaoConfirma, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormPromocao2::ConfirmarClick);
    // finished is emitted for both accept and reject, so each way out closes the datasets.
    connect(this, &QDialog::finished, this, &TFormPromocao2::closeDatasets);

    // Each dataset that fails to open is reported on its own, and the dialog is still built and
    // filled.
    for (Dataset *d : {static_cast<Dataset *>(customers), setProm})
        if (!d->open())
            Messages::error(d->lastError());
    showSettings();
    EditAtivar[0]->setFocus();
}

TFormPromocao2::~TFormPromocao2() { closeDatasets(); }

QWidget *TFormPromocao2::buildBlock(int index)
{
    const size_t i = size_t(index);
    auto *group = new QGroupBox(QStringLiteral("| Promoção 0%1 |").arg(index + 1), this);
    auto *grid = new QGridLayout(group);
    // Ativar holds one character, upper-cased and limited to S or N.
    EditAtivar[i] = edit(group, 2, 1);
    Input::upperCase(EditAtivar[i]);
    Input::allowOnly(EditAtivar[i], QStringLiteral("SN"));
    refuseBackspace(EditAtivar[i]);
    // The description accepts 30 characters but is drawn 24 wide.
    EditDescricao[i] = edit(group, 24, 30);
    // The first promotion's description is the standard one.
    EditDescricao[i]->setReadOnly(index == 0);
    // The count takes up to nine digits, right-aligned.
    EditNumero[i] = edit(group, 6, 9);
    Input::digitsOnly(EditNumero[i]);
    EditNumero[i]->setAlignment(Qt::AlignRight);
    refuseBackspace(EditNumero[i]);
    const QString description = index == 0 ? QStringLiteral("Descricao da Promoção (padrão não altera)")
                                           : QStringLiteral("Descricao da Promoção");
    grid->addWidget(new QLabel(QStringLiteral("Ativar"), group), 0, 0);
    grid->addWidget(new QLabel(description, group), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Num. Locacao"), group), 0, 2);
    grid->addWidget(EditAtivar[i], 1, 0);
    grid->addWidget(EditDescricao[i], 1, 1);
    grid->addWidget(EditNumero[i], 1, 2);
    grid->setColumnStretch(3, 1);
    return group;
}

void TFormPromocao2::showSettings()
{
    // Only the first settings row is read; box i shows the column with suffix i + 1.
    setProm->first();
    for (size_t i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        EditAtivar[i]->setText(setProm->displayText(QStringLiteral("PSN") + n));
        EditDescricao[i]->setText(setProm->displayText(QStringLiteral("PDS") + n));
        EditNumero[i]->setText(setProm->displayText(QStringLiteral("PN") + n)); // empty while not set
    }
}

void TFormPromocao2::ZerarClick(int promotion)
{
    QString error;
    // The customers dataset's connection is fetched with open set to false, so this call does not
    // try to open it.
    if (!RentalCountPromotion::resetCounter(QSqlDatabase::database(customers->connectionName(), false), promotion, &error)) {
        Messages::error(error);
        return;
    }
    // The shared customer rows were read before the reset.
    if (customers->active())
        customers->refresh();
    Messages::show(QStringLiteral("   Promoção zerada / reiniciada..  "));
}

void TFormPromocao2::ConfirmarClick()
{
    std::array<RentalCountPromotion::Settings, 3> settings;
    for (size_t i = 0; i < 3; ++i) {
        bool whole = false;
        // A count box that is not a whole number, empty included, is rewritten to 0 on screen
        // before saving, so the operator sees what gets stored.
        Format::parseInt(EditNumero[i]->text(), &whole);
        if (!whole)
            EditNumero[i]->setText(QStringLiteral("0"));
        settings[i] = {EditAtivar[i]->text(), EditDescricao[i]->text(), EditNumero[i]->text()};
    }
    QString error;
    // On a refusal the dialog stays open with the typed values in place.
    if (!RentalCountPromotion::store(*setProm, settings, &error)) {
        Messages::error(error);
        return;
    }
    accept();
}

// Runs from finished and again from the destructor. A dataset still editing or inserting is
// cancelled first, so unsaved changes are dropped, never posted.
void TFormPromocao2::closeDatasets()
{
    for (Dataset *d : {static_cast<Dataset *>(customers), setProm}) {
        if (d->state() == Dataset::State::Edit || d->state() == Dataset::State::Insert)
            d->cancel();
        d->close();
    }
}
