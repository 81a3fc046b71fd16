/*
 * Builds the ledger query for one supplier and a period, and lays out the ledger card that prints
 * it. The report takes the query dataset as its rows. Its two amount columns are closures that
 * read the current row each time a detail line prints. SetFornecedor and SetPeriodo fill two
 * header lines after construction, and "EMPRESA" takes CompanyName when it is read.
 */
#include "payables/UnitFicPQui.h"

#include "base/Amount.h"
#include "data/Dataset.h"
#include "data/QueryDataset.h"
#include "shell/SharedState.h"
#include "shell/UnitBiblioteca.h"

namespace {

constexpr double H = ReportForm::LineHeight;

ReportHeaderSpec headerSpec()
{
    ReportHeaderSpec spec;
    spec.title = QStringLiteral("Contas a Pagar - Ficha de conta Corrente");
    ReportHeaderLine empresa;
    empresa.caption = QStringLiteral("EMPRESA");
    empresa.value = [] { return CompanyName; };
    ReportHeaderLine fornecedor;
    fornecedor.caption = QStringLiteral("FORNECEDOR");
    ReportHeaderLine periodo;
    periodo.caption = QStringLiteral("PERIODO");
    spec.lines = {empresa, fornecedor, periodo};
    spec.showPage = true;
    return spec;
}

}

std::unique_ptr<QueryDataset> supplierLedgerRows(const QSqlDatabase &db, int supplier, const QDate &first, const QDate &last)
{
    // The three values bind in order to the placeholders: the code, then the first and last dates,
    // with BETWEEN including both ends. Sorting on CODIGO first changes nothing for a single
    // supplier; ID then orders rows that share a date.
    return std::make_unique<QueryDataset>(
        QStringLiteral("TabPagFic"), db,
        QStringLiteral("SELECT DATA, DUPLICATA, VALOR, DC FROM PAGFIC WHERE CODIGO = ? AND DATA BETWEEN ? AND ? ORDER BY CODIGO, DATA, ID"),
        QVariantList{supplier, first, last});
}

TFormFicPQui::TFormFicPQui(Dataset *ledger)
    : ReportForm(ledger, nullptr, PageSetup::a4(), ExportFormat::RichText | ExportFormat::Spreadsheet | ExportFormat::Text,
                 headerSpec())
{
    // The date takes 0 to 20 on the line, and the title number printed under "HISTORICO" takes 22
    // to 62; the amounts follow at 70 and 100.
    addColumns({{QStringLiteral("DATA"), QStringLiteral("DATA"), 0, 20},
                {QStringLiteral("HISTORICO"), QStringLiteral("DUPLICATA"), 22, 40}});
    ReportBand *head = m_report.columnHeader();
    head->addText({70, 0, 28, H}, QStringLiteral("DEBITO"), Qt::AlignRight);
    head->addText({100, 0, 28, H}, QStringLiteral("CREDITO"), Qt::AlignRight);
    // Each amount column prints VALOR only when the row's trimmed DC matches it, and 0 otherwise.
    // For example, VALOR 150 with DC "D" gives 150,00 under DEBITO and 0,00 under CREDITO. Any DC
    // other than "D" counts as credit.
    const auto amount = [ledger](bool debit) {
        return [ledger, debit] {
            const bool isDebit = ledger->text(QStringLiteral("DC")).trimmed() == QLatin1String("D");
            // VALOR goes through Amount as whole cents before it is printed.
            const qint64 cents = isDebit == debit ? Amount::fromDouble(ledger->asDouble(QStringLiteral("VALOR"))) : 0;
            return QVariant(Amount::toDouble(cents));
        };
    };
    ReportBand *detail = m_report.detail();
    detail->addValue({70, 0, 28, H}, amount(true), QStringLiteral("#,##0.00"), Qt::AlignRight);
    detail->addValue({100, 0, 28, H}, amount(false), QStringLiteral("#,##0.00"), Qt::AlignRight);
}

void TFormFicPQui::SetFornecedor(int code, const QString &name)
{
    // For example, code 42 and name X give five spaces, "42", "  -  " and X.
    header().value(QStringLiteral("FORNECEDOR"))->setText(FormatFloatPadLeft(QStringLiteral("#0"), 7, code) + QStringLiteral("  -  ") + name);
}

void TFormFicPQui::SetPeriodo(const QString &first, const QString &last)
{
    header().value(QStringLiteral("PERIODO"))->setText(first + QStringLiteral(" A ") + last);
}
