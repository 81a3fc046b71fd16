#pragma once
#include "widgets/KeyHandlers.h"
#include "shell/MainCommands.h"

#include <QImage>
#include <QMainWindow>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QAbstractButton;

// The main window's key handler: F2 starts the desktop's calculator, F3 opens
// the calendar once. Neither consumes the key.
bool MainFunctionKeys(QKeyEvent &event);

// The message when F2 finds no calculator.
QString noCalculatorMessage();

// The store's logo in the middle of the main window: centred, and scaled
// down with its proportions when it is larger than the area.
class LogoView : public QWidget
{
    Q_OBJECT
public:
    explicit LogoView(QWidget *parent = nullptr);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};

// ".: Ziraroda Dravune 16:.": the menus and picture buttons that reach every
// screen, the logo and the status line.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    // The window and its commands only; create() does the start-up work.
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The creation of the main window at start-up: the schema upgrade, the
    // settings files, the logo, the date-format check, the login, the status
    // line and the function keys. Null when the program is to end; error then
    // holds the database's message when that is the reason.
    static std::unique_ptr<TForm1> create(QString *error);

    LogoView *Logo = nullptr;
    QFrame *PanelData = nullptr; // the date-format instructions
    QLabel *StatusLabel = nullptr;
    QLabel *LabelVazio = nullptr;
    QWidget *PictureRow = nullptr;
    QList<QAbstractButton *> Figuras; // the ten picture buttons, left to right

    // The menu entry with this caption in the menu of that caption; null when none.
    QAction *entry(const QString &menu, const QString &caption) const;

    // Installs MainFunctionKeys as the application-wide key handler.
    void installFunctionKeys();
    bool functionKeysInForce() const { return functionKeys.inForce(); }

    // What a menu entry or picture button does, gates included.
    void run(const MainCommands::Entry &command);
    void ChangeLogoClick();
    // Opens a registered screen by its form class as the command naming it
    // would, gates included; a screen no command names (one that another
    // screen opens) has no gates of its own and opens directly. False when
    // no screen of that name is registered.
    bool openScreen(const QString &formClass);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildPictures();
    void buildCentre();
    void reconnect();

    KeyHandlers::Registration functionKeys;
};

// The shell's own screens into the screen registry.
void registerShellScreens();
