/*
 * Runs the customer registry dialog on the shared TabCliente dataset. The constructor opens the
 * table in code order, builds the two tabs and the button bar, then attaches a RegistryCodeBox
 * whose lookedUp signal drives what is shown. Moves, searches, printouts and closing first try to
 * post the current row through RegistryBoxes::post and stop if it fails. showCustomer() refreshes
 * the balance, the copies held and the photo from the code box's text. leave() runs only once,
 * guarded by m_left, whether it comes from finished or from the destructor. It records
 * SelectedCustomerCode and closes TabCliente.
 */
#include "catalog/UnitCliente.h"

#include "documents/RentalContracts.h"

#include "account/AccountFigures.h"
#include "widgets/BoundWidgets.h"
#include "catalog/CustomerRegistry.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "search/NameSearch.h"
#include "registry/RegistryBoxes.h"
#include "shell/SharedState.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"
#include "tools/UnitAjuFoto.h"
#include "shell/UnitBiblioteca.h"
#include "search/UnitBusca.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// This is the key field: the index order, locate() and asInt() all use it.
const QString Codigo = QStringLiteral("CODIGO");

using Letters = RegistryBoxes::Letters;

// The boxes Enter walks through, in its order.
const QList<RegistryBoxes::Box> &dataBoxes()
{
    // The positions in this list matter. makeRegistryTab takes DataBoxes at 0, 1 and 6 as the
    // name, address and CPF boxes, so moving an entry rebinds those members. RG keeps its letters
    // as typed and Email is lower-cased, while the rest use the Box default.
    static const QList<RegistryBoxes::Box> boxes = {
        {"Cliente", "NOME"},
        {"Endereço", "ENDERECO"},
        {"Bairro", "BAIRRO"},
        {"Cidade", "CIDADE"},
        {"Estado", "ESTADO"},
        {"CEP", "CEP"},
        {"CPF", "CNPJ"},
        {"RG", "RG", Letters::AsTyped},
        {"Fax", "FAX"},
        {"Celular", "CELULAR"},
        {"Fone", "FONE"},
        {"Aniversario", "NASC"},
        {"Email", "EMAIL", Letters::Lower},
        {"Pai", "PAI"},
        {"Mae", "MAE"},
        {"Bloqueia esse Cliente (S/N)", "BLOQUEIO"},
    };
    return boxes;
}

QPushButton *button(const QString &caption, QWidget *parent, const QString &hint = QString())
{
    auto *b = new QPushButton(caption, parent);
    // With auto-default off, no button becomes the default that Enter would press. Enter is left
    // to the Input chains set up in the constructor.
    b->setAutoDefault(false);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QString pictureFilter()
{
    QStringList patterns;
    // The filter lists the formats the installed image readers can open. For example, {png, bmp}
    // gives "Imagens (*.png *.bmp *.jpg *.jpeg)", because JPEG is added whenever its reader is
    // missing.
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    if (!patterns.contains(QStringLiteral("*.jpg")))
        patterns << QStringLiteral("*.jpg") << QStringLiteral("*.jpeg");
    return QStringLiteral("Imagens (%1)").arg(patterns.join(QLatin1Char(' ')));
}

}

