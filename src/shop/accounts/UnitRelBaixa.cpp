/*
 * The debt-list dialog. TabCliente stays open while the dialog lives. Imprimir runs DebtList into
 * a page store behind a preview form and presents it. Closing the dialog lifts the list's filter
 * before TabCliente is closed.
 */
#include "accounts/UnitRelBaixa.h"

#include "accounts/DebtList.h"
#include "accounts/UnitRelRBaiQui.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "report/ReportPageStore.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TFormRelBaixa::TFormRelBaixa(QWidget *parent)
    : ReportDialog(QStringLiteral(".: Listagem de Débito :."), QStringLiteral("&Imprimir"), parent)
{
    addOutputChoice();
    if (TTabela *t = Tabela())
        t->TabCliente->open();
    buttonsAfterFields(RadioVideo, RadioVideo);
}

TFormRelBaixa::~TFormRelBaixa()
{
    if (TTabela *t = Tabela()) {
        DebtList::end(*t->TabCliente);
        t->TabCliente->close();
    }
}

void TFormRelBaixa::BitBtn1Click()
{
    TTabela *t = Tabela();
    TLOGON *logon = TLOGON::instance();
    if (!t || !logon)
        return;
    // Disabled during the run so a second press cannot start another; it is enabled again only
    // after a failure.
    BitBtn1->setEnabled(false);
    bool ran;
    QString error;
    {
        TFormRelRBaiQui form(t->TabCliente, t->TabEmpresa);
        auto pages = std::make_unique<ReportPageStore>();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ran = DebtList::run(logon->Logon(), *t->TabCliente, form.QuickRep1(), *pages, &error);
        // The cursor is restored before the preview is presented or the error is shown.
        QApplication::restoreOverrideCursor();
        if (ran) {
            form.setFirstRun(std::move(pages));
            present(form);
        }
    }
    if (!ran) {
        Messages::error(error);
        BitBtn1->setEnabled(true);
        return;
    }
    accept();
}
