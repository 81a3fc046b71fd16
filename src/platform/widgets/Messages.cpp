/*
 * Shows message boxes and text prompts, or passes the request to a responder when one is set, in
 * which case no dialog is built. ask is the single path for show, error and askYesNo. askText puts
 * a pointer to its result string in the request so a responder can write the answer. Windows get
 * their parent from the resolver when one is set, otherwise from the active window.
 */
#include "widgets/Messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>

namespace Messages {

namespace {
Responder responder;
std::function<QWidget *()> parentResolver;

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}

QMessageBox::StandardButton ask(const Request &request)
{
    if (responder)
        return responder(request);
    QWidget *parent = parentResolver ? parentResolver() : QApplication::activeWindow();
    // An empty title falls back to the application's display name.
    QMessageBox box(toQt(request.icon), request.title.isEmpty() ? QApplication::applicationDisplayName() : request.title,
                    request.text, request.buttons, parent);
    // Plain text, so markup in the message is shown as typed.
    box.setTextFormat(Qt::PlainText);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    // Named here as well as in Qt's translation, so a machine without the
    // translation package still answers in Portuguese.
    if (auto *b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Sim"));
    if (auto *b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&Não"));
    if (auto *b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Cancelar"));
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void show(const QString &text, const QString &title, Icon icon)
{
    // Ok is both the only button and the default.
    ask({text, title, icon, QMessageBox::Ok, QMessageBox::Ok});
}

void error(const QString &text, const QString &title) { show(text, title, Icon::Error); }

bool askYesNo(const QString &text, const QString &title, bool defaultYes, Icon icon)
{
    // Only Yes gives true; any other result gives false.
    return ask({text, title, icon, QMessageBox::Yes | QMessageBox::No,
                defaultYes ? QMessageBox::Yes : QMessageBox::No})
        == QMessageBox::Yes;
}

QString askText(const QString &prompt, const QString &title, const QString &initial)
{
    QString typed = initial;
    Request request{prompt, title, Icon::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, &typed};
    if (responder)
        return responder(request) == QMessageBox::Ok ? typed : QString();
    QInputDialog box(parentResolver ? parentResolver() : QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(initial);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancel or closing the dialog gives an empty string, the same as an empty answer.
    return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

void setResponder(Responder r) { responder = std::move(r); }

void setParentResolver(std::function<QWidget *()> resolver) { parentResolver = std::move(resolver); }

}
