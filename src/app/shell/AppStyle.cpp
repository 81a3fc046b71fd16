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
// Texts of Qt's that its Brazilian translation leaves in English (the file
// dialog's kinds of entry, which moved to a context of their own in Qt 6).
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        struct Text {
            const char *context, *source, *portuguese;
        };
        static const Text texts[] = {
            {"QAbstractFileIconProvider", "Drive", "Unidade"},
            {"QAbstractFileIconProvider", "Folder", "Pasta"},
            {"QAbstractFileIconProvider", "Shortcut", "Atalho"},
            {"QAbstractFileIconProvider", "File", "Arquivo"},
            {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
        };
        if (!context || !sourceText)
            return QString();
        for (const Text &t : texts)
            if (qstrcmp(context, t.context) == 0 && qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.portuguese);
        return QString();
    }
};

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
    QApplication::installTranslator(new MissingQtTexts(&app));
    QApplication::setStyle(new AppLook(QStyleFactory::create(QStringLiteral("Fusion"))));
}