TFormCliente::TFormCliente(QWidget *parent)
    : QDialog(parent)
    , rows(Tabela()->TabCliente)
{
    setWindowTitle(QStringLiteral(".:  Cadastro de Cliente  :."));
    // Tests or callers can replace this chooser. CapturaClick only relies on it returning a file
    // name, or an empty name for none.
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Abrir imagem"), QString(), pictureFilter());
    };
    rows->setFiltered(false);
    rows->setIndexFieldNames(Codigo);
    // One customer shows at a time, so "last" reads a handful of rows, not a grid's worth.
    rows->setLastRows(8);
    // If the open fails, the error is shown but the dialog is still built, with an empty, closed
    // table behind it.
    if (rows->open())
        rows->first();
    else
        Messages::error(rows->lastError());

    Abas = new QTabWidget(this);
    Abas->addTab(makeRegistryTab(), QStringLiteral("| Cadastro de Cliente |"));
    Abas->addTab(makeDependantsTab(), QStringLiteral("| Dependentes |"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Abas);
    layout->addWidget(makeButtons());

    RegistryCodeBox::Rules rules;
    rules.question = QStringLiteral("Cliente Nao Cadastrado");
    rules.title = QStringLiteral("Cadastra?");
    // This needs EditCodigo and EditNome, so it can only come after makeRegistryTab() has created
    // them.
    Code = new RegistryCodeBox(EditCodigo, rows, Codigo, rules);
    Code->setNextBox(EditNome);
    connect(Code, &RegistryCodeBox::lookedUp, this, &TFormCliente::lookedUp);
    // The CPF check runs when the box loses focus, not on every key typed.
    Input::onLeave(EditCnpj, [this] { checkDocument(); });

    // Enter in the code box goes to "Procura", which leaves the box and so looks the code up.
    Input::enterMovesTo(EditCodigo, BtnProcura);
    QList<QWidget *> chain(DataBoxes.cbegin(), DataBoxes.cend());
    // Enter moves from "Cliente" down through "Bloqueia" and finishes on "Confirma / Alterar".
    chain << BtnConfirma;
    Input::enterChain(chain);
    QList<QWidget *> dependants(Dependentes.cbegin(), Dependentes.cend());
    // The dependant boxes form their own chain, apart from the data boxes on the first tab.
    Input::enterChain(dependants);
    // Every way of closing the dialog emits finished, so the table is put back here. The
    // destructor covers a dialog destroyed without finishing.
    connect(this, &QDialog::finished, this, &TFormCliente::leave);

    // Shows the balance, copies and photo for the first customer, once every label exists.
    showCustomer();
    EditCodigo->setFocus();
}

TFormCliente::~TFormCliente()
{
    // m_left stops the table being closed twice when finished has already run leave().
    if (!m_left)
        leave();
}

QWidget *TFormCliente::makeCodeRow(QWidget *parent)
{
    // makeCodeRow fills in EditCodigo and BtnProcura, which the constructor later wires to the
    // code box and its Enter handling.
    const RegistryBoxes::CodeRow made = RegistryBoxes::codeRow(parent);
    EditCodigo = made.code;
    EditCodigo->setToolTip(QStringLiteral("Digite o Codigo  e tecle ENTER, para cadastrar cliente tecle en NOVO"));
    BtnProcura = made.procura;
    return made.row;
}

QWidget *TFormCliente::makePhoto(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    Foto = new QLabel(box);
    Foto->setObjectName(QStringLiteral("Foto"));
    // 120 x 160 is the frame that BotaoFotoClick scales larger photos down into.
    Foto->setFixedSize(120, 160);
    Foto->setAlignment(Qt::AlignCenter);
    Foto->setFrameShape(QFrame::Box);
    auto *side = new QVBoxLayout;
    BtnCaptura = button(QStringLiteral("Captura\nImagem"), box);
    BtnAjudaFoto = button(QStringLiteral("?"), box, QStringLiteral("Auxiliar com a fotografia"));
    // Setting the width from the height of the size hint makes the "?" button square.
    BtnAjudaFoto->setFixedWidth(BtnAjudaFoto->sizeHint().height());
    side->addWidget(BtnCaptura);
    side->addWidget(BtnAjudaFoto);
    side->addStretch();
    line->addWidget(Foto);
    line->addLayout(side);
    line->addStretch();
    connect(BtnCaptura, &QPushButton::clicked, this, &TFormCliente::CapturaClick);
    connect(BtnAjudaFoto, &QPushButton::clicked, this, [this] {
        // The help dialog lives only for its modal run and is destroyed when exec() returns.
        TFormAjuFoto help(this);
        help.exec();
    });
    return box;
}

