#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class PrintBuffer;
class QPrinter;
class QWidget;

// Where the rental and return tickets go, and what both tickets share.
//
// A ticket is built line by line in a print buffer (PrepareBuffer, then
// addLine), and only after the rows it tells of are committed is it sent
// out, once per copy, by TicketOutput:
//
//     TicketSettings settings;
//     if (readTicketSettings(db, &settings, &error) && settings.sendsTickets()
//         && askPrintTicket())
//         TicketOutput(buffer, settings, this);
//
// SETPROM.PRINT picks the output: "Visualizar" the text viewer, "Nao
// Imprimir" nothing, "Informa porta" the lines as raw text on the port
// named by SETPROM.PORTA (LPT1..LPT4, COM1..COM5, mapped to devices by
// PORTAS.INI), any other text the printer of that name (the default
// printer when none has it), in the buffer's font, as one job. Only plain
// text goes out: no escape codes, cutter or drawer commands.

// The ticket columns of SETPROM.
struct TicketSettings
{
    QString print;     // PRINT
    QString porta;     // PORTA
    QString tipoCupom; // TIPOCUPOM: "S" sends no ticket and asks nothing
    QVariant lFinal;   // LFINAL: the empty lines that end a ticket

    bool sendsTickets() const { return tipoCupom.trimmed() != QLatin1String("S"); }
};

// The settings row on db; false with the reason when it cannot be read.
bool readTicketSettings(const QSqlDatabase &db, TicketSettings *settings, QString *error = nullptr);

enum class TicketRoute { Viewer, Nowhere, Port, Printer };
// The output a PRINT text names.
TicketRoute ticketRoute(const QString &print);

// "           Imprimir Ticket de Locação?        ", Yes/No with No preselected.
bool askPrintTicket();

// The empty lines that end a ticket: LFINAL + 1; none when LFINAL is
// negative or no whole number.
int ticketEndLines(const QVariant &lFinal);

// Lines 0 to 3 of a ticket message file of the data folder (mensaloc.INI,
// MensaDev.INI), each trimmed, those that are not empty; none when the
// file is missing.
QStringList ticketMessageLines(const QString &fileName);

// Sends the buffer once to the output of settings.print. The viewer is
// shown modally over parent. When the port or the printer cannot take the
// ticket, the operator is told why and the ticket is shown in the viewer,
// from where it can be printed or saved: its rows are already written, so
// it must not be lost. False when it did not reach the output asked for.
//
// printer, when given, stands for the printer a printer name would pick
// (a PDF file, say); it is used only for that route.
bool TicketOutput(PrintBuffer *Buffer, const TicketSettings &settings, QWidget *parent = nullptr,
                  QPrinter *printer = nullptr);
