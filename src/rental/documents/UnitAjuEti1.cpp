/*
 * Loads, edits and saves the title-label positions in six fields, reading the file over the title
 * label layout's defaults and writing it back through LabelFields. The constructor builds the
 * fields and buttons, then fills the fields from the file. Confirmar saves and closes, Restaurar
 * Padrão only refills the fields with the defaults, and Retornar closes without writing.
 */
#include "documents/UnitAjuEti1.h"

#include "widgets/Input.h"
#include "documents/LabelFields.h"
#include "widgets/Messages.h"
#include "documents/UnitEtiqBar.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QStringList LoadTitleLabelFields(const QString &path)
{
    return LabelFields::load(path, TitleLabelLayout::defaultLines());
}

bool SaveTitleLabelFields(const QString &path, const QStringList &fields, QString *error)
{
    return LabelFields::save(path, fields, error);
}

namespace {
QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false); // Enter walks the fields
    return b;
}
}

TFormAjuEti1::TFormAjuEti1(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Ajustar Etiqueta :."));
    const QStringList captions{QStringLiteral("Distância de uma etiqueta para outra (Vertical)"),
                               QStringLiteral("Distância da Etiqueta margem para 1 (Horizontal)"),
                               QStringLiteral("Distância da Etiqueta 1 para a 2 (Horizontal)"),
                               QStringLiteral("Distância da Etiqueta 2 para a 3 (Horizontal)"),
                               QStringLiteral("Distância da Etiqueta 3 para a 4 (Horizontal)"),
                               QStringLiteral("Alinhamento do top da Etiqueta (Vertical)")};
    auto *form = new QFormLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto *edit = new QLineEdit(this);
        // Six characters at most; the width fits six zeros plus 16 pixels of room.
        edit->setMaxLength(6);
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
        auto *label = new QLabel(captions[i], this);
        form->addRow(label, edit);
        // Edits keeps the file's line order, so field i is line i+1 for fieldTexts and
        // setFieldTexts.
        Edits.append(edit);
        if (i == 4) {
            // Kept in the file for the sheets that have a fourth label; the report prints three.
            label->hide();
            edit->hide();
        }
    }
    BitBtn1 = button(QStringLiteral("Confirmar"), this);
    BitBtn2 = button(QStringLiteral("Restaurar Padrão"), this);
    BitBtn3 = button(QStringLiteral("Retornar"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Coordenadas informadas em Pixels"), this));
    layout->addWidget(new QLabel(QStringLiteral("Somente informar numeros inteiros"), this));
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The hidden fifth field is loaded too, so a save writes its line back rather than dropping
    // it.
    setFieldTexts(LoadTitleLabelFields(TitleLabelFile()));
    // The chain lists all six fields, then Confirmar.
    QList<QWidget *> chain(Edits.begin(), Edits.end());
    chain.append(BitBtn1);
    Input::enterChain(chain);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormAjuEti1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormAjuEti1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TFormAjuEti1::fieldTexts() const
{
    QStringList texts;
    for (const QLineEdit *e : Edits)
        texts.append(e->text());
    return texts;
}

void TFormAjuEti1::setFieldTexts(const QStringList &texts)
{
    for (int i = 0; i < Edits.size(); ++i)
        Edits[i]->setText(texts.value(i));
}

void TFormAjuEti1::BitBtn1Click()
{
    QString error;
    // On failure the dialog stays open with the typed values, so the operator can retry or return.
    if (!SaveTitleLabelFields(TitleLabelFile(), fieldTexts(), &error)) {
        Messages::error(QStringLiteral("  Não foi possível gravar as posições da etiqueta: %1  ").arg(error));
        return;
    }
    accept();
}

void TFormAjuEti1::BitBtn2Click()
{
    // Nothing is written until Confirmar; Retornar after this keeps the file as it was.
    setFieldTexts(TitleLabelLayout::defaultLines());
}