QWidget *TFormCliente::makeRegistryTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Codigo"), makeCodeRow(tab));
    DataBoxes = RegistryBoxes::add(form, rows, dataBoxes());
    EditNome = DataBoxes.at(0);
    EditEndereco = DataBoxes.at(1);
    EditCnpj = DataBoxes.at(6);

    auto *right = new QVBoxLayout;
    right->addWidget(makePhoto(tab));
    auto *figures = new QFormLayout;
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A fixed-pitch font keeps the columns in the balance and copies text lined up. Plain text
    // stops that text from being read as markup.
    for (QLabel **label : {&LabelSaldo, &LabelFilmes}) {
        *label = new QLabel(tab);
        (*label)->setFont(fixed);
        (*label)->setTextFormat(Qt::PlainText);
    }
    LabelSaldo->setObjectName(QStringLiteral("LabelSaldo"));
    LabelFilmes->setObjectName(QStringLiteral("LabelFilmes"));
    figures->addRow(QStringLiteral("Conta Corrente"), LabelSaldo);
    figures->addRow(QStringLiteral("Filmes em seu poder"), LabelFilmes);
    right->addLayout(figures);

    right->addWidget(new QLabel(QStringLiteral("Motivo"), tab));
    MemoMotivo = new QPlainTextEdit(tab);
    MemoMotivo->setObjectName(QStringLiteral("MemoOBS"));
    MemoMotivo->setTabChangesFocus(true);
    // The memo is four text lines high, plus 12 pixels for its frame and margins.
    MemoMotivo->setFixedHeight(MemoMotivo->fontMetrics().lineSpacing() * 4 + 12);
    // The memo is bound to OBS, and the database's refusal of an edit is reported to the operator.
    auto *reason = new BoundMemo(MemoMotivo, rows, QStringLiteral("OBS"));
    connect(reason, &BoundField::editRefused, this, [](const QString &error) {
        Messages::error(QStringLiteral("** O registro não pode ser alterado\n") + error);
    });
    right->addWidget(MemoMotivo);
    auto *more = new QFormLayout;
    EditLimite = RegistryBoxes::add(more, rows, {RegistryBoxes::moneyBox("Limite crédito", "CAPITAL")}).first();
    // This only shows OPERADOR. ConfirmaClick is where the value gets written.
    EditOperador = RegistryBoxes::addDisplay(more, rows, {"Alterado por", "OPERADOR"});
    right->addLayout(more);

    auto *contracts = new QHBoxLayout;
    BtnContrato40 = button(QStringLiteral("Imp.Contrato\n Cliente 40 Col"), tab);
    BtnContratoA4 = button(QStringLiteral("Imp.Contrato\n Cliente Papel A4"), tab);
    contracts->addWidget(BtnContrato40);
    contracts->addWidget(BtnContratoA4);
    contracts->addStretch();
    connect(BtnContrato40, &QPushButton::clicked, this, &TFormCliente::Contrato40Click);
    connect(BtnContratoA4, &QPushButton::clicked, this, &TFormCliente::ContratoA4Click);
    right->addLayout(contracts);
    right->addStretch();

    auto *layout = new QHBoxLayout(tab);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(right);
    return tab;
}

QWidget *TFormCliente::makeDependantsTab()
{
    auto *tab = new QWidget(this);
    auto *form = new QFormLayout;
    const char *labels[] = {"Dep 01", "Dep 02", "Dep 03", "Dep 04", "Dep 05"};
    const char *fields[] = {"DEPEN1", "DEPEN2", "DEPEN3", "DEPEN4", "DEPEN5"};
    QList<RegistryBoxes::Box> boxes;
    // The labels and fields are paired by index, so "Dep 03" goes with DEPEN3.
    for (int i = 0; i < 5; ++i)
        boxes.append(RegistryBoxes::Box{labels[i], fields[i]});
    Dependentes = RegistryBoxes::add(form, rows, boxes);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(form);
    layout->addStretch();
    return tab;
}

