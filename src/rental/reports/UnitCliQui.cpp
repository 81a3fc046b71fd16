/*
 * Customers listing report over TabCliente, with the company header and text, spreadsheet and
 * rich-text export. The constructor opens the customers in code order and sets two printed lines
 * per customer, and the destructor closes the rows.
 */
#include "reports/UnitCliQui.h"

#include "data/Dataset.h"

TFormCliQui::TFormCliQui(Dataset *tabCliente, Dataset *tabEmpresa)
    : ReportForm(tabCliente, tabEmpresa, PageSetup::a4(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Ziraroda - Listagem de Clientes"), tabEmpresa, true))
{
    tabCliente->open();
    tabCliente->setIndexFieldNames(QStringLiteral("Codigo"));
    // The second line holds city, state, CEP, CPF read from the CNPJ field, phone and fax; the
    // code prints with format "0".
    addColumns(QList<QList<ReportColumn>>{
        {{QStringLiteral("CODIGO"), QStringLiteral("Codigo"), 0, 18, Qt::AlignLeft, QStringLiteral("0")},
         {QStringLiteral("NOME DO CLIENTE"), QStringLiteral("Nome"), 20, 75},
         {QStringLiteral("ENDEREÇO"), QStringLiteral("Endereco"), 97, 93}},
        {{QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 0, 40},
         {QStringLiteral("ESTADO"), QStringLiteral("Estado"), 42, 14},
         {QStringLiteral("CEP"), QStringLiteral("Cep"), 58, 20},
         {QStringLiteral("CPF"), QStringLiteral("CNPJ"), 80, 35},
         {QStringLiteral("TELEFONE"), QStringLiteral("Fone"), 117, 36},
         {QStringLiteral("FAX"), QStringLiteral("Fax"), 155, 35}}});
}

TFormCliQui::~TFormCliQui()
{
    m_rows->close();
}
