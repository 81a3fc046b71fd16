/*
 * Collects title copies from TabLocacao, lays them out as label lines in an in-memory table and
 * previews them with TFormEtiqBar. The TitleLabels functions do the work that needs no widgets:
 * newest or inRange read the copies, then labelsOfEach and fillLines turn them into rows of up to
 * three labels. TFormEtiqueta opens TabLocacao in code order when built. Its destructor unfilters,
 * reorders and closes TabLocacao, and closes Table1. On confirm, a read error stops before any row
 * is built, and a row error stops before the preview.
 */
#include "documents/UnitEtiqueta.h"

#include "data/ConnectionLoss.h"
#include "data/Dataset.h"
#include "base/Format.h"
#include "widgets/Input.h"
#include "data/MemDataset.h"
#include "widgets/Messages.h"
#include "shell/SharedState.h"
#include "documents/UnitAjuEti1.h"
#include "documents/UnitEtiqBar.h"
#include "database/UnitTabela.h"
#include "report/ReportBarcode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <optional>

namespace TitleLabels {

namespace {
// Four places are declared per line, though the sheet prints three. CodeSize and NameSize are the
// field widths.
constexpr int Places = 4;
constexpr int CodeSize = 14;
constexpr int NameSize = 25;

QString codeField(int place) { return QStringLiteral("Cod") + QString::number(place + 1); }
QString nameField(int place) { return QStringLiteral("nom") + QString::number(place + 1); }

// Reads the current row, with the name cut to 25 characters.
Copy current(const Dataset &locacao)
{
    return {locacao.text(QStringLiteral("CODIGO")), locacao.text(QStringLiteral("NOME")).left(NameSize)};
}

// Labels of some copies only, printed as if they were all, would be a sheet
// short without a word.
bool unread(const Dataset &locacao, QString *error)
{
    // While the dataset is open the reason is its read error; while it is closed, its closed
    // reason. An empty reason means readable.
    const QString why = locacao.active() ? locacao.readError() : locacao.closedReason();
    if (error)
        *error = why;
    return !why.isEmpty();
}
}

void declareLines(MemDataset &table1)
{
    for (int p = 0; p < Places; ++p)
        table1.addField(codeField(p), QMetaType::QString, CodeSize);
    for (int p = 0; p < Places; ++p)
        table1.addField(nameField(p), QMetaType::QString, NameSize);
}

int countTyped(const QString &typed, bool *ok)
{
    return Format::parseInt(typed, ok);
}

QList<Copy> newest(Dataset &locacao, int count, QString *error)
{
    QList<Copy> copies;
    if (unread(locacao, error))
        return copies;
    // Unfiltered and ordered by ID, so last() lands on the copy registered last.
    locacao.setFiltered(false);
    locacao.setIndexFieldNames(QStringLiteral("ID"));
    locacao.last();
    // Walked back from the newest, so exactly count copies are taken.
    while (!locacao.isEmpty() && copies.size() < count) {
        // Prepending while walking backward keeps the result oldest first. The walk ends when
        // count copies are taken or prior reports the beginning.
        copies.prepend(current(locacao));
        locacao.prior();
        if (locacao.bof())
            break;
    }
    // A read error during the walk empties the result, so no partial sheet is printed.
    if (unread(locacao, error))
        copies.clear();
    return copies;
}

QList<Copy> inRange(Dataset &locacao, const QString &from, const QString &to, QString *error)
{
    QList<Copy> copies;
    if (unread(locacao, error))
        return copies;
    locacao.setIndexFieldNames(QStringLiteral("CODIGO"));
    // The range is inclusive and compared as text, so "10" to "20" also takes "100".
    locacao.setFilter(Predicate::between(QStringLiteral("CODIGO"), from, to));
    locacao.setFiltered(true);
    for (locacao.first(); !locacao.eof(); locacao.next())
        copies.append(current(locacao));
    if (unread(locacao, error))
        copies.clear();
    // The filter is switched off after reading, whether or not an error occurred.
    locacao.setFiltered(false);
    return copies;
}

// Matches the combo's captions: index 0 gives 1, index 1 gives 3, and index 18 gives 54. No
// selection (-1) gives 1.
int labelsOfEach(int index) { return index < 1 ? 1 : 3 * index; }

bool fillLines(MemDataset &table1, const QList<Copy> &copies, int each, int perLine, QString *error)
{
    perLine = qBound(1, perLine, 3);
    std::vector<std::optional<Copy>> labels;
    // Each copy is repeated each times (at least once); an empty optional is a blank place. With
    // each above 1, padding to a multiple of perLine starts the next copy on a new line. For
    // example, copies A and B, each 3, two a line, give lines AA, A_, BB, B_. With each 1, A B C
    // two a line give AB, C_.
    for (const Copy &copy : copies) {
        for (int i = 0; i < qMax(1, each); ++i)
            labels.push_back(copy);
        if (each > 1)
            while (labels.size() % perLine)
                labels.push_back(std::nullopt);
    }
    // Each group of perLine labels becomes one row. Places beyond perLine, and the fourth place,
    // are left unset.
    for (size_t first = 0; first < labels.size(); first += perLine) {
        if (!table1.insert()) {
            if (error)
                *error = table1.lastError();
            return false;
        }
        for (int p = 0; p < perLine && first + p < labels.size(); ++p) {
            if (const auto &label = labels[first + p]) {
                table1.setValue(codeField(p), label->code.left(CodeSize));
                table1.setValue(nameField(p), label->name);
            }
        }
        // A failed post cancels the pending insert. Rows posted before it stay in the table.
        if (!table1.post()) {
            if (error)
                *error = table1.lastError();
            table1.cancel();
            return false;
        }
    }
    return true;
}

}

