/*
 * Sends text to printers in two ways. A PrintBuffer is printed as a document through the Printing
 * helpers, with its font size read from the PORTA column of SETPROM. Raw lines are written to a
 * device port mapped through PORTAS.INI in the data folder. The port path shares one global
 * PrinterPortHandle and needs open, write and close in that order; WriteLinesToPrinterPort does
 * all three.
 */
#include "printing/UnitImprime.h"

#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "print/Printing.h"
#include "database/UnitLogon.h"

#include <QPrinter>
#include <QSqlQuery>
#include <QVariant>

PrinterPort PrinterPortHandle;

namespace {
const QString PrintErrorText = QStringLiteral("    Erro ao tentar imprimir     ");
// Set when a line of the open printout failed, so the operator hears of it once.
bool portWriteFailed = false;
}

// Returns false when there is no open logon connection or SETPROM has no row; porta is then left
// untouched.
bool ReadSetPromPorta(QString *porta)
{
    TLOGON *logon = TLOGON::instance();
    if (!logon || !logon->isOpen())
        return false;
    QSqlQuery q(logon->Logon());
    if (!q.prepare(QStringLiteral("SELECT FIRST 1 PORTA FROM SETPROM")) || !q.exec() || !q.next())
        return false;
    *porta = q.value(0).toString();
    return true;
}

int FontSizeFromPorta(const QString &porta)
{
    bool ok = false;
    const int size = porta.trimmed().toInt(&ok);
    // The column serves as a font size: "12" gives 12, while text, 0 or 99 fall back to the
    // default.
    return ok && size >= 1 && size <= 72 ? size : PrintBuffer::DefaultFontSize;
}

int PrintBufferFontSize()
{
    QString porta;
    return ReadSetPromPorta(&porta) ? FontSizeFromPorta(porta) : PrintBuffer::DefaultFontSize;
}

void PrepareBuffer(PrintBuffer *buffer)
{
    buffer->clear();
    buffer->setFontSize(PrintBufferFontSize());
}

bool PrintRichEditToPrinter(const QString &Title, PrintBuffer *Buffer, QString *error)
{
    return Printing::printDocumentOn(QString(), *Buffer->document(), Title, error);
}

bool PrintRichEditToPrinter(const QString &Title, PrintBuffer *Buffer, QPrinter &printer, QString *error)
{
    return Printing::printDocument(*Buffer->document(), printer, Title, error);
}

bool PrintBufferOnPrinterNamed(const QString &printerName, PrintBuffer *Buffer, const QString &Title, QString *error)
{
    return Printing::printLinesOn(printerName, Buffer->lines(), Buffer->document()->defaultFont(), Title, error);
}

QString PrinterPortsFile() { return DataFolder::file(QStringLiteral("PORTAS.INI")); }

PrinterPort::DeviceMap PrinterDeviceMap() { return PrinterPort::parseDeviceMap(LineFile::load(PrinterPortsFile())); }

bool OpenPrinterPort(const QString &DeviceName)
{
    // Reset for each printout, so a failure in an earlier one does not silence the message for
    // this one.
    portWriteFailed = false;
    if (PrinterPortHandle.open(DeviceName, PrinterDeviceMap()))
        return true;
    Messages::error(PrintErrorText);
    return false;
}

bool WritePrinterLine(const QString &Line)
{
    if (!PrinterPortHandle.isOpen())
        return false;
    if (PrinterPortHandle.writeLine(Line))
        return true;
    // Only the first failing line of a printout shows the error; later failures return false
    // quietly.
    if (!portWriteFailed) {
        portWriteFailed = true;
        Messages::error(PrintErrorText);
    }
    return false;
}

void ClosePrinterPort() { PrinterPortHandle.close(); }

bool WriteLinesToPrinterPort(const QString &DeviceName, const QStringList &lines)
{
    if (!OpenPrinterPort(DeviceName))
        return false;
    bool ok = true;
    for (const QString &line : lines)
        ok = WritePrinterLine(line) && ok;
    ClosePrinterPort();
    return ok;
}
