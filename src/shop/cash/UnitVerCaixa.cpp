/*
 * Cash-number picking shared by the report dialogs. NewCashNumberRow builds the box and its
 * picture button. The button runs PickCashNumber, which reads the entries with LoadCashEntries,
 * shows them in TFormVerCaixa and writes the chosen number back into the box. ReadCashNumber later
 * turns the box's text into a number. Entries travel as text, made by CashEntryText and read back
 * by CashNumberOfEntry.
 */
#include "cash/UnitVerCaixa.h"

#include "base/Format.h"
#include "data/ReadRows.h"
#include "database/UnitLogon.h"
#include "registry/RegistryBoxes.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QString CashEntryText(int caixa, const QDate &data)
{
    // The pattern pads to five digits but never cuts: 42 gives "00042", and 123456 keeps all six.
    return Format::formatFloat(QStringLiteral("00000"), caixa) + QStringLiteral(" - ") + Format::formatDate(data);
}

QString CashNumberOfEntry(const QString &entry)
{
    const QString number = entry.section(QStringLiteral(" - "), 0, 0).trimmed();
    bool ok = false;
    Format::parseInt(number, &ok);
    // Anything that does not parse, including the empty result of a picker closed without a
    // choice, becomes "0". A valid number keeps its leading zeros, as in "00042".
    return ok ? number : QStringLiteral("0");
}

bool LoadCashEntries(const QSqlDatabase &db, QStringList *entries, QString *error)
{
    entries->clear();
    QSqlQuery q(db);
    const bool read = ReadRows::run(q, QStringLiteral("SELECT CAIXA, MIN(DATA) FROM FATURA WHERE CAIXA <> 0 GROUP BY CAIXA ORDER BY CAIXA"), {},
                                    [&](const QSqlQuery &row) {
                                        entries->append(CashEntryText(row.value(0).toInt(), row.value(1).toDate()));
                                        return true;
                                    },
                                    error);
    // Rows read before a failure are dropped, so a failed read leaves an empty list, never a
    // partial one.
    if (!read)
        entries->clear();
    return read;
}

TFormVerCaixa::TFormVerCaixa(const QStringList &entries, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("FormVerCaixa"));
    auto *help = new QVBoxLayout;
    for (const char *line : {"Selecione o", "caixa na ", "tabela ao lado", "e tecle Enter", "ou dois clicks ", "no mouse"})
        help->addWidget(new QLabel(QString::fromUtf8(line), this));
    help->addStretch();
    ListBox1 = new QListWidget(this);
    ListBox1->addItems(entries);
    // Wide enough for a six-digit entry, plus 40 pixels.
    ListBox1->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000 - 00/00/00")) + 40);
    // The first entry is the one Enter takes until the arrows move.
    if (ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(help);
    layout->addWidget(ListBox1, 1);

    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    Input::onKey(ListBox1, [this](QKeyEvent *event) {
        const QString typed = event->text();
        // Escape closes without a choice, as the close box does.
        if (Input::isEnterKey(event) || (!typed.isEmpty() && typed.at(0).isPrint())) {
            choose();
            return true;
        }
        return false;
    });
    ListBox1->setFocus();
}

void TFormVerCaixa::choose()
{
    const QListWidgetItem *item = ListBox1->currentItem();
    // An item that is current but not selected yields "0".
    m_result = item && item->isSelected() ? item->text() : QStringLiteral("0");
    accept();
}

void PickCashNumber(QLineEdit *edit, QWidget *parent)
{
    QStringList entries;
    QString error = QStringLiteral("Sem conexão com o banco de dados");
    TLOGON *logon = TLOGON::instance();
    if (!logon || !LoadCashEntries(logon->Logon(), &entries, &error)) {
        Messages::error(error);
        return;
    }
    TFormVerCaixa picker(entries, parent);
    picker.exec();
    // Written whatever way the picker closed, so closing without a choice puts "0" in the box.
    edit->setText(CashNumberOfEntry(picker.Result()));
    edit->setFocus();
}

bool ReadCashNumber(QLineEdit *edit, int *cash)
{
    // A text that is not a whole number throws ConversionError. The box is then focused and
    // selected so it can be retyped.
    try {
        *cash = Format::toInt(edit->text());
    } catch (const ConversionError &e) {
        Messages::error(e.message());
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

CashNumberRow NewCashNumberRow(const QString &caption, QWidget *parent)
{
    CashNumberRow row;
    row.layout = new QHBoxLayout;
    row.box = new QLineEdit(parent);
    Input::digitsOnly(row.box);
    // Nine digits at most, so any accepted text, up to 999999999, fits in an int.
    row.box->setMaxLength(9);
    RegistryBoxes::fitToCharacters(row.box, 9);
    row.picker = new QToolButton(parent);
    row.picker->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    row.picker->setToolTip(QStringLiteral("Caixas com vendas"));
    // The connection has parent as its context, so it ends when parent is destroyed. The lambda
    // holds the box and parent as pointers.
    QObject::connect(row.picker, &QToolButton::clicked, parent, [box = row.box, parent] { PickCashNumber(box, parent); });
    row.layout->addWidget(new QLabel(caption, parent));
    row.layout->addWidget(row.box);
    row.layout->addWidget(row.picker);
    row.layout->addStretch();
    return row;
}
