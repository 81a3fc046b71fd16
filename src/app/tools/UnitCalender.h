#pragma once
#include <QDialog>
#include <QString>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The month title: the month's full name in Portuguese, a comma, a space and
// the four-digit year ("dezembro, 2026").
QString calendarTitle(int year, int month);

// "Calendario Dravune": the current month with today marked, weeks from
// Sunday; shows dates only and hands nothing back. Stays on top.
class TFormCalender : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCalender(QWidget *parent = nullptr);

    QLabel *Titulo = nullptr;
    QCalendarWidget *Calendario = nullptr;
    QPushButton *BtnAnterior = nullptr;
    QPushButton *BtnProximo = nullptr;
    QPushButton *BtnFechar = nullptr;
};

// F3: opens the calendar modally unless it is open already (CalendarOpen).
void openCalendarOnce(QWidget *parent);
