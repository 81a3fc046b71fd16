/*
 * Runs the payable-title screen, where the boxes hold one title at a time and a PayablesDesk,
 * created from the logon's database before any widget exists, holds the loaded title and whether a
 * new title is being registered or settled. entry() copies the boxes into a TitleEntry for the
 * desk, and showEntry() copies a desk entry back into the boxes. Leaving "Duplicata" loads a title
 * or starts registering one, and leaving the code box fills the supplier name while registering.
 * The buttons pass the boxes to the desk's confirm, remove and clearSettlement and show each
 * Outcome through tell(). When the dialog finishes, the key handler is dropped and the tables it
 * used are closed.
 */
#include "payables/UnitCadDupX.h"

#include "data/Dataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "login/UnitAcessos.h"
#include "payables/UnitBusDupX.h"
#include "payables/UnitSelecX.h"
#include "shell/UnitPrincipal.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Auto-default is turned off so that a focused button does not also become the dialog's default
// for Enter, which belongs to the enter chain.
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// Width follows the character limit. For example, textBox(15, w) accepts at most 15 characters and
// is sized for 15. Text is upper-cased unless upper is false, as it is for EditTipo.
QLineEdit *textBox(int characters, QWidget *parent, bool upper = true)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(characters);
    if (upper)
        Input::upperCase(e);
    e->setFixedWidth(Input::widthForCharacters(e, characters));
    return e;
}

// Sized for 9 characters of the date mask.
MaskEdit *dateBox(QWidget *parent)
{
    auto *d = new MaskEdit(Input::DateMask, parent);
    d->setFixedWidth(Input::widthForCharacters(d, 9));
    // A space empties the date, for a title without one.
    Input::onKey(d, [d](QKeyEvent *e) {
        // Space with any modifier, or any other key, returns false and reaches the box as typing.
        if (e->key() != Qt::Key_Space || e->modifiers() != Qt::NoModifier)
            return false;
        d->setText(QString());
        return true;
    });
    return d;
}

}

// Any Ctrl, Alt or Shift combination is left alone. F2 and F3 go to the program-wide handler
// whatever window is active. F6 to F9 each pick the button they press.
bool PayablesFunctionKeys(TFormCadDupX &screen, QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        return false;
    QPushButton *target = nullptr;
    switch (event.key()) {
    case Qt::Key_F2:
    case Qt::Key_F3:
        return MainFunctionKeys(event);
    case Qt::Key_F6: target = screen.BtnBaixar; break;
    case Qt::Key_F7: target = screen.BtnConfirmar; break;
    case Qt::Key_F8: target = screen.BtnRetornar; break;
    case Qt::Key_F9: target = screen.BtnBusca; break;
    default: return false;
    }
    // A finder, a question or the supervisor confirmation in front: the
    // key is theirs, not the screen's behind them.
    if (QApplication::activeWindow() == &screen && !event.isAutoRepeat() && target->isEnabled())
        target->click();
    // Returns false in every case, so the key still reaches the focused control.
    return false;
}

