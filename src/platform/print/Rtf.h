#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class QTextDocument;

// Rich text as the store's documents and exports keep it. Covers what a
// contract or a report carries: paragraphs and line breaks, bold, italic,
// underline, font name and size, paragraph alignment, and every character
// (Windows-1252 bytes, \uN for the rest). Anything else in a document being
// read (colours, pictures, styles, fields' instructions) is passed over and
// its text, where it has any, kept.
namespace Rtf {
QByteArray toRtf(const QTextDocument &document);

// A text written in parts, for a long report: the paragraphs of each part
// go to body (a temporary file) as they come; the font table they need is
// known only at the end, so the file is header(), then body, then "}\n".
class Writer
{
public:
    explicit Writer(QIODevice *body);
    bool append(const QTextDocument &document); // false when body refused the bytes
    QByteArray header() const;

private:
    int fontIndex(const QString &family);
    QIODevice *m_body;
    QStringList m_fonts;
};

// Replaces the content of document; on a malformed text the document is left
// as it was and error says why.
bool fromRtf(const QByteArray &rtf, QTextDocument *document, QString *error = nullptr);
}