namespace {

// The sample the operator sees the barcode by, as the labels draw it.
QPixmap sampleBarcode(const QString &data, const QSize &size)
{
    // The pixmap stays plain white when the bars cannot be computed for the data.
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QList<QRectF> bars;
    if (ReportBarcodes::bars(BarcodeType::Code39, data, QRectF(QPointF(0, 0), size), &bars, nullptr)) {
        QPainter painter(&pixmap);
        for (const QRectF &bar : std::as_const(bars))
            painter.fillRect(bar, Qt::black);
    }
    return pixmap;
}

QLineEdit *codeEdit(QWidget *parent, int chars)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(chars);
    // Wide enough for chars zeros, plus 16 pixels for the frame and padding.
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(chars, QLatin1Char('0'))) + 16);
    return e;
}

}

TFormEtiqueta::TFormEtiqueta(QWidget *parent) : ReportDialog(QStringLiteral("Etiquetas Codigo de Barra"), QStringLiteral("Confirmar"), parent)
{
    Table1 = new MemDataset(QStringLiteral("Table1"), this);
    TitleLabels::declareLines(*Table1);
    Table1->createDataset();

    Sample = new QLabel(this);
    Sample->setPixmap(sampleBarcode(QStringLiteral("1234567"), QSize(220, 40)));
    BitBtn3 = new QPushButton(QStringLiteral("Ajutar Etiqueta na folha"), this);
    BitBtn3->setAutoDefault(false);
    auto *sample = new QHBoxLayout;
    sample->addWidget(Sample);
    sample->addStretch();
    sample->addWidget(BitBtn3);
    fields()->addLayout(sample);
    fields()->addWidget(buildCodes());
    fields()->addWidget(buildOptions());

    QList<Dataset *> opened;
    if (TTabela *t = Tabela()) {
        Dataset *locacao = t->TabLocacao;
        // Ordered by code, first and last give the lowest and highest codes, so the range starts
        // out covering every copy.
        locacao->setIndexFieldNames(QStringLiteral("CODIGO"));
        // Unread, the dialog says why and prints nothing; it still closes as usual.
        if (ConnectionLoss::openForScreen(windowTitle(), {locacao}, &opened)) {
            locacao->first();
            Edit1->setText(locacao->text(QStringLiteral("CODIGO")));
            locacao->last();
            Edit2->setText(locacao->text(QStringLiteral("CODIGO")));
            locacao->first();
        } else {
            // Confirm stays disabled, so nothing can be read from the unopened table.
            BitBtn1->setEnabled(false);
        }
    }
    // Enter moves from the two code fields to the count field and then to Confirm.
    Input::enterChain({Edit1, Edit2, Edit3, BitBtn1});
    buttonsAfterFields(Edit1, RadioGroup1.last());
    connect(BitBtn3, &QPushButton::clicked, this, &TFormEtiqueta::BitBtn3Click);
}

QWidget *TFormEtiqueta::buildCodes()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    Edit1 = codeEdit(box, 14);
    Edit2 = codeEdit(box, 14);
    Edit3 = codeEdit(box, 6);
    Edit3->setText(QStringLiteral("10"));
    auto *codes = new QHBoxLayout;
    codes->addWidget(Edit1);
    codes->addWidget(new QLabel(QStringLiteral("a"), box));
    codes->addWidget(Edit2);
    codes->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Codigo"), box), 0, 0);
    grid->addLayout(codes, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ou Imprimir os ultimos filmes cadastrados"), box), 1, 0);
    grid->addWidget(Edit3, 1, 1, Qt::AlignLeft);
    return box;
}