QWidget *TFormCliente::makeButtons()
{
    auto *bar = new QWidget(this);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    // Each navigation button passes move() the dataset step to run: first, prior, next or last.
    const RegistryBoxes::Navigation steps = RegistryBoxes::navigation(bar, [this](RegistryBoxes::Step step) { move(step); });
    BtnPrimeiro = steps.first;
    BtnAnterior = steps.prior;
    BtnProximo = steps.next;
    BtnUltimo = steps.last;
    line->addWidget(steps.bar);
    line->addSpacing(12);
    // "Alterar" has no handler in this table because it needs the focus handling wired separately
    // below.
    const struct { QPushButton **button; const char *caption; const char *hint; void (TFormCliente::*click)(); } buttons[] = {
        {&BtnNovo, "Novo", "Click aqui para inserir novo cliente", &TFormCliente::NovoClick},
        {&BtnAlterar, "Alterar", "", nullptr},
        {&BtnExcluir, "Excluir", "Click aqui para deletar o cliente", &TFormCliente::ExcluirClick},
        {&BtnLocalizar, "Localizar", "Localiza cliente pelo Nome", &TFormCliente::LocalizarClick},
        {&BtnConfirma, "Confirma / Alterar", "Confirma ", &TFormCliente::ConfirmaClick},
        {&BtnRetornar, "Retornar", "", &TFormCliente::RetornarClick},
    };
    // The captions and hints are plain ASCII, which is why fromLatin1 is enough here.
    for (const auto &b : buttons) {
        *b.button = button(QString::fromLatin1(b.caption), bar, QString::fromLatin1(b.hint));
        line->addWidget(*b.button);
        if (b.click)
            connect(*b.button, &QPushButton::clicked, this, b.click);
    }
    connect(BtnAlterar, &QPushButton::clicked, this, [this] {
        // The registry tab is shown first, because the address box may be on a hidden page.
        Abas->setCurrentIndex(0);
        EditEndereco->setFocus();
        // Leaving the code box looked its code up, which sends a found
        // customer to the name box; the address is where "Alterar" goes.
        if (QApplication::focusWidget() == EditNome)
            EditEndereco->setFocus();
    });
    line->addStretch();
    return bar;
}

void TFormCliente::showFigures()
{
    // The figures are read for the code typed in the box, not for the row's code. A code that
    // names no customer still gets its own, probably empty, figures.
    const QSqlDatabase db = QSqlDatabase::database(rows->connectionName(), false);
    const QString code = EditCodigo->text();
    QString error;
    const std::optional<AccountBalance> balance = SaldoContaCorrente(db, code, &error);
    // The copies are only read when the balance was read. A failed first query therefore keeps its
    // message in error instead of having it overwritten.
    const std::optional<CopiesHeld> copies = balance ? FilmesEmPoder(db, code, &error) : std::nullopt;
    LabelSaldo->setText(balance ? balance->text : QString());
    LabelFilmes->setText(copies ? copies->text : QString());
    // On a failure the labels stay blank rather than showing the previous customer's figures.
    if (!balance || !copies)
        Messages::error(QStringLiteral("** Não foi possível ler a conta do cliente\n") + error);
}

