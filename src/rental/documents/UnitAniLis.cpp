/*
 * Lays out the birthday list report on ReportForm and widens its header caption for the month.
 */
#include "documents/UnitAniLis.h"

TFormListAni::TFormListAni(Dataset *tabBalancete, Dataset *tabEmpresa)
    : ReportForm(tabBalancete, tabEmpresa, PageSetup::a4(), ExportFormat::Text | ExportFormat::Spreadsheet | ExportFormat::RichText,
                 CompanyHeader::spec(QStringLiteral("Listagem Aniversariantes do mes"), tabEmpresa, true))
{
    // Each column gives field, caption, left position and width: Nome at 20 with width 75 ends at
    // 95, before the phone at 97.
    addColumns({{QStringLiteral("CODIGO"), QStringLiteral("Codigo"), 0, 18, Qt::AlignLeft, QStringLiteral("0")},
                {QStringLiteral("NOME DO CLIENTE"), QStringLiteral("Nome"), 20, 75},
                {QStringLiteral("TELEFONE"), QStringLiteral("Classe"), 97, 40},
                {QStringLiteral("ANIVERSARIO"), QStringLiteral("Historico"), 140, 40}});
}

void TFormListAni::SetMes(const QString &typed)
{
    // The caption is longer than "DATA": the date moves right to make room.
    constexpr double Wider = 7;
    ReportText *caption = header().dateCaption;
    caption->setText(QStringLiteral("Mes de ") + typed);
    // The caption's right edge and the date's left edge both move 7 right, so the date narrows by
    // 7 and the two do not overlap.
    caption->setRect(caption->rect().adjusted(0, 0, Wider, 0));
    header().date->setRect(header().date->rect().adjusted(Wider, 0, 0, 0));
}
