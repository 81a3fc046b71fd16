#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// Rich text as the store's documents and exports keep it. Covers what a
// contract or a report carries: paragraphs and line breaks, bold, italic,
// underline, font name and size, paragraph alignment, and every character
// (Windows-1252 bytes, \uN for the rest). Anything else in a document being
// read (colours, pictures, styles, fields' instructions) is passed over and
// its text, where it has any, kept.
namespace Rtf {
QByteArray toRtf(const QTextDocument &document);
// Replaces the content of document; on a malformed text the document is left
// as it was and error says why.
bool fromRtf(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);
}
