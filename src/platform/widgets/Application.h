#pragma once
#include <QApplication>

// The program's application object. An exception that escapes an event
// handler or a slot (a text that did not read as a date, from a conversion
// no one caught) is told to the operator once control is back in the event
// loop, and the event it came from is dropped: it never ends the program.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
