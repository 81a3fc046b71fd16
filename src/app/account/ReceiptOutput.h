#pragma once
#include <QSqlDatabase>
#include <QString>

class PrintBuffer;
class QPrinter;
class QWidget;

// Where receipts go, by the one code character of SETPROM.IMPRESSORA:
//
//   "0"        the text viewer
//   "1"        LPT1, raw lines
//   "2"        COM1, raw lines
//   "3"        COM2, raw lines
//   "4", "5"   the system's default printer, one job titled "100"
//   other      nowhere
//
// A receipt goes out only after the rows it tells of are committed, so it
// must not be lost: when the port or the printer cannot take it, the
// operator is told and the receipt is shown in the viewer, from where it
// can be printed or saved.

enum class ReceiptRoute { Viewer, Port, Printer, Nowhere };

// The route of an IMPRESSORA value and, for a port, its name.
ReceiptRoute receiptRoute(const QString &impressora, QString *port = nullptr);

// SETPROM.IMPRESSORA on db; false with the reason when it cannot be read.
bool readReceiptSetting(const QSqlDatabase &db, QString *impressora, QString *error = nullptr);

// The raw port of the last receipt sent to one: "LPT1", "COM1" or "COM2".
extern QString ReceiptPortName;

// Sends the buffer once to the output impressora names. The viewer is
// shown modally over parent. printer, when given, stands for the system's
// printer (a PDF file, say). False when the receipt did not reach the
// output asked for (it was shown in the viewer instead).
bool ReceiptOutput(PrintBuffer *Buffer, const QString &impressora, QWidget *parent = nullptr,
                   QPrinter *printer = nullptr);
// The same by SETPROM.IMPRESSORA as db holds it now. A setting that cannot
// be read is told and the receipt shown in the viewer: what it tells of is
// booked already.
bool ReceiptOutput(PrintBuffer *Buffer, const QSqlDatabase &db, QWidget *parent = nullptr, QPrinter *printer = nullptr);
