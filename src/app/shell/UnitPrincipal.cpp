/*
 * Builds and runs the main window. create() checks the connection and upgrades the schema, then
 * builds the window. It next loads the serial settings, the logo and the date-format panel. Last
 * it runs the login, which fills OperatorName and OperatorMaster, and it installs the function
 * keys. Menu entries and picture buttons both carry a MainCommands::Entry into run(). run()
 * handles the fixed actions itself, applies the command's gates and opens a screen through the
 * Screens registry. registerShellScreens must have filled that registry first, or those entries
 * open nothing.
 */
#include "shell/UnitPrincipal.h"

#include "base/Clock.h"
#include "widgets/DesktopCalculator.h"
#include "shell/Logo.h"
#include "shell/MainPictures.h"
#include "shell/MainStartup.h"
#include "widgets/Messages.h"
#include "widgets/PictureButton.h"
#include "base/ProgramExit.h"
#include "database/SchemaUpgrade.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "login/UnSenha.h"
#include "login/UnitAcessos.h"
#include "tools/UnitAjuda.h"
#include "tools/UnitCalender.h"
#include "tools/UnitEmpresa.h"
#include "tools/UnitExpExcel.h"
#include "tools/UnitLimpa.h"
#include "database/UnitLogon.h"
#include "login/UnitManSen.h"
#include "tools/UnitSetuprede.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

QString noCalculatorMessage()
{
    return QStringLiteral("** Nenhuma calculadora foi encontrada neste computador.\n"
                          "** Instale uma (gnome-calculator, kcalc, galculator ou xcalc)\n"
                          "** ou indique o comando em DRAVUNE_CALCULATOR.");
}

bool MainFunctionKeys(QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_F2:
        // When no calculator can be started, a warning is shown and the key still passes on like
        // any other.
        if (!DesktopCalculator::start())
            Messages::show(noCalculatorMessage(), QString(), Messages::Icon::Warning);
        break;
    case Qt::Key_F3:
        // The active window becomes the calendar's parent. A second F3 while the calendar is open
        // does nothing, because openCalendarOnce checks CalendarOpen.
        openCalendarOnce(QApplication::activeWindow());
        break;
    default:
        break;
    }
    return false;
}

LogoView::LogoView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LogoView::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void LogoView::paintEvent(QPaintEvent *)
{
    // Without a picture nothing is drawn and only the widget's background shows.
    if (m_picture.isNull())
        return;
    // The target takes the size Logo::shownSize picks for this picture in this widget and is then
    // centred, so spare room is split evenly on both sides.
    const QSize size = Logo::shownSize(m_picture.size(), this->size());
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_picture);
}

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral(".: Ziraroda Dravune 16:."));
    // No menu to hide the picture row.
    setContextMenuPolicy(Qt::NoContextMenu);
    // buildCentre puts PictureRow into its column, so buildPictures must run before it; otherwise
    // a null row would be added.
    buildMenus();
    buildPictures();
    buildCentre();

    StatusLabel = new QLabel(this);
    LabelVazio = new QLabel(this);
    statusBar()->addWidget(StatusLabel);
    // The stretch factor 1 gives LabelVazio all the remaining width, so StatusLabel keeps only the
    // width it needs at the left.
    statusBar()->addWidget(LabelVazio, 1);
    statusBar()->setSizeGripEnabled(false);

    // Maximised; without a window manager to do it, the size of the screen.
    if (QScreen *s = screen())
        resize(s->availableSize());
    setWindowState(Qt::WindowMaximized);
}

TForm1::~TForm1() = default;

void TForm1::buildMenus()
{
    for (const MainCommands::Menu &menu : MainCommands::menus()) {
        QMenu *m = menuBar()->addMenu(menu.caption);
        for (const MainCommands::Entry &e : menu.entries) {
            if (e.action == MainCommands::Action::Separator) {
                m->addSeparator();
                continue;
            }
            // The lambda holds its own copy of the entry, so each action runs the command it was
            // built from.
            connect(m->addAction(e.caption), &QAction::triggered, this, [this, e] { run(e); });
        }
    }
}

