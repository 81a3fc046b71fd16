#include "AppStyle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

void installAppLanguageAndStyle(QApplication &app)
{
    // The name only: a display name would be appended by Qt to every
    // window's title, and the captions are to read exactly as given.
    QApplication::setApplicationName(QStringLiteral("Ziraroda Dravune"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *name : {"qtbase_pt_BR", "qt_pt_BR"}) {
        auto *translator = new QTranslator(&app);
        if (translator->load(QString::fromLatin1(name), dir))
            QApplication::installTranslator(translator);
        else
            delete translator;
    }
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
}