TFormCadDupX::TFormCadDupX(QWidget *parent)
    : QDialog(parent)
    , m_desk(std::make_unique<PayablesDesk>(TLOGON::instance()->Logon()))
{
    setObjectName(QStringLiteral("FormCadDupX"));
    setWindowTitle(QStringLiteral("Arquivo de Duplicatas"));
    // The boxes and buttons exist only after buildFields and buildButtons, so every chain and
    // connection below must follow these two lines.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildFields());
    layout->addWidget(buildButtons());

    Input::enterChain({EditDuplicata, EditCodigo, EditFornecedor, MaskEmissao, MaskVencimento, MaskBaixa, EditTipo, EditBanco,
                       EditValor, EditJuros, EditObs, BtnConfirmar});
    Input::enterMovesTo(ComboTipos, EditTipo);
    // Entering the number box empties the observation.
    Input::onEnter(EditDuplicata, [this] { EditObs->clear(); });
    Input::onLeave(EditDuplicata, [this] { leaveNumber(); });
    Input::onLeave(EditCodigo, [this] { leaveSupplier(); });
    Input::onLeave(ComboTipos, [this] { leaveKinds(); });

    connect(BtnBusca, &QPushButton::clicked, this, &TFormCadDupX::BuscaClick);
    connect(BtnFornecedor, &QToolButton::clicked, this, &TFormCadDupX::FornecedorClick);
    connect(BtnBaixar, &QPushButton::clicked, this, &TFormCadDupX::BaixarClick);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormCadDupX::ConfirmarClick);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFormCadDupX::ExcluirClick);
    connect(BtnLimpar, &QPushButton::clicked, this, &TFormCadDupX::LimparClick);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::reject);
    // finished fires however the dialog ends, so the tables close and the F-keys stop before the
    // destructor's second call to closeDatasets.
    connect(this, &QDialog::finished, this, &TFormCadDupX::closeDatasets);

    // Opening: the suppliers for the finder, the kinds for the list, every box empty.
    if (TTabela *t = Tabela()) {
        // A failure is only reported; the screen still opens, but the supplier finder then has no
        // open table.
        if (!t->TabForne->open())
            Messages::error(t->TabForne->lastError());
    }
    QStringList kinds;
    QString error;
    // If the kinds cannot be read, the error is shown and the list gets whatever kinds holds.
    if (!settlementKinds(TLOGON::instance()->Logon(), &kinds, &error))
        Messages::error(error);
    ComboTipos->addItems(kinds);
    // Index -1 leaves "Banco de Tipos" showing, which leaveKinds checks for.
    ComboTipos->setCurrentIndex(-1);
    showEntry(TitleEntry());
    // The handler runs for keys in any window of the program. That is why PayablesFunctionKeys
    // tests for the active window before pressing a button. It stays installed while m_keys holds
    // the registration.
    m_keys = KeyHandlers::install(this, [this](QKeyEvent &event) { return PayablesFunctionKeys(*this, event); },
                                  KeyHandlers::Scope::Anywhere);
    EditDuplicata->setFocus();
}

TFormCadDupX::~TFormCadDupX() { closeDatasets(); }

QWidget *TFormCadDupX::buildFields()
{
    auto *w = new QWidget(this);
    auto *g = new QGridLayout(w);
    const auto label = [w](const QString &text) { return new QLabel(text, w); };

    // Each limit here is also the box's width in characters: 15 for the number, 9 for the code, 30
    // for the name, 3 for the kind, 14 for each amount and 40 for the observation.
    EditDuplicata = textBox(15, w);
    EditDuplicata->setObjectName(QStringLiteral("EditDuplicata"));
    BtnBusca = button(QStringLiteral("F9/"), w);
    BtnBusca->setToolTip(QStringLiteral("Localiza Duplicatas"));
    EditCodigo = textBox(9, w);
    EditCodigo->setObjectName(QStringLiteral("EditCodigo"));
    BtnFornecedor = supplierFinderButton(w);
    EditFornecedor = textBox(30, w);
    EditFornecedor->setObjectName(QStringLiteral("EditFornecedor"));
    MaskEmissao = dateBox(w);
    MaskVencimento = dateBox(w);
    MaskBaixa = dateBox(w);
    // Not upper-cased; the kind is usually filled from the list by leaveKinds.
    EditTipo = textBox(3, w, false);
    EditTipo->setObjectName(QStringLiteral("EditTipo"));
    EditBanco = textBox(10, w);
    EditBanco->setObjectName(QStringLiteral("EditBanco"));
    ComboTipos = new QComboBox(w);
    ComboTipos->setObjectName(QStringLiteral("ComboTipos"));
    ComboTipos->setPlaceholderText(QStringLiteral("Banco de Tipos"));
    ComboTipos->setMinimumContentsLength(24);
    EditValor = textBox(14, w);
    EditJuros = textBox(14, w);
    for (QLineEdit *amount : {EditValor, EditJuros})
        Input::decimalComma(amount);
    EditValor->setObjectName(QStringLiteral("EditValor"));
    EditJuros->setObjectName(QStringLiteral("EditJuros"));
    EditObs = textBox(40, w);
    EditObs->setObjectName(QStringLiteral("EditObs"));

    // Puts a box and its finder button side by side on one grid row, pushed to the left.
    const auto pair = [w](QWidget *a, QWidget *b) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(a);
        row->addWidget(b);
        row->addStretch();
        return row;
    };
    g->addWidget(label(QStringLiteral("Duplicata")), 0, 0);
    g->addLayout(pair(EditDuplicata, BtnBusca), 0, 1);
    g->addWidget(label(QStringLiteral("Codigo")), 1, 0);
    g->addLayout(pair(EditCodigo, BtnFornecedor), 1, 1);
    g->addWidget(label(QStringLiteral("Fornecedor")), 2, 0);
    g->addWidget(EditFornecedor, 2, 1, Qt::AlignLeft);
    auto *dates = new QHBoxLayout;
    dates->addWidget(MaskEmissao);
    dates->addWidget(label(QStringLiteral("Vencimento")));
    dates->addWidget(MaskVencimento);
    dates->addWidget(label(QStringLiteral("Baixa")));
    dates->addWidget(MaskBaixa);
    dates->addStretch();
    g->addWidget(label(QStringLiteral("Emissao")), 3, 0);
    g->addLayout(dates, 3, 1);
    auto *kind = new QHBoxLayout;
    kind->addWidget(EditTipo);
    kind->addWidget(EditBanco);
    kind->addWidget(ComboTipos);
    kind->addStretch();
    g->addWidget(label(QStringLiteral("Tipo")), 4, 0);
    g->addLayout(kind, 4, 1);
    auto *amounts = new QHBoxLayout;
    amounts->addWidget(EditValor);
    amounts->addWidget(label(QStringLiteral("Juros")));
    amounts->addWidget(EditJuros);
    amounts->addStretch();
    g->addWidget(label(QStringLiteral("Valor")), 5, 0);
    g->addLayout(amounts, 5, 1);
    g->addWidget(label(QStringLiteral("Observações/outras informações")), 6, 0, 1, 2);
    g->addWidget(EditObs, 7, 0, 1, 2, Qt::AlignLeft);
    return w;
}

