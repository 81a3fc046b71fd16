/*
 * Reads the rental history of one copy and shows it as text. TitleHistoryLines runs one
 * parameterised statement over LOCARHIST, taking each customer's name from CLIENTES inside that
 * statement, and formats one line per row. The dialog takes the code of the row current in
 * TabLocacao, reads on that table's own connection, reports a failed read in a message, and then
 * shows whatever lines were produced.
 */
#include "catalog/UnitHistFilme.h"

#include "base/Format.h"
#include "widgets/Messages.h"
#include "data/SqlSteps.h"
#include "shell/UnitBiblioteca.h"
#include "database/UnitTabela.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QVBoxLayout>

bool TitleHistoryLines(const QSqlDatabase &db, const QString &code, QStringList *lines, QString *error)
{
    // The name in the same statement: a look-up per row would cost a
    // statement per rental.
    QSqlQuery q(db);
    if (!SqlSteps::run(q,
                        QStringLiteral("SELECT h.DATA, h.CODIGO, (SELECT FIRST 1 c.NOME FROM CLIENTES c WHERE c.CODIGO = h.CODIGO "
                                       "ORDER BY c.CODIGO, c.ID) FROM LOCARHIST h WHERE h.CODFILME = ? ORDER BY h.CODFILME, h.ID"),
                        {code}, error))
        return false;
    // Cleared only after the statement has run, so a failed run leaves the caller's list as it
    // was.
    lines->clear();
    while (q.next())
        *lines << Format::formatDate(q.value(0).toDate()) + QStringLiteral(" - ")
                      + FormatFloatPadLeft(QStringLiteral("#0"), 10, q.value(1).toDouble()) + QStringLiteral(" - ")
                      + (q.value(2).isNull() ? QStringLiteral("(cliente não cadastrado)") : q.value(2).toString());
    // Checked after the loop, so an error while fetching returns false even when some lines were
    // already added.
    if (q.lastError().isValid())
        return SqlSteps::failed(q, error);
    return true;
}

TFormHistFilme::TFormHistFilme(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Histórico do Filme"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setMinimumSize(560, 320);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    BtnRetornar->setAutoDefault(false);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRetornar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    BtnRetornar->setFocus();

    TableDataset *copies = Tabela() ? Tabela()->TabLocacao : nullptr;
    // Without the data module the box stays empty.
    if (!copies)
        return;
    // A closed table gives an empty code.
    const QString code = copies->active() ? copies->text(QStringLiteral("CODIGO")) : QString();
    QStringList lines;
    QString error;
    // False asks QSqlDatabase not to open the connection if it is closed.
    if (!TitleHistoryLines(QSqlDatabase::database(copies->connectionName(), false), code, &lines, &error))
        Messages::error(QStringLiteral("** O histórico não pôde ser lido\n") + error);
    // Set even after a failure, so lines read before the error still show.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}
