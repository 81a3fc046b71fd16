/*
 * Builds a dialog for one small table from a Definition: line edits bound to the dataset through
 * RegistryBoxes, a grid of the same fields and five buttons. While the dialog is open, the
 * dataset's beforePost hook is wrapped with this editor's required-field check. closeRows undoes
 * this on finish or destruction: it drops unposted changes, closes the dataset and gives the old
 * hook back.
 */
#include "catalog/CodeTableEditor.h"

#include "data/Dataset.h"
#include "data/DatasetModel.h"
#include "widgets/Input.h"
#include "widgets/Messages.h"
#include "search/NameSearchDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

void addLines(QVBoxLayout *layout, const QStringList &lines, QWidget *parent)
{
    for (const QString &line : lines) {
        auto *label = new QLabel(line, parent);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
}

}

CodeTableEditor::CodeTableEditor(const Definition &definition, QWidget *parent)
    : QDialog(parent)
    , m_def(definition)
{
    setWindowTitle(m_def.caption);
    Dataset *rows = m_def.rows;
    // The order is set before the dataset opens.
    rows->setIndexFieldNames(m_def.order);
    // A failed open is only reported; the dialog is still built, over a closed dataset.
    if (!rows->open())
        Messages::error(rows->lastError());
    // However the row is posted: "Confirmar", "Retornar", a move in the grid.
    if (!m_def.required.isEmpty()) {
        // The hook already on the dataset is kept and runs first, and complete() runs only when it
        // passes.
        m_otherCheck = rows->beforePost;
        // The lambda holds this, which is why closeRows must restore the old hook before the
        // editor is gone.
        rows->beforePost = [this](Dataset &d) { return (!m_otherCheck || m_otherCheck(d)) && complete(); };
    }

    auto *boxSide = new QVBoxLayout;
    auto *form = new QFormLayout;
    Boxes = RegistryBoxes::add(form, rows, m_def.boxes);
    boxSide->addLayout(form);
    addLines(boxSide, m_def.boxNotes, this);
    boxSide->addStretch();

    QStringList fields, captions;
    for (const RegistryBoxes::Box &box : std::as_const(m_def.boxes)) {
        fields << QString::fromLatin1(box.field);
        captions << QString::fromUtf8(box.label);
    }
    Grid = makeSearchGrid(*rows, fields, captions, this);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // A move in the grid posts the row being edited; a refusal keeps it.
    connect(qobject_cast<DatasetModel *>(Grid->model()), &DatasetModel::refused, this, [](const QString &error) {
        Messages::error(QStringLiteral("** O registro não foi gravado\n") + error);
    });
    auto *gridSide = new QVBoxLayout;
    gridSide->addWidget(Grid, 1);
    addLines(gridSide, m_def.gridNotes, this);

    auto *panes = new QHBoxLayout;
    panes->addLayout(boxSide);
    panes->addLayout(gridSide, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panes, 1);
    layout->addWidget(makeButtons());
    resize(760, 460);

    // Enter walks the boxes in definition order, then reaches Confirmar.
    QList<QWidget *> chain(Boxes.cbegin(), Boxes.cend());
    chain << BtnConfirmar;
    Input::enterChain(chain);
    // finished fires on accept and on any other close; closeRows then runs again from the
    // destructor, where the cleared required list keeps the hook from being restored a second
    // time.
    connect(this, &QDialog::finished, this, &CodeTableEditor::closeRows);
}

CodeTableEditor::~CodeTableEditor() { closeRows(); }

QWidget *CodeTableEditor::makeButtons()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Confirmar has no handler in this table because ConfirmarClick returns bool and does not fit
    // the void member pointer; it is connected below.
    const struct { QPushButton **button; const char *caption; void (CodeTableEditor::*click)(); } buttons[] = {
        {&BtnInserir, "Inserir", &CodeTableEditor::InserirClick},
        {&BtnAlterar, "Alterar", &CodeTableEditor::AlterarClick},
        {&BtnConfirmar, "Confirmar", nullptr},
        {&BtnExcluir, "Excluir", &CodeTableEditor::ExcluirClick},
        {&BtnRetornar, "Retornar", &CodeTableEditor::RetornarClick},
    };
    for (const auto &b : buttons) {
        *b.button = new QPushButton(QString::fromUtf8(b.caption), bar);
        (*b.button)->setAutoDefault(false);
        row->addWidget(*b.button);
        if (b.click)
            connect(*b.button, &QPushButton::clicked, this, b.click);
    }
    connect(BtnConfirmar, &QPushButton::clicked, this, &CodeTableEditor::ConfirmarClick);
    row->addStretch();
    return bar;
}

void CodeTableEditor::focusFirstBox()
{
    if (!Boxes.isEmpty())
        Boxes.first()->setFocus(Qt::OtherFocusReason);
}

void CodeTableEditor::closeRows()
{
    // Whatever was not posted goes with the screen.
    RegistryBoxes::drop(*m_def.rows);
    m_def.rows->close();
    if (!m_def.required.isEmpty()) {
        m_def.rows->beforePost = m_otherCheck;
        m_def.required.clear();
    }
}

// A row without a value its table cannot do without (a day not charged
// without its date) would be a lost entry: it is refused before it reaches
// the database, with the reason and the focus in the box to fill.
bool CodeTableEditor::complete()
{
    Dataset &rows = *m_def.rows;
    for (const QString &field : std::as_const(m_def.required)) {
        const QVariant value = rows.value(field);
        // Example: a field holding only spaces counts as missing.
        if (!value.isNull() && !value.toString().trimmed().isEmpty()) // an invalid date reads as empty text
            continue;
        QString label = field;
        // The loop does not stop at a match: every box bound to the field, compared
        // case-insensitively, gets the focus, and the label of the last match is used.
        for (qsizetype i = 0; i < m_def.boxes.size(); ++i) {
            if (field.compare(QString::fromLatin1(m_def.boxes.at(i).field), Qt::CaseInsensitive) != 0)
                continue;
            label = QString::fromUtf8(m_def.boxes.at(i).label);
            if (i < Boxes.size())
                Boxes.at(i)->setFocus(Qt::OtherFocusReason);
        }
        // Example: required field DATA with a box labelled "Data" gives: O campo "Data" precisa
        // ser preenchido. The text becomes the dataset's last error, so it travels as the reason
        // for the refused post.
        rows.setLastError(QStringLiteral("O campo \"%1\" precisa ser preenchido.").arg(label));
        return false;
    }
    return true;
}

void CodeTableEditor::InserirClick()
{
    // A pending row is posted first; a refusal keeps it on screen.
    if (ConfirmarClick() && !m_def.rows->insert())
        Messages::error(m_def.rows->lastError());
    focusFirstBox();
}

void CodeTableEditor::AlterarClick()
{
    Dataset &rows = *m_def.rows;
    // On an empty table Alterar only moves the focus.
    if (!rows.isEmpty() && !rows.edit())
        Messages::error(rows.lastError());
    focusFirstBox();
}

bool CodeTableEditor::ConfirmarClick() { return RegistryBoxes::post(*m_def.rows); }

void CodeTableEditor::ExcluirClick()
{
    Dataset &rows = *m_def.rows;
    // An empty table with no row being inserted has nothing to delete; a row being inserted is
    // removed even when the table is empty.
    if (rows.state() != Dataset::State::Insert && rows.isEmpty())
        return;
    if (!rows.remove())
        Messages::error(QStringLiteral("** O registro não foi excluído\n") + rows.lastError());
}

void CodeTableEditor::RetornarClick()
{
    // A refused post keeps the dialog open with the row still pending.
    if (ConfirmarClick())
        accept();
}
