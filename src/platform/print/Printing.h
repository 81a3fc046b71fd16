#pragma once
#include <QFont>
#include <QPrinterInfo>
#include <QString>
#include <QStringList>

class QPrinter;
class QTextDocument;

// Printing on the system's printers (or on a PDF printer): each call is one
// print job under the given title, with as many pages as the text needs.
// A failure returns false with the reason in error; nothing is shown here.
namespace Printing {

// Prints doc within the printer's page margins. When the printer was given a
// page range (a print dialog), only those pages are printed.
bool printDocument(const QTextDocument &doc, QPrinter &printer, const QString &title, QString *error = nullptr);

// Prints lines of plain text in font, one under the other.
bool printLines(const QStringList &lines, const QFont &font, QPrinter &printer, const QString &title,
                QString *error = nullptr);

// The printer of that name; else the default printer; else the first one
// installed. Null when the computer has no printer.
QPrinterInfo printerNamed(const QString &name);

// printLines / printDocument on printerNamed(printerName); an empty name
// means the default printer.
bool printLinesOn(const QString &printerName, const QStringList &lines, const QFont &font, const QString &title,
                  QString *error = nullptr);
bool printDocumentOn(const QString &printerName, const QTextDocument &doc, const QString &title,
                     QString *error = nullptr);

}