void TForm1::buildPictures()
{
    // A row of its own rather than a tool bar: a tool bar hides what does
    // not fit behind an overflow button, and at 1024 pixels that was the
    // exit picture. These shrink together instead.
    PictureRow = new QWidget(this);
    PictureRow->setObjectName(QStringLiteral("Figuras"));
    auto *row = new QHBoxLayout(PictureRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const std::vector<MainCommands::Entry> &pictures = MainCommands::pictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        // MainPictures numbers its pictures from 1, so the first button gets picture 1 and the
        // object name "Figura1".
        auto *button = new PictureButton(MainPictures::picture(int(i) + 1), PictureRow);
        button->setObjectName(QStringLiteral("Figura%1").arg(i + 1));
        const MainCommands::Entry e = pictures[i];
        connect(button, &QAbstractButton::clicked, this, [this, e] { run(e); });
        row->addWidget(button);
        Figuras << button;
    }
    // The stretch takes the spare width on the right, so the buttons stay packed at the left edge.
    row->addStretch();
}

void TForm1::buildCentre()
{
    auto *centre = new QWidget(this);
    auto *column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(PictureRow);
    auto *line = new QFrame(centre);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    auto *grid = new QGridLayout;
    column->addLayout(grid, 1);
    Logo = new LogoView(centre);
    grid->addWidget(Logo, 0, 0);

    PanelData = new QFrame(centre);
    PanelData->setFrameShape(QFrame::StyledPanel);
    PanelData->setAutoFillBackground(true);
    PanelData->setBackgroundRole(QPalette::ToolTipBase);
    PanelData->setForegroundRole(QPalette::ToolTipText);
    auto *lines = new QVBoxLayout(PanelData);
    const QStringList text = MainStartup::dateFormatInstructions();
    for (const QString &line : text) {
        auto *label = new QLabel(line, PanelData);
        label->setTextFormat(Qt::PlainText);
        label->setForegroundRole(QPalette::ToolTipText);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        lines->addWidget(label);
    }
    PanelData->hide();
    // It takes the same grid cell as the logo, so the panel lies over the logo's top-left corner
    // instead of taking space of its own. It stays hidden until create() decides it is needed.
    grid->addWidget(PanelData, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    setCentralWidget(centre);
}

QAction *TForm1::entry(const QString &menu, const QString &caption) const
{
    const QList<QAction *> menus = menuBar()->actions();
    for (QAction *m : menus) {
        // Top-level actions without a submenu are skipped. With two menus of the same caption, the
        // first one in menu-bar order that has the entry wins.
        if (m->text() != menu || !m->menu())
            continue;
        const QList<QAction *> entries = m->menu()->actions();
        for (QAction *a : entries)
            if (a->text() == caption)
                return a;
    }
    return nullptr;
}

void TForm1::installFunctionKeys()
{
    // An existing registration is reinstated rather than replaced, so calls after every Keys-gated
    // screen keep reusing the one registration.
    if (functionKeys.installed())
        functionKeys.reinstate();
    else
        functionKeys = KeyHandlers::install(this, MainFunctionKeys, KeyHandlers::Scope::Anywhere);
}

void TForm1::reconnect()
{
    TLOGON *logon = TLOGON::instance();
    // Without a connection object there is nothing to reopen, and nothing is shown.
    if (!logon)
        return;
    QString error;
    // A failed reopen only reports the database's message; the window and the screen that was
    // opened stay as they are.
    if (!logon->reopen(&error))
        Messages::error(error);
}

void TForm1::run(const MainCommands::Entry &command)
{
    using namespace MainCommands;
    switch (command.action) {
    case Action::Separator:
    case Action::Nothing:
        return;
    case Action::CloseWindow:
        close();
        return;
    case Action::ChangeLogo:
        ChangeLogoClick();
        return;
    case Action::BackupMessage:
        Messages::show(backupMessage());
        return;
    case Action::Screen:
        break;
    }
    // The gates come from the command table and apply before anything is
    // looked up, so a screen registered later can never open ungated.
    if (!allowed(command.gates, OperatorMaster, [this] { return confirmSupervisor(this); })) {
        Messages::show(refusal());
        return;
    }
    // A screen of a later area that is not there yet: the entry opens nothing.
    if (!Screens::has(command.screen))
        return;
    // ReconnectFirst reopens the connection before the screen opens; Reconnect does it after
    // Screens::open returns.
    if (command.gates & ReconnectFirst)
        reconnect();
    Screens::open(command.screen, this);
    // The application-wide key handler is put back in force once the screen has returned.
    if (command.gates & Keys)
        installFunctionKeys();
    if (command.gates & Reconnect)
        reconnect();
    // The logo is repainted after any of the three gates, so the central area is drawn again once
    // the screen is gone.
    if (command.gates & (Reconnect | ReconnectFirst | RepaintLogo))
        Logo->update();
}

bool TForm1::openScreen(const QString &formClass)
{
    if (!Screens::has(formClass))
        return false;
    // True only means the screen is registered. If the command's gates refuse it inside run(),
    // openScreen still returns true.
    if (const std::optional<MainCommands::Entry> command = MainCommands::commandFor(formClass))
        run(*command);
    else
        Screens::open(formClass, this);
    return true;
}

void TForm1::ChangeLogoClick()
{
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QString(), Logo::openDialogFilter());
    // A cancelled dialog gives an empty name, and the current logo is kept.
    if (chosen.isEmpty())
        return;
    QImage stored;
    // The stored image is shown only when Logo::change succeeds; otherwise the picture on screen
    // stays unchanged.
    if (Logo::change(chosen, Logo::file(), &stored))
        Logo->setPicture(stored);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Ending the program from elsewhere ("Sair", a new server address) goes
    // without the reminder.
    if (!ProgramExit::requested())
        Messages::show(MainCommands::closingReminder());
    // The key registration is dropped before the window closes, so MainFunctionKeys no longer runs
    // once the window is gone.
    functionKeys.reset();
    event->accept();
}