QWidget *TFormEtiqueta::buildOptions()
{
    auto *box = new QWidget(this);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(box);
    // n runs 1, 3, 6, … 54, giving 19 entries; labelsOfEach maps each index back to its n.
    for (int n = 1; n <= 54; n = n == 1 ? 3 : n + 3)
        ComboBox1->addItem(QStringLiteral("%1 de cada").arg(n, 2, 10, QLatin1Char('0')));
    ComboBox1->setCurrentIndex(0);
    Edit4 = new QLineEdit(box);
    Input::upperCase(Edit4);
    Edit4->setMaxLength(40);
    Edit4->setText(CompanyName.toUpper());
    auto *perLine = new QGroupBox(QStringLiteral("| Etiqueta por linha |"), box);
    auto *perLineLayout = new QHBoxLayout(perLine);
    for (const QString &caption : {QStringLiteral("1 p/linha"), QStringLiteral("2 p/linha"), QStringLiteral("3 p/linha")}) {
        auto *radio = new QRadioButton(caption, perLine);
        perLineLayout->addWidget(radio);
        RadioGroup1.append(radio);
    }
    // Three labels a line is the starting choice.
    RadioGroup1.last()->setChecked(true);
    grid->addWidget(new QLabel(QStringLiteral("Opção de impressão"), box), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Nome da Empresa"), box), 1, 0);
    grid->addWidget(Edit4, 1, 1);
    grid->addWidget(perLine, 2, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Modelo da Etiqueta"), box), 3, 0);
    grid->addWidget(new QLabel(QStringLiteral("16,93 x 44,45 mm  pimaco 6089"), box), 3, 1);
    return box;
}

TFormEtiqueta::~TFormEtiqueta()
{
    if (TTabela *t = Tabela()) {
        t->TabLocacao->setFiltered(false);
        t->TabLocacao->setIndexFieldNames(QStringLiteral("Codigo"));
        t->TabLocacao->close();
    }
    Table1->close();
}

int TFormEtiqueta::labelsPerLinePosition() const
{
    for (int i = 0; i < RadioGroup1.size(); ++i)
        if (RadioGroup1[i]->isChecked())
            return i;
    // With no radio checked, the position is 0, which means one label a line.
    return 0;
}

void TFormEtiqueta::BitBtn3Click()
{
    TFormAjuEti1 adjust(this);
    adjust.exec();
}

void TFormEtiqueta::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    bool ok = false;
    // A count of 1 or more reads the newest copies. Zero or a non-number uses the code range, and
    // a non-number also shows 0 in the field.
    const int count = TitleLabels::countTyped(Edit3->text(), &ok);
    if (!ok)
        Edit3->setText(QStringLiteral("0"));
    // Confirm stays disabled while the labels are built; each error path enables it again.
    BitBtn1->setEnabled(false);
    Table1->emptyDataset();
    QString error;
    const QList<TitleLabels::Copy> copies = ok && count >= 1 ? TitleLabels::newest(*t->TabLocacao, count, &error)
                                                             : TitleLabels::inRange(*t->TabLocacao, Edit1->text(), Edit2->text(), &error);
    // The test is on the error text, not on the list, so an empty range with no error goes on to
    // an empty preview.
    if (!error.isEmpty()) {
        Messages::error(QStringLiteral("  Os filmes não puderam ser lidos; nenhuma etiqueta foi impressa.  \n") + error);
        t->TabLocacao->setFiltered(false);
        BitBtn1->setEnabled(true);
        return;
    }
    const int position = labelsPerLinePosition();
    if (!TitleLabels::fillLines(*Table1, copies, TitleLabels::labelsOfEach(ComboBox1->currentIndex()), position + 1, &error)) {
        Messages::error(QStringLiteral("  Não foi possível montar as etiquetas: %1  ").arg(error));
        BitBtn1->setEnabled(true);
        return;
    }
    {
        TFormEtiqBar form(Table1, TitleLabelLayout::read(TitleLabelFile()));
        form.SetLabelsPerLine(position);
        form.SetEmpresa(Edit4->text());
        Table1->first();
        showReport(form);
    }
    t->TabLocacao->setFiltered(false);
    accept();
}
