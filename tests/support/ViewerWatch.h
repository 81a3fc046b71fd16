#pragma once
#include "printing/UnitVisao.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

// Closes every text viewer that opens while it lives, keeping the text each
// one showed, in order.
class ViewerWatch
{
public:
    ViewerWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *viewer = qobject_cast<TFormVisao *>(QApplication::activeModalWidget());
            if (!viewer)
                return;
            shown << viewer->impvorim->toPlainText();
            viewer->close();
        });
        m_timer.start(5);
    }
    QStringList shown;

private:
    QTimer m_timer;
};