QWidget *TFormCadDupX::buildButtons()
{
    auto *w = new QWidget(this);
    auto *row = new QHBoxLayout(w);
    BtnExcluir = button(QStringLiteral("&Excluir"), w);
    BtnBaixar = button(QStringLiteral("F6/&Baixar"), w);
    BtnConfirmar = button(QStringLiteral("F7/Con&firmar"), w);
    BtnRetornar = button(QStringLiteral("F8/&Retornar"), w);
    BtnLimpar = button(QStringLiteral("Limpar Baixa"), w);
    BtnLimpar->setToolTip(QStringLiteral("Extornar baixa"));
    for (QPushButton *b : {BtnExcluir, BtnBaixar, BtnConfirmar, BtnRetornar})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(BtnLimpar);
    return w;
}

TitleEntry TFormCadDupX::entry() const
{
    // The text is copied exactly as shown, with no trimming; dates come as the mask text, blank
    // for an emptied date.
    TitleEntry e;
    e.number = EditDuplicata->text();
    e.supplier = EditCodigo->text();
    e.supplierName = EditFornecedor->text();
    e.issue = MaskEmissao->text();
    e.due = MaskVencimento->text();
    e.settlement = MaskBaixa->text();
    e.kind = EditTipo->text();
    e.bank = EditBanco->text();
    e.value = EditValor->text();
    e.interest = EditJuros->text();
    e.notes = EditObs->text();
    return e;
}

void TFormCadDupX::showEntry(const TitleEntry &e)
{
    EditDuplicata->setText(e.number);
    EditCodigo->setText(e.supplier);
    EditFornecedor->setText(e.supplierName);
    MaskEmissao->setText(e.issue);
    MaskVencimento->setText(e.due);
    MaskBaixa->setText(e.settlement);
    EditTipo->setText(e.kind);
    EditBanco->setText(e.bank);
    EditValor->setText(e.value);
    EditJuros->setText(e.interest);
    EditObs->setText(e.notes);
    // A title loaded as the focus moves on: the box reached shows its value selected, so typing replaces it.
    if (auto *focused = qobject_cast<QLineEdit *>(focusWidget()); focused && focused->hasFocus())
        focused->selectAll();
}

