#include "widgets/Application.h"

#include "base/AppError.h"
#include "widgets/Messages.h"

#include <QTimer>
#include <exception>

namespace {

// One box at a time: an event that keeps failing (a paint) would otherwise
// stack boxes while the first is still up.
bool telling = false;

void tell(const QString &text)
{
    if (telling)
        return;
    telling = true;
    // Not from inside the event that failed: a box shown in the middle of a
    // paint or a key press would run that event's handlers again under it.
    QTimer::singleShot(0, qApp, [text] {
        Messages::error(text);
        telling = false;
    });
}

}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AppError &e) {
        tell(e.message());
    } catch (const std::exception &e) {
        tell(QStringLiteral("** Erro inesperado; a operação não foi concluída.\n** %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        tell(QStringLiteral("** Erro inesperado; a operação não foi concluída."));
    }
    return false;
}
