#pragma once
#include "cash/CashClosing.h"
#include "data/MemDataset.h"

#include <memory>

class QFont;
class ReportBand;
class ReportSection;

// What the two banded closing reports print besides their headers, made
// from one reading of the figures: the lists as work tables, and the lines
// of the summary.
struct ClosingTables
{
    ClosingTables(const CashClosing &closing, bool withItems);
    CashClosing closing;
    std::unique_ptr<MemDataset> expenses;    // DATA, HISTORICO, VALOR
    std::unique_ptr<MemDataset> receivables; // DUPLICATA, VENCIMENTO, NOME, VALOR
    std::unique_ptr<MemDataset> items;       // NFISCAL, CODIGO, PRODUTO, VENDEDOR, SAIDA, VALOR, TOTAL (empty unless asked)
};

// "Caixa...:0000007 Data..:dd/mm/yy", under the company lines.
QString ClosingCashLine(const CashClosing &c);

// A list's heading (none when empty) over its rows, and its footer "Total"
// with total right-aligned in the amount box from amountLeft.
void AddClosingList(ReportSection *section, const QString &heading, const QFont &bold, qint64 total, double amountLeft,
                    double amountWidth);

// One line of the summary: a caption and its amount, or a caption alone.
struct ClosingLine
{
    QString caption;
    bool hasValue = true;
    qint64 cents = 0;
    QString pattern = QStringLiteral("#,##0.00");
};

// The closing's summary lines, captioned as a form prints them: the nine
// figures ("0.00"), then the deposit heading and, "#,##0.00", the amount
// to deposit, the float and the total with the float.
QList<ClosingLine> ClosingSummary(const CashClosing &c, const QStringList &figureCaptions, const QString &depositHeading,
                                  const QString &floatCaption);

// "Resumo" (in bold) and the lines under it from top (mm) in band,
// captions at captionLeft, amounts right-aligned in the box from
// valueLeft; the band grows to hold them.
void AddClosingSummary(ReportBand *band, double top, const QList<ClosingLine> &lines, const QFont &bold, double captionLeft,
                       double valueLeft, double valueWidth);