void TFormCadDupX::clearForNext()
{
    // The observation is kept across titles, so one note can go with several entries.
    const QString notes = EditObs->text();
    showEntry(TitleEntry());
    EditObs->setText(notes);
    EditDuplicata->setFocus();
}

QWidget *TFormCadDupX::box(TitleBox which) const
{
    switch (which) {
    case TitleBox::Number: return EditDuplicata;
    case TitleBox::Supplier: return EditCodigo;
    case TitleBox::SupplierName: return EditFornecedor;
    case TitleBox::Issue: return MaskEmissao;
    case TitleBox::Due: return MaskVencimento;
    case TitleBox::Settlement: return MaskBaixa;
    case TitleBox::Kind: return EditTipo;
    case TitleBox::Bank: return EditBanco;
    case TitleBox::Value: return EditValor;
    case TitleBox::Interest: return EditJuros;
    case TitleBox::Notes: return EditObs;
    case TitleBox::Return: return BtnRetornar;
    }
    // Reached only for a value outside the listed cases.
    return EditDuplicata;
}

void TFormCadDupX::tell(const PayablesDesk::Outcome &outcome)
{
    if (!outcome.message.isEmpty())
        Messages::show(outcome.message, QString(), Messages::Icon::Warning);
    // The focus moves even when there is no message, so the box named by the desk is the one to
    // correct.
    box(outcome.focus)->setFocus();
}

void TFormCadDupX::leaveNumber()
{
    // A new title being typed: its number was looked up when registering began.
    if (m_desk->registering())
        return;
    // A blank number still calls load with an empty string, and the focus jumps to "F8/&Retornar".
    if (EditDuplicata->text().trimmed().isEmpty()) {
        m_desk->load(QString());
        BtnRetornar->setFocus();
        return;
    }
    const PayablesDesk::Lookup lookup = m_desk->load(EditDuplicata->text());
    // Loaded fills the boxes. Empty leaves them as they are. Failed reports the error and keeps
    // the focus on the number. Only NotFound goes on to the question below.
    switch (lookup.found) {
    case PayablesDesk::Found::Loaded:
        showEntry(PayablesDesk::entryOf(*m_desk->loaded()));
        return;
    case PayablesDesk::Found::NotFound:
        break;
    case PayablesDesk::Found::Empty:
        return;
    case PayablesDesk::Found::Failed:
        Messages::error(lookup.message);
        EditDuplicata->setFocus();
        return;
    }
    // Answering no empties the number and keeps the focus there for another try.
    if (!Messages::askYesNo(PayablesDesk::notFoundQuestion(), QStringLiteral("Aviso"), false)) {
        EditDuplicata->clear();
        EditDuplicata->setFocus();
        return;
    }
    m_desk->startRegistering();
    // The kind, the bank and the observation keep what they hold.
    for (QLineEdit *e : {EditCodigo, EditFornecedor, EditValor, EditJuros})
        e->clear();
    for (MaskEdit *d : {MaskEmissao, MaskVencimento, MaskBaixa})
        d->setText(QString());
    EditCodigo->setFocus();
}

void TFormCadDupX::leaveSupplier()
{
    // Outside registering, the name box shows the loaded title's own name and is not looked up.
    if (!m_desk->registering())
        return;
    QString error;
    // A name fills the box. Otherwise a non-empty error means the lookup failed, and an empty one
    // means the code is unknown. In both of those cases the focus returns to the code box.
    const std::optional<QString> name = m_desk->supplierName(EditCodigo->text(), &error);
    if (name) {
        EditFornecedor->setText(*name);
        if (EditFornecedor->hasFocus())
            EditFornecedor->selectAll();
        return;
    }
    if (!error.isEmpty())
        Messages::error(error);
    else
        Messages::show(PayablesDesk::supplierNotFound(), QString(), Messages::Icon::Warning);
    EditCodigo->setFocus();
}

