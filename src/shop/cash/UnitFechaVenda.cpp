/*
 * Dialog that takes a cash number and one of three closing reports. Each click reads the closing
 * once, then either hands it to the 40- or 80-column banded form or turns it into text for the
 * viewer. At opening the box is preset to the highest cash number with sales.
 */
#include "cash/UnitFechaVenda.h"

#include "cash/CashClosing.h"
#include "cash/UnitFecQui40.h"
#include "cash/UnitFecQui80.h"
#include "cash/UnitVerCaixa.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "printing/UnitVisao.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

TFormFechavenda::TFormFechavenda(QWidget *parent) : ReportDialog(QStringLiteral("Fechamento do Caixa"), QStringLiteral("Imprimir"), parent)
{
    auto *title = new QLabel(QStringLiteral("Fechamento do Caixa - Não Fiscal"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title->setFont(big);
    fields()->addWidget(title);

    const CashNumberRow cash = NewCashNumberRow(QStringLiteral("Numero do caixa"), this);
    EditCaixa = cash.box;
    BtnCaixas = cash.picker;
    fields()->addLayout(cash.layout);

    auto *kind = new QGroupBox(QStringLiteral("| Tipo de relatório |"), this);
    auto *kinds = new QVBoxLayout(kind);
    Rel40 = new QRadioButton(QStringLiteral("1- Rel. Resumido 40 colunas (jato de tinta)"), kind);
    Rel80 = new QRadioButton(QStringLiteral("2- Rel. Completo 80 colunas "), kind);
    RelTexto = new QRadioButton(QStringLiteral("3- Rel. Resumido 40 colunas (matriciala)"), kind);
    Rel40->setChecked(true);
    for (QRadioButton *b : {Rel40, Rel80, RelTexto})
        kinds->addWidget(b);
    Input::optionGroup({Rel40, Rel80, RelTexto});
    fields()->addWidget(kind);
    BitBtn1->setToolTip(printHint());

    int highest = 0;
    // This preset reason covers the case where no logon exists and the read is never attempted; a
    // failed read supplies its own reason.
    QString error = QStringLiteral("Sem conexão com o banco de dados");
    TLOGON *logon = TLOGON::instance();
    const bool read = logon && HighestCashWithSales(logon->Logon(), &highest, &error);
    // Set even when the read failed, so the box then shows the 0 that highest started with.
    EditCaixa->setText(QString::number(highest));
    // A "0" the read left behind is no cash number of the store's: told
    // once the dialog is up.
    if (!read) {
        const QString why = QStringLiteral("O último caixa com vendas não pôde ser lido; informe o número do caixa.\n") + error;
        // The zero timer defers the message until after the constructor returns and the event loop
        // runs, so it comes after the dialog is shown.
        QTimer::singleShot(0, this, [why] { Messages::error(why); });
    }

    Input::enterChain({EditCaixa, BitBtn1});
    buttonsAfterFields(EditCaixa, RelTexto);
    EditCaixa->selectAll();
    showText = [this](const QStringList &lines) { ShowInViewer(lines.join(QLatin1Char('\n')), this); };
}

void TFormFechavenda::BitBtn1Click()
{
    int cash = 0;
    if (!ReadCashNumber(EditCaixa, &cash))
        return;
    // Disabled while the closing is read and shown, and enabled again on every path below. A
    // number that cannot be read returns before this, leaving the button as it was.
    BitBtn1->setEnabled(false);
    CashClosing closing;
    QString error = QStringLiteral("Sem conexão com o banco de dados");
    TLOGON *logon = TLOGON::instance();
    // The 80-column choice is passed on to the load; the other two choices read the closing with
    // false.
    if (!logon || !LoadCashClosing(logon->Logon(), cash, Rel80->isChecked(), &closing, &error)) {
        Messages::error(error);
    } else if (RelTexto->isChecked()) {
        showText(CashClosingText(closing));
    } else {
        Dataset *company = Tabela() ? Tabela()->TabEmpresa : nullptr;
        if (Rel80->isChecked()) {
            TFormfecQui80 form(closing, company);
            showReport(form);
        } else {
            // Each form lives on the stack only for its showReport call, so the 40-column form's
            // destructor closes the company table right after the report is shown.
            TFormFecQui40 form(closing, company);
            showReport(form);
        }
    }
    BitBtn1->setEnabled(true);
}
