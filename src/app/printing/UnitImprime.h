#pragma once
#include "ports/PrinterPort.h"

#include <QString>
#include <QStringList>

class PrintBuffer;
class QPrinter;

// The printing routines every printing screen shares: preparing its print
// buffer, printing it on a printer, and raw output to a printer port.

// The text of SETPROM.PORTA, read on the program's connection; false when the
// settings row cannot be read.
bool ReadSetPromPorta(QString *porta);
// PORTA read as a whole number (spaces around it allowed) is the font size of
// the print buffers and of the viewer; anything else, or a size no printer
// font has (below 1 or above 72), gives 7.
int FontSizeFromPorta(const QString &porta);
int PrintBufferFontSize();

// Before a printout's first line: the buffer emptied, its font size set.
void PrepareBuffer(PrintBuffer *buffer);

// Prints the buffer on the default printer as one job named Title, as many
// pages as it needs. False with the printer's error when it could not print:
// the caller then shows the buffer in the viewer instead.
bool PrintRichEditToPrinter(const QString &Title, PrintBuffer *Buffer, QString *error = nullptr);
bool PrintRichEditToPrinter(const QString &Title, PrintBuffer *Buffer, QPrinter &printer, QString *error = nullptr);

// The buffer's lines in its font on the printer of that name (the default
// printer when none has that name), as one job.
bool PrintBufferOnPrinterNamed(const QString &printerName, PrintBuffer *Buffer, const QString &Title,
                               QString *error = nullptr);

// Raw output. The device map comes from the line file PORTAS.INI in the data
// folder, lines "NAME=path" (e.g. "LPT1=/dev/usb/lp0"); without it LPT1..LPT4
// are /dev/lp0..3 and COM1..COM5 /dev/ttyS0..4.
QString PrinterPortsFile();
PrinterPort::DeviceMap PrinterDeviceMap();

// The one port open for raw output.
extern PrinterPort PrinterPortHandle;

// Opens the port; a port that cannot be opened is reported once
// ("    Erro ao tentar imprimir     ") and gives false.
bool OpenPrinterPort(const QString &DeviceName);
// Writes Line and CR LF; the first write of a printout that fails is reported,
// the later ones of the same printout are not. Without an open port nothing
// is written and nothing more is reported.
bool WritePrinterLine(const QString &Line);
void ClosePrinterPort();
// The whole raw printout: open, every line in order, close. False when the
// port could not be opened or a line did not go out, so the caller can show
// the printout in the viewer instead.
bool WriteLinesToPrinterPort(const QString &DeviceName, const QStringList &lines);