void TFormCliente::BotaoFotoClick()
{
    // The photo is cleared first, so a customer without a photo never shows the previous
    // customer's.
    Foto->clear();
    const QString code = EditCodigo->text().trimmed();
    if (code.isEmpty())
        return;
    const QImage photo = CustomerPhoto::load(code);
    if (photo.isNull())
        return;
    QPixmap shown = QPixmap::fromImage(photo);
    // The photo is only ever scaled down to the 120 x 160 frame, keeping its proportions.
    if (shown.width() > Foto->width() || shown.height() > Foto->height())
        shown = shown.scaled(Foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Foto->setPixmap(shown);
}

void TFormCliente::showCustomer()
{
    // This is called after every lookup, move, search, deletion and new code, so the figures and
    // photo always follow the code box.
    showFigures();
    BotaoFotoClick();
}

void TFormCliente::lookedUp(RegistryCodeBox::Outcome outcome)
{
    if (outcome == RegistryCodeBox::Outcome::NoCode) {
        // No number at all (an empty box included) leaves the registry; a
        // number that names no customer (0, or not a whole one) is refused.
        if (IsValidNumber(EditCodigo->text()) == QStringLiteral("N")) {
            RetornarClick();
            // If RetornarClick could not post, the dialog stays open, and the current customer is
            // shown again below.
            if (m_left)
                return;
        } else {
            // Setting the box to "0" leaves a code that ConfirmaClick refuses as missing.
            EditCodigo->setText(QStringLiteral("0"));
        }
    }
    showCustomer();
}

void TFormCliente::checkDocument()
{
    const QString typed = EditCnpj->text().trimmed();
    // An empty CPF box is left alone and nothing is checked.
    if (typed.isEmpty())
        return;
    const CustomerDocument::Checked checked = CustomerDocument::check(typed);
    // A document of the wrong length is reported and focus returns to the box. Nothing is written.
    if (checked.verdict == CustomerDocument::Checked::Verdict::WrongLength) {
        Messages::show(QStringLiteral("|     Erro no preencimento..     |"));
        EditCnpj->setFocus();
        return;
    }
    if (checked.verdict == CustomerDocument::Checked::Verdict::WrongDigits) {
        Messages::show(QStringLiteral("|     Erro no preencimento ou CPF/CNPJ Invalido..     |"));
        EditCnpj->setFocus();
    }
    QString error;
    const std::optional<bool> taken = CustomerDocument::heldByAnother(
        QSqlDatabase::database(rows->connectionName(), false), checked.formatted, rows->asInt(Codigo), &error);
    // An empty optional means the check itself failed, and its message is shown instead of a
    // verdict.
    if (!taken) {
        Messages::error(error);
        EditCnpj->setFocus();
        return;
    }
    QString value = checked.formatted;
    if (*taken) {
        Messages::show(QStringLiteral("|       CPF/CNPJ ja Cadastrado no sistema...       |"));
        // A document already held by another customer is cleared from this row rather than kept.
        value.clear();
        EditCnpj->setFocus();
    }
    // When the stored value already matches, the row is not put into edit, so merely visiting the
    // box changes nothing.
    if (rows->text(QStringLiteral("CNPJ")) == value)
        return;
    if (!RegistryBoxes::editing(*rows) && !rows->edit()) {
        Messages::error(QStringLiteral("** O registro não pode ser alterado\n") + rows->lastError());
        return;
    }
    // The formatted form from the check is what gets stored, not the text as typed.
    rows->setValue(QStringLiteral("CNPJ"), value);
    if (auto *binding = EditCnpj->findChild<BoundField *>())
        binding->refresh();
}

void TFormCliente::move(void (Dataset::*step)())
{
    // A row typed into is written before another becomes current.
    if (!RegistryBoxes::post(*rows))
        return;
    // The customer and the figures shown with it, read as one moment.
    ReadScope reads(rows->connectionName());
    (rows->*step)();
    showCustomer();
}

void TFormCliente::NovoClick()
{
    // Only the screen is prepared here. The new row is made by the code box, and the figures and
    // photo follow whatever code it proposes.
    Code->proposeNext();
    showCustomer();
}

void TFormCliente::ExcluirClick()
{
    // There is nothing to delete on an empty table unless a new row is being inserted.
    if (rows->isEmpty() && rows->state() != Dataset::State::Insert)
        return;
    if (!Messages::askYesNo(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"), false))
        return;
    // A refused delete is reported, but the code box and figures are still brought back to the
    // current row.
    if (!rows->remove())
        Messages::error(QStringLiteral("** O cliente não foi excluído\n") + rows->lastError());
    Code->showCurrent();
    showCustomer();
}

void TFormCliente::LocalizarClick()
{
    // Pending edits are written before the search takes over the table's order and position.
    if (!RegistryBoxes::post(*rows))
        return;
    {
        // The search dialog is scoped so it is destroyed before the table is reset below.
        TFormBusca search(*rows, this);
        search.exec();
    }
    // The search leaves the rows in name order; the registry walks them by code.
    rows->setFiltered(false);
    rows->setIndexFieldNames(Codigo);
    bool whole = false;
    // A SelectedCustomerCode that is not a whole number leaves the table on the row the reset left
    // current.
    const int code = SelectedCustomerCode.toInt(&whole);
    if (whole)
        rows->locate(Codigo, code);
    Code->showCurrent();
    showCustomer();
}

void TFormCliente::ConfirmaClick()
{
    const QString code = EditCodigo->text().trimmed();
    // "0" is refused as well as empty, since lookedUp puts "0" there for a number that names no
    // customer.
    if (code.isEmpty() || code == QStringLiteral("0")) {
        Messages::show(QStringLiteral("|         Falta Codigo do Cliente...          |"));
        return;
    }
    if (rows->isEmpty() && rows->state() != Dataset::State::Insert)
        return;
    if (!rows->edit()) {
        Messages::error(QStringLiteral("** O registro não pode ser alterado\n") + rows->lastError());
        return;
    }
    // The operator is stamped on every confirmed change, and that stamp is then shown in "Alterado
    // por".
    rows->setValue(QStringLiteral("OPERADOR"), OperatorName);
    RegistryBoxes::post(*rows);
}

void TFormCliente::CapturaClick()
{
    // Nothing happens when no chooser is set or no file was chosen.
    const QString picture = choosePicture ? choosePicture() : QString();
    if (picture.isEmpty())
        return;
    // A picture that cannot be read or stored leaves the old photo, which
    // stays on show; the operator sees the capture did not take.
    CustomerPhoto::capture(EditCodigo->text(), picture);
    // The photo is shown again whether or not the capture worked.
    BotaoFotoClick();
}

// The two contract printouts start here.
void TFormCliente::Contrato40Click()
{
    // The row is posted first, so the contract prints what is stored. A refused post prints
    // nothing.
    if (!RegistryBoxes::post(*rows))
        return;
    PrintContract40(rows->asInt(Codigo), this, BtnContrato40);
    Code->showCurrent();
}

void TFormCliente::ContratoA4Click()
{
    if (!RegistryBoxes::post(*rows))
        return;
    // After printing, showCurrent puts the code box back in step with the current row.
    PrintContractA4(rows->asInt(Codigo), this, BtnContratoA4);
    Code->showCurrent();
}

void TFormCliente::RetornarClick()
{
    // A refused post keeps the registry open with the row still unsaved.
    if (RegistryBoxes::post(*rows))
        accept();
}

void TFormCliente::reject()
{
    // Closing by the frame writes what was typed like any other close; a row
    // the database refuses is shown and then dropped, so the registry can
    // always be left.
    RegistryBoxes::post(*rows);
    // Whatever the post could not write is dropped here, so QDialog::reject always closes the
    // dialog.
    RegistryBoxes::drop(*rows);
    QDialog::reject();
}

void TFormCliente::leave()
{
    // A null rows pointer or a second call does nothing. The second call can come from the
    // destructor after finished.
    if (m_left || !rows)
        return;
    m_left = true;
    // Anything still pending is abandoned. Every normal way out has already tried to post it.
    RegistryBoxes::drop(*rows);
    // The code is recorded before the table closes. An inactive table leaves it empty.
    SelectedCustomerCode = rows->active() ? NameSearch::currentCode(*rows) : QString();
    rows->setFiltered(false);
    // This undoes the eight-row limit set in the constructor before the table is closed.
    rows->setLastRows(0);
    rows->close();
}
