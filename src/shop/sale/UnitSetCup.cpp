/*
 * Edits the coupon settings in force, held in CouponValues. The fields start from those values.
 * The two S/N flags and the printer type are reshaped by their rules as they are left. Confirmar
 * builds new settings from the fields, takes the lines no screen sets from the file as it is now,
 * and saves them. Only a successful save makes the new settings current and closes the dialog.
 */
#include "sale/UnitSetCup.h"

#include "sale/CouponSettings.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An upper-case field limited to characters, with a fixed width of at least three characters so
// that one-letter boxes stay usable.
QLineEdit *field(const QString &value, int characters, QWidget *parent)
{
    auto *e = new QLineEdit(value, parent);
    Input::upperCase(e);
    e->setMaxLength(characters);
    e->setFixedWidth(Input::widthForCharacters(e, qMax(characters, 3)));
    return e;
}

}

TFormSetCup::TFormSetCup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSetCup"));
    setWindowTitle(QStringLiteral("Configuração do Cupom"));
    // The settings in force are only read here; they are replaced in ConfirmarClick.
    const CouponSettings &s = CouponValues;

    auto *print = new QGroupBox(QStringLiteral("| Configuração do Cupom / Modo de Impressão |"), this);
    EditImprime = field(s.printFlag, 1, print);
    EditVisualiza = field(s.previewFlag, 1, print);
    EditCompacta = field(s.compressCode, 3, print);
    auto *p = new QGridLayout(print);
    p->addWidget(new QLabel(QStringLiteral("Imprimir Cupom / Pagamento Comanda"), print), 0, 0);
    p->addWidget(EditImprime, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("S/N"), print), 0, 2);
    p->addWidget(new QLabel(QStringLiteral("Visualizar Impressão da Comanda "), print), 1, 0);
    p->addWidget(EditVisualiza, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("S/N"), print), 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Comando Impressora matrical "), print), 2, 0);
    p->addWidget(EditCompacta, 2, 1);
    p->addWidget(new QLabel(QStringLiteral("(compactar Cupom) [EX: 15 (compactar) 18 (Normal) ]"), print), 3, 0, 1, 3);
    p->setColumnStretch(3, 1);

    auto *stock = new QGroupBox(QStringLiteral("| Verifica Estoque |"), this);
    EditEstoque = field(s.stockCheck, 1, stock);
    auto *st = new QGridLayout(stock);
    st->addWidget(new QLabel(QStringLiteral("Permite a saida de produto com estoque\ninferior ou igual a zero"), stock), 0, 0);
    st->addWidget(EditEstoque, 0, 1);
    st->addWidget(new QLabel(QStringLiteral("S/N"), stock), 0, 2);
    st->addWidget(new QLabel(QStringLiteral("( Essa opção habilitada deixa o sistema um pouco lendo  no modulo de venda)"), stock), 1, 0, 1, 3);
    st->setColumnStretch(3, 1);

    auto *type = new QGroupBox(QStringLiteral("| Tipo de Impressora |"), this);
    EditTipo = field(s.printerType, 1, type);
    auto *t = new QGridLayout(type);
    t->addWidget(new QLabel(QStringLiteral("[ J ] Jato de Tinta, Laser"), type), 0, 0);
    t->addWidget(new QLabel(QStringLiteral("[ M ] Matricial em Geral, impressoras não Fiscal"), type), 1, 0);
    t->addWidget(EditTipo, 0, 1);
    t->addWidget(new QLabel(QStringLiteral("J/M"), type), 0, 2);
    t->setColumnStretch(3, 1);

    BtnConfirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    BtnConfirmar->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(print);
    layout->addWidget(stock);
    layout->addWidget(type);
    layout->addWidget(BtnConfirmar, 0, Qt::AlignRight);

    // Each flag box captures its own pointer, so one lambda serves both. The compress code and
    // stock check get no rule on leaving and are saved as they are typed.
    for (QLineEdit *e : {EditImprime, EditVisualiza})
        Input::onLeave(e, [e] { e->setText(CouponSettings::flagRule(e->text())); });
    Input::onLeave(EditTipo, [this] { EditTipo->setText(CouponSettings::printerRule(EditTipo->text())); });
    Input::enterChain({EditImprime, EditVisualiza, EditCompacta, EditEstoque, EditTipo, BtnConfirmar});
    // Enter on Confirmar presses it, which ends the Enter chain by saving.
    Input::enterPresses(BtnConfirmar);
    connect(BtnConfirmar, &QPushButton::clicked, this, &TFormSetCup::ConfirmarClick);
    EditImprime->setFocus();
}

void TFormSetCup::ConfirmarClick()
{
    // The values shown, as the leave rules left them: a printer type read
    // from the file ("F") is kept as long as the operator does not type
    // over it.
    CouponSettings s = CouponValues;
    s.printFlag = EditImprime->text().trimmed();
    s.previewFlag = EditVisualiza->text().trimmed();
    s.printerType = EditTipo->text().trimmed();
    s.stockCheck = EditEstoque->text().trimmed();
    s.compressCode = EditCompacta->text().trimmed();
    // The lines no screen sets, as the file holds them now.
    const CouponSettings onFile = CouponSettings::load();
    s.laterLines = onFile.laterLines;
    s.cancelSlip = onFile.cancelSlip;
    QString error;
    if (!s.save(&error)) {
        // Nothing is in force that the file does not hold; the fields stay as typed.
        Messages::error(error);
        return;
    }
    // The new settings come into force only after the file holds them.
    CouponValues = s;
    accept();
}
