/*
 * Turns one CashClosing into what the banded closing reports print: in-memory work tables for its
 * lists, and captioned summary lines laid out on a band. ClosingTables copies expenses,
 * receivables and, only when asked, sale items into three MemDatasets, with money changed from
 * cents to doubles, and leaves each table on its first row. ClosingSummary lists the figures with
 * their captions, and AddClosingSummary places them one LineHeight apart under "Resumo".
 * AddClosingList gives a list section its optional heading and its "Total" footer. All positions
 * and sizes are in mm.
 */
#include "cash/ClosingBands.h"

#include "base/Amount.h"
#include "base/Format.h"
#include "report/Report.h"

namespace {

// One printed line in mm; headers, footers and summary rows are all spaced by it.
constexpr double LineHeight = 4;

// The fields are added in the order given, and append depends on that order because it fills
// fields by position.
std::unique_ptr<MemDataset> table(const QString &name, const QList<std::pair<const char *, QMetaType::Type>> &fields)
{
    auto t = std::make_unique<MemDataset>(name);
    for (const auto &[field, type] : fields)
        t->addField(QString::fromLatin1(field), type);
    t->createDataset();
    return t;
}

// Values are matched to fields by position: values past the last field are dropped, and fields
// past the last value get nothing from here.
void append(MemDataset &t, const QVariantList &values)
{
    t.insert();
    const QList<FieldDef> fields = t.fields();
    for (int i = 0; i < values.size() && i < fields.size(); ++i)
        t.setValue(fields[i].name, values[i]);
    t.post();
}

// The closing keeps money in cents, while the report tables hold doubles.
QVariant money(qint64 cents) { return Amount::toDouble(cents); }

}

ClosingTables::ClosingTables(const CashClosing &c, bool withItems)
    : closing(c),
      expenses(table(QStringLiteral("Despesas"),
                     {{"DATA", QMetaType::QDate}, {"HISTORICO", QMetaType::QString}, {"VALOR", QMetaType::Double}})),
      receivables(table(QStringLiteral("Receber"), {{"DUPLICATA", QMetaType::QString},
                                                    {"VENCIMENTO", QMetaType::QDate},
                                                    {"NOME", QMetaType::QString},
                                                    {"VALOR", QMetaType::Double}})),
      items(table(QStringLiteral("Itens"), {{"NFISCAL", QMetaType::Int},
                                            {"CODIGO", QMetaType::QString},
                                            {"PRODUTO", QMetaType::QString},
                                            {"VENDEDOR", QMetaType::Int},
                                            {"SAIDA", QMetaType::Double},
                                            {"VALOR", QMetaType::Double},
                                            {"TOTAL", QMetaType::Double}}))
{
    for (const CashClosing::Expense &e : c.expenses)
        append(*expenses, {e.data, e.historico, money(e.valor)});
    for (const CashClosing::Receivable &r : c.receivables)
        append(*receivables, {r.duplicata, r.vencimento, r.nome, money(r.valor)});
    // The items table exists either way; without withItems it just stays empty.
    if (withItems) {
        for (const CashClosing::Item &i : c.items)
            append(*items, {int(i.nota), i.codigo, i.produto, i.vendedor, i.quantidade, i.unitario, money(i.total)});
    }
    // Each table is rewound so that a report over it starts on the first row.
    for (MemDataset *t : {expenses.get(), receivables.get(), items.get()})
        t->first();
}

QString ClosingCashLine(const CashClosing &c)
{
    return QStringLiteral("Caixa...:") + ClosingCashNumber(c.caixa) + QStringLiteral(" Data..:") + Format::formatDate(c.data);
}

void AddClosingList(ReportSection *section, const QString &heading, const QFont &bold, qint64 total, double amountLeft,
                    double amountWidth)
{
    // An empty heading adds no header band at all, so the rows start at the top of the section.
    if (!heading.isEmpty()) {
        ReportBand *head = section->header();
        head->setHeight(LineHeight + 3);
        head->addText({0, 2, amountLeft + amountWidth, LineHeight}, heading)->setFont(bold);
    }
    ReportBand *foot = section->footer();
    foot->setHeight(LineHeight + 2);
    // The rule above the total spans only the amount box, 0.5 mm below the top of the footer.
    foot->addLine({amountLeft, 0.5, amountWidth, 0});
    foot->addText({0, 1, 30, LineHeight}, QStringLiteral("Total"));
    // The total is captured when the band is built, so a closing changed later does not reach this
    // footer.
    foot->addValue({amountLeft, 1, amountWidth, LineHeight}, [v = Amount::toDouble(total)] { return v; }, QStringLiteral("#,##0.00"),
                   Qt::AlignRight);
}

QList<ClosingLine> ClosingSummary(const CashClosing &c, const QStringList &figureCaptions, const QString &depositHeading,
                                  const QString &floatCaption)
{
    // Nine figures in the order the captions must follow; captions past nine are ignored, and with
    // fewer than nine captions the later figures are left out.
    const qint64 figures[] = {c.avista,    c.debito,    c.carnet,   c.cheques,   c.credito,
                              c.totalVenda(), c.recebidos, c.despesas, c.totalGeral()};
    QList<ClosingLine> lines;
    // These lines print as "0.00", with no thousands separator, while the four lines after them
    // keep the "#,##0.00" default.
    for (int i = 0; i < 9 && i < figureCaptions.size(); ++i)
        lines.append({figureCaptions[i], true, figures[i], QStringLiteral("0.00")});
    // A heading alone, printed with no amount box.
    lines.append({depositHeading, false, 0});
    lines.append({QStringLiteral("Total"), true, c.deposito()});
    lines.append({floatCaption, true, c.reserva});
    lines.append({QStringLiteral("Total com Reserva"), true, c.totalComReserva()});
    return lines;
}

void AddClosingSummary(ReportBand *band, double top, const QList<ClosingLine> &lines, const QFont &bold, double captionLeft,
                       double valueLeft, double valueWidth)
{
    band->addText({captionLeft, top, valueLeft + valueWidth - captionLeft, LineHeight}, QStringLiteral("Resumo"))->setFont(bold);
    // The first line starts one mm below the "Resumo" title.
    double y = top + LineHeight + 1;
    for (const ClosingLine &l : lines) {
        // A heading without an amount may take the whole line.
        band->addText({captionLeft, y, (l.hasValue ? valueLeft : valueLeft + valueWidth) - captionLeft, LineHeight}, l.caption);
        if (l.hasValue)
            band->addValue({valueLeft, y, valueWidth, LineHeight}, [v = Amount::toDouble(l.cents)] { return v; }, l.pattern, Qt::AlignRight);
        y += LineHeight;
    }
    // The band is never made shorter. For example, with top 10 and 13 lines, y ends at 10 + 4 + 1
    // + 13 × 4 = 67, so the band is at least 68 mm high.
    band->setHeight(std::max(band->height(), y + 1));
}
