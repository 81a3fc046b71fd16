/*
 * Holds the main window's command tables as function-local statics built on first call, with small
 * helpers that turn captions and form class names into Entry values. commandFor searches the
 * picture buttons before the menus and returns the first Screen entry naming the form class, so a
 * picture button's gates take precedence over a menu entry for the same screen. allowed checks
 * Master before Supervisor and looks at no other gate bits.
 */
#include "shell/MainCommands.h"

namespace MainCommands {

namespace {

// Captions are read as UTF-8 because the menu texts carry accented letters, and form class names
// as Latin-1; gates default to NoGate.
Entry screen(const char *caption, const char *form, unsigned gates = NoGate)
{
    return {QString::fromUtf8(caption), Action::Screen, QString::fromLatin1(form), gates};
}

Entry builtin(const char *caption, Action action)
{
    return {QString::fromUtf8(caption), action, QString(), NoGate};
}

// The caption "-" is what Entry documents for a separator, and the action is Separator, so either
// one can identify it.
Entry separator() { return {QStringLiteral("-"), Action::Separator, QString(), NoGate}; }

}

const std::vector<Menu> &menus()
{
    // Built once on first call and returned by reference, so callers may keep the reference. Menus
    // and entries appear in the order written here, and the "&" in each caption marks its keyboard
    // accelerator letter.
    static const std::vector<Menu> table = {
        {QStringLiteral("&A-Locação"),
         {
             screen("&1-Virod [Filmes/DVD/CD/Games]", "TFormLocar", Keys),
             screen("&2-Pesquisar [Filmes/DVD/CD/Games]", "TFormPesquisa", Keys),
             screen("&3-Devolução de Locação", "TFormDevolucao2", Keys),
             separator(),
             screen("&4-Manual / Ajuda", "TFormAjuda"),
             separator(),
             screen("&5-Cancelamento de Locação", "TFormCancel", Supervisor),
             separator(),
             builtin("&6-Sair do Programa", Action::CloseWindow),
         }},
        {QStringLiteral("&B-Cadastros"),
         {
             screen("&1-Cadastro [Filmes/DVD/CD/Games]", "TFormFilme", Master | Keys),
             screen("&2-Tabela (Domingos e Feriados)", "TFormTabData", Master),
             screen("&3-Tipos/Produtos (CD/DVD/GAMES/LIVROS)", "TFormTipos", Master),
             screen("&4-Generos / Categoria", "TFormGenero", Master),
             screen("&5-Tabela de Preço Locação", "TFormTabLocar", Master),
             separator(),
             screen("&6-Cadastro de Clientes", "TFormCliente"),
             screen("&7-Cadastro de Fornecedor", "TFormForne"),
             screen("&9-Contrato locação - Editar (40 Colunas)", "TFormEditor"),
             screen("&0-Contrato de Locação Editrar (Papel A4)", "TFormEditorA4"),
             separator(),
             screen("&8-Cadastro da Empresa", "TFormEmpresa", Master),
             separator(),
             screen("&Manutenção de Senha", "TFormManSen", Supervisor),
         }},
        {QStringLiteral("&C-Relatorios"),
         {
             screen("&1-Listagem dos produtos cadastrados", "TFormRelPro", Master),
             screen("&2-Relatório/Fechamento do Caixa", "TFormFecDia"),
             screen("&3-Relatório filmes em locação", "TFormRelLoc"),
             screen("&4-Relatório dos filmes locados no periodo", "TFormLocados"),
             screen("&5-Relatório mais locados", "TFormMaisLoc"),
             screen("&6-Histórico de Locações por clientes", "TFormHist"),
             screen("&7-Relatório de Filmes Reservados", "TFormVerReserva"),
             separator(),
             screen("&8-Etiquetas Codigo de  Barra", "TFormEtiqueta"),
             screen("&Z-Mala Direta (Etiquetas)", "TFormMalaDir"),
             screen("&9-Listagem de Cliente", "TFormRelCli"),
             screen("&0-Listagem de Fornecedor", "TFormRelFor"),
             screen("&Z-Aniversariantes do dia", "TFormRelAniCas"),
         }},
        {QStringLiteral("&D-Exportar"),
         {
             screen("&1-Exportar arquivos para o Excel", "TFormExpExcel"),
         }},
        {QStringLiteral("&E-C. Receber"),
         {
             screen("&1-Contas a Receber (Arquivos)", "TFormCadDup"),
             separator(),
             screen("&2-Listagem de Débito Clientes", "TFormRelBaixa", Master),
             screen("&3-Listagem Conta Corrente Clientes", "TFormRelEmi"),
         }},
        {QStringLiteral("&F-C. Pagar"),
         {
             screen("&1-Cad/Bai/Alt de Titulos", "TFormCadDupX"),
             screen("&2-Ficha de Movimento", "TFormFicMovX"),
             separator(),
             screen("&3-Listagem de Titulos Emitidos", "TFormRelEmiX"),
             screen("&4-Listagem de Titulos Baixados", "TFormRelBaixaX"),
             screen("&5-Listagem por Periodo", "TFormRelPeriodoX"),
             screen("&6-Listagem por Fornecedor", "TFormRelPorCliX"),
         }},
        {QStringLiteral("&G-Setup"),
         {
             builtin("&X-Altera logo da empresa", Action::ChangeLogo),
             separator(),
             screen("&3-Configuração de Rede (IP do Servidor)", "TFormSetupRede"),
             separator(),
             builtin("&7-Copia de Segurança (Backup)", Action::BackupMessage),
             builtin("&8-Copia de Segurança (Restore)", Action::BackupMessage),
             separator(),
             screen("&9-Inicializar todos os arquivos  (Zerar)", "TFormLimpa"),
             separator(),
             builtin("&0-Reparar/Consertar Tabelas", Action::Nothing),
         }},
        {QStringLiteral("&H-Sair do Programa"),
         {
             builtin("&1-Sair do Programa", Action::CloseWindow),
         }},
    };
    return table;
}

// The entries are in button order, and position i here matches the drawing MainPictures::picture(i
// + 1) makes: the first is the lookup screen and the tenth closes the window.
const std::vector<Entry> &pictures()
{
    // After the screens that work on the datasets the connection is opened
    // afresh, which closes every dataset they left open.
    static const std::vector<Entry> table = {
        screen("", "TFormPesquisa", Keys | Reconnect),
        screen("", "TFormLocar", Keys | Reconnect),
        screen("", "TFormDevolucao2", Keys | Reconnect),
        screen("", "TFormCliente", Keys | Reconnect),
        screen("", "TFormModVen", RepaintLogo),
        screen("", "TFormFecDia", ReconnectFirst | RepaintLogo),
        screen("", "TFormPromocao", Keys | Reconnect),
        screen("", "TFormPromocao2", Keys | Reconnect),
        screen("", "TFormSetCupom", Keys | Reconnect),
        builtin("", Action::CloseWindow),
    };
    return table;
}

QString refusal() { return QStringLiteral("       Acesso não autorizado         "); }

QString backupMessage()
{
    return QStringLiteral("**     Utilize o Aplicativo instalado          /\n"
                          "**     junto com o programa\n"
                          "**     para fazer o Backup e restauração\n"
                          "**     da base de dados");
}

QString closingReminder()
{
    return QStringLiteral("** Faça backup do sistema regularmente **\n"
                          "** Utilize o aplicativo instalado junto com o programa  **");
}

// For "TFormLocar" the picture entry with Keys | Reconnect is returned, not the menu entry with
// Keys only. For "TFormFecDia" the picture's ReconnectFirst | RepaintLogo wins over the menu's
// NoGate. Builtin entries never match because only Action::Screen entries are compared.
std::optional<Entry> commandFor(const QString &formClass)
{
    for (const Entry &e : pictures())
        if (e.action == Action::Screen && e.screen == formClass)
            return e;
    for (const Menu &m : menus())
        for (const Entry &e : m.entries)
            if (e.action == Action::Screen && e.screen == formClass)
                return e;
    return std::nullopt;
}

// With gates Master | Keys and operatorMaster "S" the result is true and askSupervisor is never
// called. The comparison is exact, so "s", "S " or an empty string are refused.
bool allowed(unsigned gates, const QString &operatorMaster, const std::function<bool()> &askSupervisor)
{
    if ((gates & Master) && operatorMaster != QLatin1String("S"))
        return false;
    // An empty askSupervisor counts as a refusal, and the callback is reached only when the Master
    // check passed or was not asked for.
    if ((gates & Supervisor) && !(askSupervisor && askSupervisor()))
        return false;
    return true;
}

}
