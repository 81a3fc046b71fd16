/*
 * Shows the first-access help: a bold "Senha padrão" heading, the initial account's name and
 * password taken from AppSettings, three fixed lines saying where to change the password, and
 * Fechar, which accepts the dialog.
 */
#include "login/UnitAjuAcesso.h"

#include "shell/AppSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormAjuAcesso::TFormAjuAcesso(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ajuda ao Primeiro acesso."));
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Senha padrão"), this);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    layout->addWidget(heading);
    LabelNome = new QLabel(QStringLiteral("Nome  ") + AppSettings::initialAccountName(), this);
    LabelSenha = new QLabel(QStringLiteral("Senha  ") + AppSettings::initialAccountPassword(), this);
    layout->addWidget(LabelNome);
    layout->addWidget(LabelSenha);
    // The lines are UTF-8 literals, hence fromUtf8, so accented text such as "Manutenção de Senha"
    // is shown as written.
    for (const char *line : {"Apos o primeiro acesso,  essa senha pode ser", "trocada por outra, utilizando no memu, ",
                             "Manutenção de Senha"})
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnFechar);
    layout->addLayout(buttons);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
}