void TFormCadDupX::leaveKinds()
{
    // Before a kind is chosen the list shows its caption, whose letters are no code.
    const QString text = ComboTipos->currentIndex() < 0 ? ComboTipos->placeholderText() : ComboTipos->currentText();
    // Only the first 3 characters are kept, matching EditTipo's limit. With nothing chosen, this
    // puts "Ban" into EditTipo.
    EditTipo->setText(text.left(3));
    EditTipo->setFocus();
}

void TFormCadDupX::BuscaClick()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    {
        TFormBusDupX finder(*t->TabPagArq, this);
        finder.exec();
    }
    // Nothing current after the finder (no titles at all) loads nothing.
    const QString number = t->TabPagArq->active() ? t->TabPagArq->text(QStringLiteral("DUPLICATA")) : QString();
    if (number.trimmed().isEmpty())
        return;
    // A number that no longer loads is dropped without any message, and the boxes stay as they
    // were.
    if (m_desk->load(number).found == PayablesDesk::Found::Loaded)
        showEntry(PayablesDesk::entryOf(*m_desk->loaded()));
}

void TFormCadDupX::FornecedorClick()
{
    if (const std::optional<PickedSupplier> supplier = pickSupplier(this)) {
        // The code is written as a plain decimal number. The focus goes back to the code box in
        // either case, so leaving it looks the name up again while registering.
        EditCodigo->setText(QString::number(supplier->code));
        EditFornecedor->setText(supplier->name);
    }
    EditCodigo->setFocus();
}

void TFormCadDupX::BaixarClick()
{
    // Only puts the desk into settling. Nothing is written until "F7/Con&firmar", so the date is
    // typed into "Baixa" first.
    m_desk->startSettling();
    MaskBaixa->setFocus();
}

void TFormCadDupX::ConfirmarClick()
{
    const PayablesDesk::Outcome outcome = m_desk->confirm(entry());
    // On a failed write the boxes keep what was typed, and the focus goes to the box the desk
    // names.
    if (!outcome.written()) {
        tell(outcome);
        return;
    }
    clearForNext();
}

void TFormCadDupX::ExcluirClick()
{
    // With no title loaded the supervisor is asked all the same, nothing is
    // deleted and the boxes are emptied for the next title.
    if (!confirmSupervisor(this)) {
        Messages::show(PayablesDesk::notAuthorized(), QString(), Messages::Icon::Warning);
    } else if (Messages::askYesNo(PayablesDesk::deleteQuestion(), QStringLiteral("Excluir"), false)) {
        const PayablesDesk::Outcome outcome = m_desk->remove();
        if (!outcome.written() && !outcome.message.isEmpty())
            Messages::error(outcome.message);
    }
    // Every path ends here: the desk is given an empty number and the boxes are emptied, whether
    // the title was deleted, kept or refused.
    m_desk->load(QString());
    clearForNext();
}

void TFormCadDupX::LimparClick()
{
    const std::optional<PayableTitle> &title = m_desk->loaded();
    // A loaded title with no settlement date is refused with its trimmed number. A loaded settled
    // title needs a yes. With no title loaded, clearSettlement is called without asking, and its
    // Outcome says what happened.
    if (title && !title->settled.isValid()) {
        Messages::show(QStringLiteral("** A duplicata %1 não está baixada.").arg(title->number.trimmed()), QString(),
                       Messages::Icon::Warning);
        return;
    }
    if (title && !Messages::askYesNo(PayablesDesk::clearQuestion(), QStringLiteral("Limpar Baixa"), false))
        return;
    const PayablesDesk::Outcome outcome = m_desk->clearSettlement();
    if (!outcome.written()) {
        tell(outcome);
        return;
    }
    // Shows the desk's loaded title again after the write.
    if (m_desk->loaded())
        showEntry(PayablesDesk::entryOf(*m_desk->loaded()));
    MaskBaixa->setFocus();
}

void TFormCadDupX::closeDatasets()
{
    // Dropping the registration removes the F-key handler before the tables close.
    m_keys.reset();
    TTabela *t = Tabela();
    if (!t)
        return;
    // The filter is taken off TabPagArq before it is closed.
    t->TabPagArq->setFiltered(false);
    for (Dataset *d : std::initializer_list<Dataset *>{t->TabPagArq, t->TabForne, t->TabPagFic, t->TabTipBaixa})
        d->close();
}
