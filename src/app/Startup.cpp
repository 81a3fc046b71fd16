/*
 * Builds the main window with the program caption and a name label, and ownership passes to the
 * caller.
 */
#include "Startup.h"

#include <QLabel>
#include <QMainWindow>

std::unique_ptr<QWidget> startShell(QString *)
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral(".: Ziraroda Dravune 16:."));
    window->setCentralWidget(new QLabel(QStringLiteral("Ziraroda Dravune"), window.get()));
    return window;
}
