#include "reports/UnitRelPro.h"

#include "data/Dataset.h"
#include "base/Format.h"
#include "widgets/Messages.h"
#include "shell/UnitBiblioteca.h"
#include "reports/UnitRelProQui.h"
#include "database/UnitTabela.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString AllCopies = QStringLiteral("Todos os produtos");

// With no Tabela the list is empty, so the constructor and the destructor open and close nothing.
QList<Dataset *> datasets()
{
    TTabela *t = Tabela();
    if (!t)
        return {};
    return {t->TabLocacao, t->TabLocarTip, t->TabGenero, t->TabLocarTab};
}
}

QString TypeEntry(int code, const QString &name)
{
    // Pads the code on the left to three digits: type 7 gives "007 - " followed by the name.
    return FormatFloatPadLeft(QStringLiteral("000"), 3, code) + QStringLiteral(" - ") + name;
}

std::optional<int> ChosenType(const QString &text, const QVariant &entryCode)
{
    // An entry of the list carries its type's code: "1000 - NAME" is type
    // 1000, not the 100 its first three characters would say.
    if (entryCode.isValid())
        return entryCode.toInt();
    if (text.startsWith(QStringLiteral("Tod")))
        return std::nullopt;
    // Typed by hand: the code before " - ", or the whole text.
    const qsizetype dash = text.indexOf(QStringLiteral(" - "));
    // Typed "12 - X" and typed "12" both give 12; text that is no number makes Format::toInt raise
    // ConversionError, and the caller catches it.
    return Format::toInt((dash >= 0 ? text.left(dash) : text).trimmed());
}

TFormRelPro::TFormRelPro(QWidget *parent) : ReportDialog(QStringLiteral("Relação dos produtos"), QStringLiteral("Imprimir"), parent)
{
    auto *panel = new QGroupBox(QStringLiteral("Listagem dos produtos"), this);
    auto *panelLayout = new QVBoxLayout(panel);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumWidth(240);
    auto *type = new QHBoxLayout;
    type->addWidget(new QLabel(QStringLiteral("Tipo/Produto"), panel));
    type->addWidget(ComboBox1, 1);
    panelLayout->addLayout(type);
    auto *order = new QGroupBox(QStringLiteral("|  Ordem da Listagem |"), panel);
    auto *orderLayout = new QHBoxLayout(order);
    PorCodigo = new QRadioButton(QStringLiteral("Por Codigo"), order);
    PorNome = new QRadioButton(QStringLiteral("Por Nome"), order);
    PorCodigo->setChecked(true);
    orderLayout->addWidget(PorCodigo);
    orderLayout->addWidget(PorNome);
    panelLayout->addWidget(order);
    fields()->addWidget(panel);

    for (Dataset *ds : datasets())
        ds->open();
    ComboBox1->addItem(AllCopies);
    if (TTabela *t = Tabela()) {
        for (t->TabLocarTip->first(); !t->TabLocarTip->eof(); t->TabLocarTip->next()) {
            const int code = t->TabLocarTip->asInt(QStringLiteral("CODIGO"));
            // The code is stored as the entry's data, so ChosenType never has to read it back from
            // the padded text.
            ComboBox1->addItem(TypeEntry(code, t->TabLocarTip->text(QStringLiteral("NOME"))), code);
        }
        t->TabLocarTip->first();
    }
    ComboBox1->setCurrentIndex(0);
    buttonsAfterFields(ComboBox1, PorNome);
}

TFormRelPro::~TFormRelPro()
{
    for (Dataset *ds : datasets())
        ds->close();
}

void TFormRelPro::BitBtn1Click()
{
    TTabela *t = Tabela();
    if (!t)
        return;
    const QString text = ComboBox1->currentText();
    // findText looks for an exact match among the entries; only a text equal to an entry passes on
    // that entry's code, and any other text is parsed.
    const int entry = ComboBox1->findText(text);
    std::optional<int> type;
    try {
        type = ChosenType(text, entry >= 0 ? ComboBox1->itemData(entry) : QVariant());
    } catch (const ConversionError &e) {
        // Typed text that is not a type code: no filter is built from it.
        Messages::error(e.message());
        return;
    }
    Dataset *copies = t->TabLocacao;
    // Cleared first, so that an all-types run lists every copy whatever filter was set before.
    copies->setFiltered(false);
    if (type) {
        copies->setFilter(Predicate::equal(QStringLiteral("TIPO"), *type));
        copies->setFiltered(true);
    }
    BitBtn1->setEnabled(false);
    copies->setIndexFieldNames(PorNome->isChecked() ? QStringLiteral("NOME") : QStringLiteral("CODIGO"));
    {
        TFormRelProQui form(copies, t->TabEmpresa);
        showReport(form);
    }
    // The filter is dropped after the preview, so TabLocacao is whole again once the dialog
    // closes.
    copies->setFiltered(false);
    accept();
}
