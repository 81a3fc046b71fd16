/*
 * Provides a calendar dialog that stays on top and has its own month title and navigation.
 * calendarTitle builds the heading. openCalendarOnce opens the dialog modally and uses the shared
 * CalendarOpen flag so that only one can be open at a time. The calendar starts on today's date
 * from Clock; the "<<" and ">>" buttons step it one month back or forward, and each page change
 * rewrites the title.
 */
#include "tools/UnitCalender.h"

#include "widgets/CaptionBar.h"
#include "base/Clock.h"
#include "shell/SharedState.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace {
QLocale portuguese() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }
}

// The month name is Brazilian Portuguese in its standalone long form, and the year is padded with
// zeros to four digits, so 987 shows as 0987.
QString calendarTitle(int year, int month)
{
    return portuguese().standaloneMonthName(month, QLocale::LongFormat) + QStringLiteral(", ")
        + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

TFormCalender::TFormCalender(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Calendario Dravune"));
    // Of fixed size: no minimise or maximise to offer; "Fechar" closes it.
    CaptionBar::install(this);

    Titulo = new QLabel(this);
    Titulo->setAlignment(Qt::AlignCenter);
    QFont titleFont = Titulo->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    Titulo->setFont(titleFont);
    BtnAnterior = new QPushButton(QStringLiteral("<<"), this);
    BtnProximo = new QPushButton(QStringLiteral(">>"), this);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    // With autoDefault off, Enter does not step the month when one of the arrows has focus.
    for (QPushButton *b : {BtnAnterior, BtnProximo})
        b->setAutoDefault(false);

    Calendario = new QCalendarWidget(this);
    Calendario->setLocale(portuguese());
    Calendario->setFirstDayOfWeek(Qt::Sunday);
    // The built-in navigation bar is hidden; the arrow buttons and Titulo take its place.
    Calendario->setNavigationBarVisible(false);
    Calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendario->setGridVisible(true);
    QTextCharFormat days;
    days.setFontWeight(QFont::Bold);
    days.setBackground(palette().toolTipBase());
    days.setForeground(palette().toolTipText());
    // Qt numbers the days from Monday as 1 to Sunday as 7, so the loop gives every weekday header
    // the bold tooltip colours.
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        Calendario->setWeekdayTextFormat(Qt::DayOfWeek(d), days);
    const QDate today = Clock::today();
    Calendario->setSelectedDate(today);
    Calendario->setCurrentPage(today.year(), today.month());

    auto *top = new QHBoxLayout;
    top->addWidget(BtnAnterior);
    top->addWidget(Titulo, 1);
    top->addWidget(BtnProximo);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BtnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Calendario);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto showTitle = [this](int year, int month) { Titulo->setText(calendarTitle(year, month)); };
    // The title is set once by hand because the page was chosen before the connection below and
    // that change sent no title update.
    showTitle(Calendario->yearShown(), Calendario->monthShown());
    connect(Calendario, &QCalendarWidget::currentPageChanged, this, showTitle);
    connect(BtnAnterior, &QPushButton::clicked, Calendario, &QCalendarWidget::showPreviousMonth);
    connect(BtnProximo, &QPushButton::clicked, Calendario, &QCalendarWidget::showNextMonth);
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void openCalendarOnce(QWidget *parent)
{
    // While a calendar is open, a further call returns at once. Because F3 is handled
    // application-wide, pressing it inside the calendar would otherwise open a second one.
    if (CalendarOpen == QLatin1String("S"))
        return;
    CalendarOpen = QStringLiteral("S");
    {
        // The dialog is destroyed at the end of the block, before the flag is cleared.
        TFormCalender calendar(parent);
        calendar.exec();
    }
    // The flag is cleared only after the dialog closes, so the next call opens a calendar again.
    CalendarOpen.clear();
}
