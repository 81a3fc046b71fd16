/*
 * Shows a fixed note on capturing customer photos. Its ten lines, blank ones included, are joined
 * with newlines into one label above a right-aligned "Retornar" button that accepts the dialog.
 * The fixed size constraint fits the dialog to its text, and it cannot be resized.
 */
#include "tools/UnitAjuFoto.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAjuFoto::TFormAjuFoto(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Auxiliar com a fotografia"));
    const QStringList lines = {
        QStringLiteral("A foto do cliente poderá ser capturada, utilizando uma WebCam, "),
        QStringLiteral("um Scanner ou uma maquina digital."),
        QString(),
        QStringLiteral("O tipo da Imagem JPG (JPEG)"),
        QString(),
        QStringLiteral("Tente fazer a foto a menor possivel, para que não ocupe muita "),
        QStringLiteral("memoria"),
        QString(),
        QStringLiteral("apos a captura delete a foto do seu computador para liberar mais "),
        QStringLiteral("espaço, pois a mesma ja foi gravada em um arquivo de dados"),
    };
    auto *text = new QLabel(lines.join(QLatin1Char('\n')), this);
    // Plain text makes the label show the lines exactly as written, without any rich-text
    // detection.
    text->setTextFormat(Qt::PlainText);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnRetornar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
}
