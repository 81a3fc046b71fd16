/*
 * Builds the dialog shown when the server connection fails. It has a bold title, the server
 * address cut to 480 pixels, the failure reason when one is given, three fixed instructions, and
 * the two buttons. Abortar rejects and Conectar accepts, so the caller reads the operator's choice
 * from exec().
 */
#include "database/UnitErro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormErro::TFormErro(const QString &serverAddress, const QString &reason, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral(".: Problema da Conexão :."));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Erro ao Conectar com o servidor"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    layout->addWidget(title);
    // Whatever the settings file holds, the dialog keeps to a readable width.
    auto *address = new QLabel(this);
    // Plain text makes the label show the configured address literally, so markup characters in it
    // are never rendered as rich text.
    address->setTextFormat(Qt::PlainText);
    address->setText(address->fontMetrics().elidedText(QStringLiteral("IP do servidor : ") + serverAddress,
                                                       Qt::ElideRight, 480));
    layout->addWidget(address);
    // An empty reason adds no label, so the dialog shows no blank row between the address and the
    // instructions.
    if (!reason.isEmpty()) {
        auto *why = new QLabel(reason, this);
        why->setObjectName(QStringLiteral("Motivo"));
        why->setTextFormat(Qt::PlainText);
        why->setWordWrap(true);
        // Word wrap with the same 480-pixel limit keeps a long engine message as wide as the
        // elided address line, not stretching the dialog.
        why->setMaximumWidth(480);
        layout->addWidget(why);
    }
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
    // Rejecting makes exec() return Rejected and accepting makes it return Accepted, so no other
    // code reads the buttons.
    connect(BtnAbortar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnConectar, &QPushButton::clicked, this, &QDialog::accept);
}
