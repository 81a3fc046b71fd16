#include "shell/Startup.h"

#include "database/UnitLogon.h"
#include "shell/UnitPrincipal.h"
#include "database/UnitTabela.h"

std::unique_ptr<QWidget> startShell(QString *error)
{
    registerShellScreens();
    TLOGON *logon = TLOGON::instance();
    if (!logon) {
        if (error)
            *error = QStringLiteral("Sem conexão com o banco de dados");
        return nullptr;
    }
    auto tabela = std::make_unique<TTabela>(*logon);
    std::unique_ptr<TForm1> form = TForm1::create(error);
    if (!form)
        return nullptr;
    // The data module lives as long as the main window, that is for the run.
    tabela.release()->setParent(form.get());
    return form;
}