std::unique_ptr<TForm1> TForm1::create(QString *error)
{
    TLOGON *logon = TLOGON::instance();
    if (!logon) {
        if (error)
            *error = QStringLiteral("Sem conexão com o banco de dados");
        return nullptr;
    }
    QSqlDatabase db = logon->Logon();
    // The schema is brought up to date before any window exists; a failed upgrade returns its
    // error and ends the start-up.
    const SchemaUpgrade::Result upgrade = SchemaUpgrade::run(db);
    if (!upgrade.ok) {
        if (error)
            *error = upgrade.error;
        return nullptr;
    }
    // Warnings stop being shown as soon as an exit has been requested.
    for (const QString &warning : upgrade.warnings)
        if (!ProgramExit::requested())
            Messages::show(warning, QString(), Messages::Icon::Warning);
    // Asked to end while the database was brought up to date: no login.
    if (ProgramExit::requested())
        return nullptr;

    auto form = std::make_unique<TForm1>();
    QCoreApplication::setApplicationName(QStringLiteral("Ziraroda Dravune"));
    TerminalNumber = 1;
    // Dates are dd/mm/yy throughout: Format writes and reads them so on every machine.
    MainStartup::applySerialSettings(MainStartup::loadSerialSettings(MainStartup::serialSettingsFile()));
    form->Logo->setPicture(Logo::load(Logo::file()));
    // The panel is shown or hidden from the system's short date format and today's date, as
    // MainStartup judges them.
    form->PanelData->setVisible(MainStartup::dateFormatNeedsInstructions(
        QLocale::system().dateFormat(QLocale::ShortFormat), Clock::today()));
    {
        // The login runs in its own block, so the dialog is destroyed once exec returns, after its
        // result has been copied to the operator globals.
        TFormProtecao login;
        login.exec();
        OperatorName = LoginUser;
        OperatorMaster = LoginMaster;
    }
    // The status line is set before the check below, so it is filled even when the start-up then
    // ends.
    form->StatusLabel->setText(MainStartup::statusLine(OperatorName, logon->onLocalFallback()));
    // An empty operator name means the login was left without a user. The window is then destroyed
    // and null is returned.
    if (OperatorName.isEmpty() || ProgramExit::requested())
        return nullptr;
    // The function keys are installed only after a successful login.
    form->installFunctionKeys();
    return form;
}

void registerShellScreens()
{
    // Each of the six shell screens is registered as a modal dialog under its class name. This
    // must happen before run() or openScreen() look them up, or Screens::has fails and the entry
    // opens nothing.
    Screens::add(QStringLiteral("TFormAjuda"), Screens::modal<TFormAjuda>());
    Screens::add(QStringLiteral("TFormExpExcel"), Screens::modal<TFormExpExcel>());
    Screens::add(QStringLiteral("TFormLimpa"), Screens::modal<TFormLimpa>());
    Screens::add(QStringLiteral("TFormSetupRede"), Screens::modal<TFormSetupRede>());
    Screens::add(QStringLiteral("TFormManSen"), Screens::modal<TFormManSen>());
    Screens::add(QStringLiteral("TFormEmpresa"), Screens::modal<TFormEmpresa>());
}
