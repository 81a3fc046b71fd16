/*
 * Builds the dialog shown when the server cannot be reached: a bold title, the server address,
 * advice for the local network and for terminals, and the Abortar and Conectar buttons.
 */
#include "UnitErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormErro::TFormErro(const QString &serverAddress, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Problema da Conexão :."));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Erro ao Conectar com o servidor"), this);
    QFont f = title->font();
    f.setBold(true);
    // The title is set two points above the label's default size.
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("IP do servidor : ") + serverAddress, this));
    layout->addWidget(new QLabel(QStringLiteral("Verificar se o computador esta conectado a rede local "), this));
    layout->addWidget(new QLabel(QStringLiteral("Se esse computador for o servidor click em Conectar"), this));
    layout->addWidget(new QLabel(QStringLiteral("Se for um terminal aborte e verifique as conexão /hub e tente novamente"), this));
    auto *buttons = new QHBoxLayout;
    BtnAbortar = new QPushButton(QStringLiteral("Abortar"), this);
    BtnConectar = new QPushButton(QStringLiteral("Conectar"), this);
    buttons->addStretch();
    buttons->addWidget(BtnAbortar);
    buttons->addWidget(BtnConectar);
    layout->addLayout(buttons);
    // Abortar ends exec() with Rejected and Conectar with Accepted. In connectAtStartup only
    // Accepted leads to opening the local database file instead of the server's.
    connect(BtnAbortar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnConectar, &QPushButton::clicked, this, &QDialog::accept);
}
