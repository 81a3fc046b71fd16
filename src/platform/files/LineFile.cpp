/*
 * Reads a settings file as a list of lines and writes such a list back through SafeFile, so a
 * failed save keeps the old file. Text is decoded as UTF-8 first, then as Windows-1252, or Latin-1
 * when that codec is absent. load splits the whole file into lines; line and read pick one line by
 * index, with a default. firstLine reads only a bounded prefix, so one short value can be checked
 * without reading a damaged file whole.
 */
#include "files/LineFile.h"

#include <QFile>
#include <QFileInfo>
#include "files/SafeFile.h"

#include <QStringDecoder>

namespace LineFile {

bool exists(const QString &path) { return QFileInfo(path).isFile(); }

static QString decode(const QByteArray &bytes)
{
    // Stateless decoding sets hasError on any invalid sequence, so a Windows-1252 file is decoded
    // again with the legacy codec.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder legacy("windows-1252");
    if (legacy.isValid())
        return legacy.decode(bytes);
    return QString::fromLatin1(bytes);
}

QStringList load(const QString &path, bool *ok)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return {};
    }
    if (ok)
        *ok = true;
    QString text = decode(f.readAll());
    // CR LF is replaced first; otherwise its CR would become a second LF and add an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty())
        return {};
    // A final line break ends the last line; it does not start another.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Example: "a\nb\n" becomes "a\nb" and gives ["a","b"]; "a\n\n" gives ["a",""].
    return text.split(QLatin1Char('\n'));
}

QString line(const QStringList &lines, int n, const QString &def)
{
    return n >= 0 && n < lines.size() ? lines.at(n) : def;
}

QString read(const QString &path, int n, const QString &def)
{
    return line(load(path), n, def);
}

FirstLine firstLine(const QString &path, int maxChars)
{
    FirstLine head;
    head.exists = exists(path);
    if (!head.exists)
        return head;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        head.problem = QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(f.errorString());
        return head;
    }
    // A character may take up to 4 bytes; the line break ends the reading.
    const qint64 most = qint64(qMax(0, maxChars)) * 4 + 2;
    // With maxChars 10, at most 42 bytes are read.
    QByteArray bytes = f.read(most);
    qsizetype end = 0;
    while (end < bytes.size() && bytes.at(end) != '\n' && bytes.at(end) != '\r')
        ++end;
    // The line is complete when a break was found in the bytes read or the file had no more;
    // otherwise it may go on past what was read.
    const bool ended = end < bytes.size() || f.atEnd();
    bytes.truncate(end);
    for (const char c : std::as_const(bytes)) {
        // Control bytes other than tab, and DEL, are checked before decoding; bytes of 0x80 and
        // above are left to the decoder.
        if ((c >= 0 && c < 0x20 && c != '\t') || c == 0x7f) {
            head.problem = QStringLiteral("o arquivo não é de texto");
            return head;
        }
    }
    const QString text = decode(bytes);
    if (!ended || text.size() > maxChars) {
        head.problem = QStringLiteral("a primeira linha passa de %1 caracteres").arg(maxChars);
        return head;
    }
    head.text = text;
    return head;
}

bool save(const QString &path, const QStringList &lines, QString *error)
{
    QByteArray bytes;
    for (const QString &l : lines) {
        bytes += l.toUtf8();
        bytes += "\r\n";
    }
    return SafeFile::write(path, bytes, error);
}

} // namespace LineFile
