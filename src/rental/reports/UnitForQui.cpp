/*
 * Suppliers listing report over TabForne, with the company header, text, spreadsheet and rich-text
 * export, and two printed lines per supplier. The constructor opens the suppliers in code order;
 * the destructor restores that order and closes the rows.
 */
#include "reports/UnitForQui.h"

#include "data/Dataset.h"

TFormForQui::TFormForQui(Dataset *tabForne, Dataset *tabEmpresa)
    : ReportForm(tabForne, tabEmpresa, PageSetup::a4(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Controle de Estoque - Listegem de Fornecedores"), tabEmpresa, true))
{
    tabForne->open();
    tabForne->setIndexFieldNames(QStringLiteral("Codigo"));
    // The second line adds I.ESTADUAL from the Estadual field, so its columns are narrower than
    // those of the customers listing.
    addColumns(QList<QList<ReportColumn>>{
        {{QStringLiteral("CODIGO"), QStringLiteral("Codigo"), 0, 18, Qt::AlignLeft, QStringLiteral("0")},
         {QStringLiteral("NOME DO FORNECEDOR"), QStringLiteral("Nome"), 20, 75},
         {QStringLiteral("ENDEREÇO"), QStringLiteral("Endereco"), 97, 93}},
        {{QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 0, 34},
         {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 36, 12},
         {QStringLiteral("CEP"), QStringLiteral("Cep"), 50, 18},
         {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 70, 32},
         {QStringLiteral("I.ESTADUAL"), QStringLiteral("Estadual"), 104, 28},
         {QStringLiteral("TELEFONE"), QStringLiteral("Fone"), 134, 28},
         {QStringLiteral("FAX"), QStringLiteral("Fax"), 164, 26}}});
}

TFormForQui::~TFormForQui()
{
    // The order goes back to Codigo before closing, whatever order was set while the form was
    // alive.
    m_rows->setIndexFieldNames(QStringLiteral("Codigo"));
    m_rows->close();
}
