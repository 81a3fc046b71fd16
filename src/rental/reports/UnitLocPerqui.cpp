#include "reports/UnitLocPerqui.h"

#include "data/MemDataset.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"
#include "shell/UnitBiblioteca.h"

#include <QHash>
#include <map>

TFormLocPerqui::TFormLocPerqui(Dataset *tabBalancete, Dataset *tabEmpresa)
    : ReportForm(tabBalancete, tabEmpresa, PageSetup::letter(), ExportFormats(), [tabEmpresa] {
          ReportHeaderSpec spec = CompanyHeader::spec(QStringLiteral("Relatorio de Produtos Locados"), tabEmpresa, true);
          spec.dateCaption.clear();
          spec.dateIsText = true;
          return spec;
      }())
{
    addColumns({{QStringLiteral("Codigo"), QStringLiteral("Codigo"), 0, 20, Qt::AlignLeft, QStringLiteral("0")},
                {QStringLiteral("Filme"), QStringLiteral("Cliente"), 22, 70},
                {QStringLiteral("Tipo"), QStringLiteral("Classe"), 95, 35},
                {QStringLiteral("Locação Periodo"), QStringLiteral("Entrada"), 132, 28, Qt::AlignRight, QStringLiteral("0")},
                {QStringLiteral("Vlr Total"), QStringLiteral("Valor"), 162, 28, Qt::AlignRight, QStringLiteral("0.00")}});
    m_entrada = addSum(QStringLiteral("Entrada"));
    m_valor = addSum(QStringLiteral("Valor"));
    ReportBand *summary = m_report.summary();
    summary->setHeight(LineHeight + 3);
    summary->addLine({132, 0.5, 58, 0});
    summary->addText({0, 1.5, 30, LineHeight}, QStringLiteral("Totais"));
    // Twelve characters, right-aligned, as the text columns print them.
    summary->addValue({132, 1.5, 28, LineHeight}, [this] {
        return FormatFloatPadLeft(QStringLiteral("0"), 12, m_entrada->value());
    }, QString(), Qt::AlignRight);
    summary->addValue({162, 1.5, 28, LineHeight}, [this] {
        return FormatFloatPadLeft(QStringLiteral("0.00"), 12, m_valor->value());
    }, QString(), Qt::AlignRight);
}

void TFormLocPerqui::SetPeriodo(const QString &line)
{
    header().date->setText(line);
}

namespace {

struct Copy
{
    QString name, type;
    double price = 0; // of its price table now
};

// The copy code as the work table's integer column takes it; false for letters or too many digits.
bool copyNumber(const QString &code, int *number)
{
    const QString t = code.trimmed();
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (!c.isDigit())
            return false;
    }
    bool ok = false;
    *number = t.toInt(&ok);
    return ok;
}

}

void DeclarePeriodRows(MemDataset &rows)
{
    rows.addField(QStringLiteral("Codigo"), QMetaType::Int);
    rows.addField(QStringLiteral("Cliente"), QMetaType::QString, 30);
    rows.addField(QStringLiteral("Classe"), QMetaType::QString, 20);
    rows.addField(QStringLiteral("Entrada"), QMetaType::Double);
    rows.addField(QStringLiteral("Valor"), QMetaType::Double, 0, QStringLiteral("0.00"));
    rows.setIndexFieldNames(QStringLiteral("Codigo"));
}

bool BuildPeriodRows(const PeriodSources &s, const QDate &first, const QDate &last, const QString &type, MemDataset &out,
                     QString *error, const std::function<void(int)> &progress)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // The catalog, the prices and the history as they stand at one moment,
    // read in one transaction rather than one for each window of rows.
    std::unique_ptr<ReadScope> reads;
    if (const auto *table = qobject_cast<const TableDataset *>(s.hist))
        reads = std::make_unique<ReadScope>(table->connectionName());
    out.createDataset();
    out.setIndexFieldNames(QStringLiteral("Codigo"));
    // A source that is not open would count as no rentals, no copies or no prices.
    for (const Dataset *source : {s.hist, s.copies, s.prices})
        if (!source->active())
            return fail(source->closedReason());
    const QString chosen = type.trimmed();
    const bool everyType = chosen == QStringLiteral("TODOS");

    // The catalog and the price tables once, not a locate per rental: as
    // many entries as copies, whatever the length of the history.
    QHash<QString, double> prices;
    for (s.prices->first(); !s.prices->eof(); s.prices->next()) {
        const QString code = s.prices->text(QStringLiteral("CODIGO"));
        if (!prices.contains(code))
            prices.insert(code, s.prices->asDouble(QStringLiteral("VALOR")));
    }
    if (!s.prices->readError().isEmpty())
        return fail(s.prices->readError());
    QHash<QString, Copy> copies;
    QString copiesError;
    s.copies->scanRows({QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("NomeTipo"), QStringLiteral("VALOR")},
                       [&copies, &prices](const QVariantList &copy) {
                           const QString code = copy.at(0).toString();
                           if (!copies.contains(code)) // the first in the catalog's order, as a locate finds it
                               copies.insert(code, Copy{copy.at(1).toString(), copy.at(2).toString(), prices.value(copy.at(3).toString())});
                           return true;
                       }, &copiesError);
    // A walk cut short by a failed read would leave rentals unpriced or uncounted.
    if (!copiesError.isEmpty())
        return fail(copiesError);

    struct Line { QString name, type; int count = 0; double amount = 0; };
    std::map<int, Line> lines;
    // Only the period's rows are read: the same rows the whole walk would count.
    s.hist->setFilter(Predicate::between(QStringLiteral("DATA"), first, last));
    s.hist->setFiltered(true);
    const int total = progress ? std::max(1, s.hist->recordCount()) : 1;
    int read = 0, shown = -1;
    QString histError;
    s.hist->scanRows({QStringLiteral("DATA"), QStringLiteral("CODFILME")}, [&](const QVariantList &rental) {
        ++read;
        if (progress && read * 100 / total != shown)
            progress(shown = read * 100 / total);
        const QDate day = rental.at(0).toDate();
        if (day < first || day > last)
            return true;
        const QString code = rental.at(1).toString();
        const auto copy = copies.constFind(code);
        const bool known = copy != copies.constEnd();
        if (!everyType && (!known || copy->type.trimmed() != chosen))
            return true;
        int number = 0;
        if (!copyNumber(code, &number))
            return true; // the row cannot take this code: the rental is left out
        Line &line = lines[number];
        if (line.count == 0 && known) {
            line.name = copy->name;
            line.type = copy->type;
        }
        ++line.count;
        if (known)
            line.amount += copy->price;
        return true;
    }, &histError);
    s.hist->setFiltered(false);
    if (!histError.isEmpty())
        return fail(histError);
    if (progress)
        progress(100);

    // As many lines as copies: the catalog goes first (the lines share its
    // texts), and each line as its row is made, so that the two are never
    // held whole at once.
    copies = QHash<QString, Copy>();
    for (auto it = lines.begin(); it != lines.end(); it = lines.erase(it)) {
        const int number = it->first;
        const Line &line = it->second;
        if (!out.insert())
            return fail(out.lastError());
        out.setValue(QStringLiteral("Codigo"), number);
        out.setValue(QStringLiteral("Cliente"), line.name.left(30));
        out.setValue(QStringLiteral("Classe"), line.type.left(20));
        out.setValue(QStringLiteral("Entrada"), double(line.count));
        out.setValue(QStringLiteral("Valor"), line.amount);
        if (!out.post()) {
            out.cancel();
            return fail(out.lastError());
        }
    }
    return true;
}
