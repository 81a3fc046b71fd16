#include "shell/AppStyle.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// The program's look over Qt's own style: password boxes show "*", the
// character the screens were written with, rather than the style's dot.
class AppLook : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}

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
    QApplication::setStyle(new AppLook(QStyleFactory::create(QStringLiteral("Fusion"))));
}
