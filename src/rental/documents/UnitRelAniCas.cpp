/*
 * Builds the birthday listing for one month. FillBirthdays copies every customer of TabCliente
 * born in that month into the shared TabBalancete work table, ordered by a zero-padded day text.
 * TFormRelAniCas reads the month, fills the table and previews it through TFormListAni. Each click
 * opens the customers for its own run. Afterwards it closes the customers, the company row and the
 * work table, then puts back the work table's earlier index order. A month that is not a number is
 * sent as 0, which no birth date has, so it ends in the no-birthday message.
 */
#include "documents/UnitRelAniCas.h"

#include "data/Dataset.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "documents/UnitAniLis.h"
#include "database/UnitTabela.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString NoBirthday = QStringLiteral("       Não Existe Aniversariante neste dia       ");
constexpr int NameSize = 25;  // TabBalancete.Nome
constexpr int PhoneSize = 20; // TabBalancete.Classe

// Both parts are zero-padded: born on 2 March gives "Dia:02 Mes: 03", so "Dia:02" sorts before
// "Dia:10" as text.
QString dayAndMonth(const QDate &date)
{
    return QStringLiteral("Dia:%1 Mes: %2").arg(date.day(), 2, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
}
}

bool FillBirthdays(Dataset &clientes, MemDataset &balancete, int month, QString *error)
{
    balancete.createDataset();
    // Unread customers are no "no birthday".
    if (!clientes.active()) {
        if (error)
            *error = clientes.closedReason();
        return false;
    }
    // The customers are walked whole, whatever filter another screen left on them.
    clientes.setFiltered(false);
    // The text "Dia:dd Mes: mm" sorts by the day within the one month.
    balancete.setIndexFieldNames(QStringLiteral("Historico"));
    for (clientes.first(); !clientes.eof(); clientes.next()) {
        const QDate born = clientes.asDate(QStringLiteral("NASC"));
        // Customers without a valid birth date and those of other months are skipped, so month 0
        // or 13 gives an empty table rather than an error.
        if (!born.isValid() || born.month() != month)
            continue;
        if (!balancete.insert()) {
            if (error)
                *error = balancete.lastError();
            return false;
        }
        balancete.setValue(QStringLiteral("Codigo"), clientes.value(QStringLiteral("CODIGO")));
        balancete.setValue(QStringLiteral("Nome"), clientes.text(QStringLiteral("NOME")).left(NameSize));
        balancete.setValue(QStringLiteral("Classe"), clientes.text(QStringLiteral("FONE")).left(PhoneSize));
        balancete.setValue(QStringLiteral("Historico"), dayAndMonth(born));
        if (!balancete.post()) {
            if (error)
                *error = balancete.lastError();
            balancete.cancel();
            return false;
        }
    }
    // The walk also stops at a failed read, so reaching eof alone does not mean every customer was
    // seen.
    if (!clientes.readError().isEmpty()) {
        if (error)
            *error = clientes.readError();
        return false;
    }
    return true;
}

TFormRelAniCas::TFormRelAniCas(QWidget *parent)
    : ReportDialog(QStringLiteral(".: Relatório Aniversariantes  Clientes :."), QStringLiteral("Imprimir"), parent)
{
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setMaxLength(2);
    Edit1->setFixedWidth(Edit1->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    auto *month = new QHBoxLayout;
    month->addWidget(new QLabel(QStringLiteral("Entre com o mes"), this));
    month->addWidget(Edit1);
    month->addStretch();
    fields()->addLayout(month);
    // Wide enough for the caption in the title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
    Input::enterChain({Edit1, BitBtn1});
    buttonsAfterFields(Edit1, Edit1);
}

void TFormRelAniCas::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    bool ok = false;
    const int month = Format::parseInt(Edit1->text(), &ok);
    if (!ok)
        Edit1->setText(QStringLiteral("0"));
    Dataset *clientes = t->TabCliente;
    MemDataset *balancete = t->TabBalancete;
    // Kept so it can be restored at the end, since FillBirthdays switches the work table to
    // Historico order.
    const QString order = balancete->indexFieldNames();
    clientes->open();
    QString error;
    const bool filled = FillBirthdays(*clientes, *balancete, ok ? month : 0, &error);
    if (!filled)
        Messages::error(QStringLiteral("  Não foi possível montar a listagem: %1  ").arg(error));
    else if (balancete->isEmpty())
        Messages::show(NoBirthday);
    else {
        // The form lives only inside this branch, so it is gone before the tables it reads are
        // closed below.
        TFormListAni form(balancete, t->TabEmpresa);
        form.SetMes(Edit1->text());
        balancete->first();
        showReport(form);
    }
    clientes->close();
    t->TabEmpresa->close();
    balancete->close();
    balancete->setIndexFieldNames(order);
}
