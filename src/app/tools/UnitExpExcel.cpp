/*
 * Builds the export screen: three export buttons, a progress bar at zero and "Retornar". Only
 * "Retornar" is connected, and it accepts the dialog; the export buttons get no handler here.
 */
#include "tools/UnitExpExcel.h"

#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TFormExpExcel::TFormExpExcel(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exporta para Excel"));
    BtnFilmes = new QPushButton(QStringLiteral("Exportar Arquivo de Fimes"), this);
    BtnFornecedores = new QPushButton(QStringLiteral("Exportar Arquivo de Fornecedores"), this);
    BtnClientes = new QPushButton(QStringLiteral("Exportar Arquivo de Clientes"), this);
    BtnRetornar = new QPushButton(QStringLiteral("Retornar"), this);
    Progresso = new QProgressBar(this);
    Progresso->setValue(0);
    auto *layout = new QVBoxLayout(this);
    for (QPushButton *b : {BtnFilmes, BtnFornecedores, BtnClientes}) {
        b->setAutoDefault(false);
        layout->addWidget(b);
    }
    layout->addWidget(Progresso);
    layout->addWidget(BtnRetornar);
    // The dialog keeps the size its contents ask for, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtnRetornar, &QPushButton::clicked, this, &QDialog::accept);
}
