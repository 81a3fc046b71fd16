#pragma once
#include <QDate>
#include <QString>
#include <QStringList>

// What the main window decides once per run before the operator sees it,
// kept apart from the window so that it can be checked without a display.
namespace MainStartup {

// PORTA.INI in the data folder: the barcode reader's settings, one a line.
QString serialSettingsFile();
struct SerialSettings
{
    QString portName, baud, parity, dataBits, stopBits, enabled;
};
// A missing file is written with the six defaults; a file that lacks lines is
// read with the defaults for them and not rewritten. writeError gets the
// reason when a missing file could not be written (the defaults still hold).
SerialSettings loadSerialSettings(const QString &path, QString *writeError = nullptr);
// Into the shared state (SerialPortName ... SerialEnabled).
void applySerialSettings(const SerialSettings &settings);

// The date separator of a locale's short date format ("dd.MM.yy" gives ".").
QChar dateSeparator(const QString &shortDateFormat);
// Whether the machine's short date format writes dates other than dd/mm/yy:
// today in day, month and two-digit year with the machine's separator is
// then not 8 characters with "/" at the 3rd and 6th.
bool dateFormatNeedsInstructions(const QString &systemShortDateFormat, const QDate &today);
// The nine lines of the instruction panel.
QStringList dateFormatInstructions();

// localFallback: the server could not be reached at start-up and this
// counter works on its local file, apart from the others.
QString statusLine(const QString &operatorName, bool localFallback = false);

}
