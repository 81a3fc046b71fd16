/*
 * Holds the fixed settings of the four payables listings and builds each listing's query from an
 * entry and a filter. payablesListings keeps one static table, payablesListing picks an entry by
 * kind, and payablesListingRows turns the entry's date column and the filters it shows into one
 * SELECT on PAGARQ.
 */
#include "payables/PayablesListings.h"

#include "data/QueryDataset.h"

#include <QStringList>

const QList<PayablesListing> &payablesListings()
{
    using K = PayablesListingKind;
    // Each entry's fields follow PayablesListing's member order. Settled has an empty supplier
    // label, so a supplier filter is never applied to it.
    static const QList<PayablesListing> table{
        {K::Settled, QStringLiteral("TFormRelBaixaX"), QStringLiteral("&4-Listagem de Titulos Baixados"),
         QStringLiteral("Listagem de Titulos  Baixados"), QStringLiteral("Listagem Titulos Baixados"), QString(), false, false,
         true, false, QStringLiteral("BAIXA"), QStringLiteral("DATA DA BAIXA"), QStringLiteral("Contas a Pagar - Relatório de Baixa"),
         true},
        {K::Issued, QStringLiteral("TFormRelEmiX"), QStringLiteral("&3-Listagem de Titulos Emitidos"),
         QStringLiteral("Listagem de Titulos Emitidos"), QStringLiteral("Listagem Titulos Emitidos"),
         QStringLiteral("Codigo Fornecedor ( 0 = Todos)"), false, false, false, false, QStringLiteral("EMISSAO"),
         QStringLiteral("DATA DA EMISSÃO"), QStringLiteral("Contas a Pagar - Relatório de Titulos Emitidos"), false},
        {K::Due, QStringLiteral("TFormRelPeriodoX"), QStringLiteral("&5-Listagem por Periodo"),
         QStringLiteral("Listagem de Titulos por Periodo"), QStringLiteral("Listagem Titulos por Periodo"),
         QStringLiteral("Codigo Fornecedor (0 = Todos)"), false, false, false, true, QStringLiteral("VENCIMENTO"),
         QStringLiteral("DATA DO VENCIMENTO"), QStringLiteral("Contas a Pagar - Relatório de Titulos por Periodo"), false},
        {K::BySupplier, QStringLiteral("TFormRelPorCliX"), QStringLiteral("&6-Listagem por Fornecedor"),
         QStringLiteral("Listagem por Fornecedor"), QStringLiteral("Listagem Titulos por Fornecedor"),
         QStringLiteral("Codigo Fornecedo ( 0 =Todos)"), true, true, false, true, QStringLiteral("VENCIMENTO"),
         QStringLiteral("DATA DO VENCIMENTO"), QStringLiteral("Contas a Pagar - Relatório de Titulos por Fornecedor"), false},
    };
    return table;
}

const PayablesListing &payablesListing(PayablesListingKind kind)
{
    for (const PayablesListing &l : payablesListings())
        if (l.kind == kind)
            return l;
    // A kind not in the table falls back to the first entry, Settled.
    return payablesListings().first();
}

std::unique_ptr<QueryDataset> payablesListingRows(const QSqlDatabase &db, const PayablesListing &listing,
                                                  const PayablesFilter &filter)
{
    // The date column is the table's, never typed text.
    const QString date = listing.dateColumn;
    QStringList where{date + QStringLiteral(" BETWEEN ? AND ?")};
    QVariantList params{filter.first, filter.last};
    // A filter applies only where the listing shows its box, and zero means every supplier or
    // kind. For example, Issued with supplier 12 adds CODIGO = ?, but its kindList and stateBox
    // are false, so TIPO and BAIXA are never tested.
    if (!listing.supplierLabel.isEmpty() && filter.supplier != 0) {
        where << QStringLiteral("CODIGO = ?");
        params << filter.supplier;
    }
    if (listing.kindList && filter.kind != 0) {
        where << QStringLiteral("TIPO = ?");
        params << filter.kind;
    }
    if (listing.stateBox && filter.state != PayablesFilter::State::All)
        where << (filter.state == PayablesFilter::State::Open ? QStringLiteral("BAIXA IS NULL") : QStringLiteral("BAIXA IS NOT NULL"));
    // %1 gets the joined conditions and %2 the date column again for the order; every value
    // travels in params.
    const QString sql = QStringLiteral("SELECT DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO "
                                       "FROM PAGARQ WHERE %1 ORDER BY %2, DUPLICATA, ID")
                            .arg(where.join(QStringLiteral(" AND ")), date);
    return std::make_unique<QueryDataset>(QStringLiteral("TabPagArq"), db, sql, params);
}
