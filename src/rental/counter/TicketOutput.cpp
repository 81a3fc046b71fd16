/*
 * Reads the ticket columns of the settings row, turns the PRINT text into a route and sends the
 * lines of an already filled print buffer there. A failed port or printer send falls back to the
 * viewer. Small helpers give the end-line count, the message-file lines and the print question.
 * Callers read the settings first and then pass them to TicketOutput.
 */
#include "counter/TicketOutput.h"

#include "files/DataFolder.h"
#include "base/Format.h"
#include "files/LineFile.h"
#include "widgets/Messages.h"
#include "print/PrintBuffer.h"
#include "print/Printing.h"
#include "shell/SetPromRow.h"
#include "printing/UnitImprime.h"
#include "printing/UnitVisao.h"

#include <QTextDocument>

namespace {
const QString JobTitle = QStringLiteral("Ticket");
}

bool readTicketSettings(const QSqlDatabase &db, TicketSettings *settings, QString *error)
{
    QVariantList v;
    // The four columns are asked in this order, and v.at(0) to v.at(3) are read back in the same
    // order.
    if (!SetPromRow::read(db, {QStringLiteral("PRINT"), QStringLiteral("PORTA"), QStringLiteral("TIPOCUPOM"), QStringLiteral("LFINAL")}, &v, error))
        return false;
    settings->print = v.at(0).toString();
    settings->porta = v.at(1).toString();
    settings->tipoCupom = v.at(2).toString();
    // LFINAL is kept as a QVariant so that ticketEndLines can tell a null from text or a number.
    settings->lFinal = v.at(3);
    return true;
}

TicketRoute ticketRoute(const QString &print)
{
    // The match is exact after trimming and case-sensitive, so "visualizar" falls through to the
    // printer route as a printer name.
    const QString p = print.trimmed();
    if (p == QLatin1String("Visualizar"))
        return TicketRoute::Viewer;
    if (p == QLatin1String("Nao Imprimir"))
        return TicketRoute::Nowhere;
    if (p == QLatin1String("Informa porta"))
        return TicketRoute::Port;
    return TicketRoute::Printer;
}

bool askPrintTicket()
{
    return Messages::askYesNo(QStringLiteral("           Imprimir Ticket de Locação?        "), QStringLiteral("Imprimir"),
                              false);
}

int ticketEndLines(const QVariant &lFinal)
{
    if (lFinal.isNull())
        return 0;
    bool ok = false;
    // Text goes through Format::parseInt and other types through toInt. Example: "2" gives 3
    // lines, while "-1", "abc" or a null give 0.
    const int n = lFinal.typeId() == QMetaType::QString ? Format::parseInt(lFinal.toString(), &ok) : lFinal.toInt(&ok);
    return ok && n >= 0 ? n + 1 : 0;
}

QStringList ticketMessageLines(const QString &fileName)
{
    const QStringList lines = LineFile::load(DataFolder::file(fileName));
    QStringList out;
    // Only the first four lines are looked at, and blank ones are dropped rather than replaced. So
    // "A", "", "B", "C", "D" gives A, B, C.
    for (int i = 0; i < 4 && i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

bool TicketOutput(PrintBuffer *Buffer, const TicketSettings &settings, QWidget *parent, QPrinter *printer)
{
    // The lines are taken once, so the chosen route and the fallback viewer show the same text.
    const QStringList lines = Buffer->lines();
    switch (ticketRoute(settings.print)) {
    case TicketRoute::Nowhere:
        return true;
    case TicketRoute::Viewer:
        ShowInViewer(lines.join(QLatin1Char('\n')), parent);
        return true;
    case TicketRoute::Port:
        // The port routines tell the operator themselves when it fails.
        if (WriteLinesToPrinterPort(settings.porta.trimmed(), lines))
            return true;
        break;
    case TicketRoute::Printer: {
        QString error;
        // A given QPrinter is used directly. Otherwise the printer is looked up by the PRINT text,
        // and any error text is shown before the fallback.
        const bool printed = printer ? Printing::printLines(lines, Buffer->document()->defaultFont(), *printer, JobTitle, &error)
                                     : PrintBufferOnPrinterNamed(settings.print, Buffer, JobTitle, &error);
        if (printed)
            return true;
        Messages::error(error);
        break;
    }
    }
    // Reached only when the port or printer route failed. The ticket is still shown, but the
    // result is false.
    ShowInViewer(lines.join(QLatin1Char('\n')), parent);
    return false;
}
