/*
 * Sends a receipt where the IMPRESSORA setting says. receiptRoute maps the setting's code to a
 * route, readReceiptSetting reads the code from SETPROM, and ReceiptOutput sends the buffer. When
 * a port or printer fails, ReceiptOutput falls back to the viewer. The database overload reads the
 * setting first and uses the viewer when it cannot.
 */
#include "account/ReceiptOutput.h"

#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "shell/SetPromRow.h"
#include "printing/UnitImprime.h"
#include "printing/UnitVisao.h"

// Set just before each port write, so it names the port while the write runs and the last one used
// afterwards.
QString ReceiptPortName;

namespace {
// The job title the receipts have always printed under.
const QString JobTitle = QStringLiteral("100");
}

ReceiptRoute receiptRoute(const QString &impressora, QString *port)
{
    // Indexed by the code's digit minus '1': "1" is LPT1, "2" is COM1, "3" is COM2.
    static const char *const ports[] = {"LPT1", "COM1", "COM2"};
    const QString code = impressora.trimmed();
    if (code == QLatin1String("0"))
        return ReceiptRoute::Viewer;
    if (code == QLatin1String("4") || code == QLatin1String("5"))
        return ReceiptRoute::Printer;
    // Without the size check, "12" or "2x" would pass the text comparison and take the port of
    // their first character.
    if (code.size() == 1 && code >= QLatin1String("1") && code <= QLatin1String("3")) {
        if (port)
            *port = QString::fromLatin1(ports[code.at(0).unicode() - '1']);
        return ReceiptRoute::Port;
    }
    return ReceiptRoute::Nowhere;
}

bool readReceiptSetting(const QSqlDatabase &db, QString *impressora, QString *error)
{
    QVariantList values;
    if (!SetPromRow::read(db, {QStringLiteral("IMPRESSORA")}, &values, error))
        return false;
    *impressora = values.at(0).toString();
    return true;
}

bool ReceiptOutput(PrintBuffer *Buffer, const QString &impressora, QWidget *parent, QPrinter *printer)
{
    QString port;
    switch (receiptRoute(impressora, &port)) {
    case ReceiptRoute::Nowhere:
        return true;
    case ReceiptRoute::Viewer:
        ShowInViewer(Buffer->lines().join(QLatin1Char('\n')), parent);
        return true;
    case ReceiptRoute::Port:
        // The name is stored globally before the write so that code reached from the port routines
        // can read which port is in use.
        ReceiptPortName = port;
        // The port routines tell the operator themselves when it fails.
        if (WriteLinesToPrinterPort(ReceiptPortName, Buffer->lines()))
            return true;
        break;
    case ReceiptRoute::Printer: {
        QString error;
        if (printer ? PrintRichEditToPrinter(JobTitle, Buffer, *printer, &error) : PrintRichEditToPrinter(JobTitle, Buffer, &error))
            return true;
        Messages::error(error);
        break;
    }
    }
    // Reached only after a failed port write or print. The committed receipt is shown in the
    // viewer, and false tells the caller it did not reach the output asked for.
    ShowInViewer(Buffer->lines().join(QLatin1Char('\n')), parent);
    return false;
}

bool ReceiptOutput(PrintBuffer *Buffer, const QSqlDatabase &db, QWidget *parent, QPrinter *printer)
{
    QString impressora;
    QString error;
    if (!readReceiptSetting(db, &impressora, &error)) {
        Messages::error(error);
        impressora = QStringLiteral("0");
    }
    return ReceiptOutput(Buffer, impressora, parent, printer);
}
