/*
 * Menu dialog built from a table. entries() holds the static table of captions, screen class names
 * and supervisor flags. The constructor makes one button per entry in a three-column grid, and
 * open() acts on the entry of the button clicked.
 */
#include "cash/UnitModVen.h"

#include "login/UnitAcessos.h"
#include "shell/MainCommands.h"
#include "shell/Screens.h"
#include "widgets/Messages.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QList<TFormModVen::Entry> &TFormModVen::entries()
{
    // Built once, on the first call; the & in each caption makes its digit the button's keyboard
    // shortcut.
    static const QList<Entry> table = {
        {QStringLiteral("&1-Vendas/Cupom"), QStringLiteral("TFormFatura")},
        {QStringLiteral("&2-Abrir e Fechar Baixa"), QStringLiteral("TFormAbrFec"), true},
        {QStringLiteral("&3-Rel. Cx do Dia"), QStringLiteral("TFormFechavenda")},
        {QStringLiteral("&4-Rel Venda do dia"), QStringLiteral("TFormVenDia")},
        {QStringLiteral("&5-Cadastro Produto"), QStringLiteral("TFormProd")},
        {QStringLiteral("&6-Movimenta Estoque"), QStringLiteral("TFormMovEst")},
        {QStringLiteral("&7-Ficha do Produto"), QStringLiteral("TFormFicMov")},
        {QStringLiteral("&8-Balancete Estoque"), QStringLiteral("TFormImpRap")},
        {QStringLiteral("&9-Retornar"), QString()},
    };
    return table;
}

TFormModVen::TFormModVen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormModVen"));
    setWindowTitle(QStringLiteral(".: Sistema de Venda / Cupom :. "));
    auto *title = new QLabel(QStringLiteral("Sistema de Venda"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto *grid = new QGridLayout;
    const QList<Entry> &all = entries();
    for (int i = 0; i < all.size(); ++i) {
        auto *button = new QPushButton(all.at(i).caption, this);
        // Kept from becoming the default button when focused, so Enter in the menu does not press
        // whichever button has focus.
        button->setAutoDefault(false);
        button->setMinimumSize(200, 44);
        // Three per row: the fifth entry, index 4, lands at row 1, column 1, the middle of the 3 ×
        // 3 grid.
        grid->addWidget(button, i / 3, i % 3);
        Buttons.append(button);
        const Entry entry = all.at(i);
        connect(button, &QPushButton::clicked, this, [this, entry] { open(entry); });
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addLayout(grid);
}

void TFormModVen::open(const Entry &entry)
{
    // An empty class name marks the return entry, which closes the menu as a rejection.
    if (entry.formClass.isEmpty()) {
        reject();
        return;
    }
    // Only the cash desk entry carries the flag. A refused supervisor check shows the refusal and
    // opens nothing.
    if (entry.supervisor && !confirmSupervisor(this)) {
        Messages::show(MainCommands::refusal());
        return;
    }
    Screens::open(entry.formClass, this);
}
