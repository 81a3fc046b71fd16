/*
 * Converts between Qt rich-text documents and RTF in both directions, covering font family, point
 * size, bold, italic, underline, alignment and paragraphs. Writer writes the paragraphs of one or
 * more documents into a body device and collects the font families they use as it goes. header()
 * builds the font table only afterwards, so it must be taken after the last append and placed
 * before the body, as toRtf does. Reading takes two steps: Reader::read walks the bytes once,
 * keeping the character and alignment state per brace group and gathering runs of equally
 * formatted text per paragraph. build then writes those paragraphs into the QTextDocument, and
 * fromRtf calls it only once the whole text has been read.
 */
#include "print/Rtf.h"

#include "base/Windows1252.h"

#include <QBuffer>
#include <QList>
#include <QMap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace Rtf {

// ---------------------------------------------------------------- writing

namespace {

QByteArray escaped(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::ParagraphSeparator) {
            out += "\\par ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
            // control characters and embedded objects have no text to keep
        } else if (const char b = Windows1252::byteOf(c)) {
            out += "\\'";
            out += QByteArray(1, b).toHex();
        } else {
            // \u takes a signed 16-bit number; the "?" is for readers without it.
            out += "\\u";
            out += QByteArray::number(int(qint16(u)));
            out += '?';
        }
    }
    return out;
}

QByteArray alignmentWord(Qt::Alignment alignment)
{
    // The first matching horizontal flag wins, in the order center, justify, right. So
    // AlignHCenter|AlignRight is written as \qc, and AlignLeft or no horizontal flag at all
    // becomes \ql.
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter)
        return "\\qc";
    if (h & Qt::AlignJustify)
        return "\\qj";
    if (h & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    return "\\ql";
}

int halfPoints(const QFont &font)
{
    // RTF sizes fonts in half points, rounded, so 10.5 pt gives 21. A font sized in pixels has no
    // point size (pointSizeF is -1) and is written as 24, the 12 pt that Reader also assumes when
    // no \fs comes.
    const qreal pt = font.pointSizeF();
    return pt > 0 ? int(std::lround(pt * 2)) : 24;
}

}

Writer::Writer(QIODevice *body) : m_body(body) {}

int Writer::fontIndex(const QString &family)
{
    // Numbers each family by its first use, so a family seen again keeps its index and the font
    // table lists it once. The index returned is what \fN in the body refers to.
    qsizetype i = m_fonts.indexOf(family);
    if (i < 0) {
        m_fonts.append(family);
        i = m_fonts.size() - 1;
    }
    return int(i);
}

bool Writer::append(const QTextDocument &document)
{
    const QFont base = document.defaultFont();
    // The first document's default family takes index 0, the font that \deff0 in the header names
    // as the default.
    if (m_fonts.isEmpty())
        fontIndex(base.family());
    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // \pard resets the paragraph properties, so every paragraph carries its own alignment word
        // instead of inheriting the previous one.
        body += "\\pard" + alignmentWord(block.blockFormat().alignment());
        // An empty paragraph still has a height: that of its own font.
        const QFont blockFont = block.charFormat().font().resolve(base);
        body += "\\f" + QByteArray::number(fontIndex(blockFont.family())) + "\\fs"
            + QByteArray::number(halfPoints(blockFont)) + ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QFont f = fragment.charFormat().font().resolve(base);
            // Each fragment is wrapped in its own group, so its bold, italic or underline ends at
            // the closing brace. The next fragment starts again from the paragraph's settings.
            body += "{\\f" + QByteArray::number(fontIndex(f.family())) + "\\fs" + QByteArray::number(halfPoints(f));
            if (f.bold())
                body += "\\b";
            if (f.italic())
                body += "\\i";
            if (f.underline())
                body += "\\ul";
            body += ' ' + escaped(fragment.text()) + '}';
        }
        // Every paragraph ends in its mark, as rich-text editors write them.
        body += "\\par\n";
    }
    // False when the device took fewer bytes than the paragraphs hold; whatever was written stays
    // written.
    return m_body->write(body) == body.size();
}

QByteArray Writer::header() const
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i)
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + escaped(m_fonts.at(i)) + ";}";
    out += "}\n";
    return out;
}

QByteArray toRtf(const QTextDocument &document)
{
    // The body goes into a memory buffer first, because the font table is known only after the
    // whole document has been walked. The final brace closes the group the header opens.
    QByteArray body;
    QBuffer buffer(&body);
    buffer.open(QIODevice::WriteOnly);
    Writer writer(&buffer);
    writer.append(document);
    return writer.header() + body + "}\n";
}

// ---------------------------------------------------------------- reading

namespace {

// The character formatting in force. It is compared as a whole, so a change in any field starts a
// new Run.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool operator==(const CharState &) const = default;
};

enum class Destination { Text, FontTable, Skip };

// Everything a brace group may change. read pushes a copy on "{" and restores it on "}", so a \b
// or \fs inside a group ends with that group.
struct GroupState {
    CharState ch;
    Qt::Alignment alignment = Qt::AlignLeft;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // \uc: fallback characters after each \u
};

struct Run {
    QString text;
    CharState ch;
};

// endCh is the formatting of the paragraph mark. build gives it to the block, so an empty
// paragraph keeps the height of its font.
struct Paragraph {
    Qt::Alignment alignment = Qt::AlignLeft;
    CharState endCh;
    QList<Run> runs;
};

// Destinations whose content is not text of the document.
const QSet<QByteArray> &skippedDestinations()
{
    // A word in this set turns its group's destination to Skip. Because the destination lives in
    // GroupState, text resumes when that group closes.
    static const QSet<QByteArray> words{
        "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable",
        "revtbl", "rsidtbl", "generator", "xmlnstbl", "filetbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "fldinst", "private", "pgdsctbl", "mmathPr", "nonshppict",
        "objdata", "title", "author", "operator", "keywords", "comment", "doccomm", "bkmkstart", "bkmkend",
    };
    return words;
}

const QMap<QByteArray, char16_t> &symbolWords()
{
    // Control words that each stand for one character. \line gives a line separator inside the
    // paragraph, not a new paragraph.
    static const QMap<QByteArray, char16_t> words{
        {"tab", u'\t'},        {"line", QChar::LineSeparator}, {"emdash", 0x2014},    {"endash", 0x2013},
        {"bullet", 0x2022},    {"lquote", 0x2018},             {"rquote", 0x2019},    {"ldblquote", 0x201C},
        {"rdblquote", 0x201D}, {"emspace", 0x2003},            {"enspace", 0x2002},   {"qmspace", 0x2005},
    };
    return words;
}

class Reader
{
public:
    explicit Reader(const QByteArray &data) : data(data) {}

    bool read(QString *error);
    void build(QTextDocument *document) const;

private:
    void readControlWord();
    void controlSymbol(char symbol);
    void controlWord(const QByteArray &word, bool hasParam, int param);
    void character(QChar c);
    void endParagraph();
    bool fallbackSkipped();

    // The bytes are held by reference, not copied, so they must outlive the Reader.
    const QByteArray &data;
    qsizetype pos = 0;
    GroupState state;
    QList<GroupState> stack;
    int pendingSkip = 0;
    int defaultFont = 0;
    int tableFont = -1;
    QString tableName;
    QMap<int, QString> fonts;
    // Starts with one open paragraph. Text always goes into the last paragraph, and endParagraph
    // opens the next one.
    QList<Paragraph> paragraphs{Paragraph()};
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool Reader::fallbackSkipped()
{
    if (pendingSkip <= 0)
        return false;
    --pendingSkip;
    return true;
}

void Reader::character(QChar c)
{
    if (fallbackSkipped())
        return;
    switch (state.destination) {
    case Destination::Skip:
        return;
    // In the font table the text is a family name, ended by ";" and stored under the number the
    // last \f gave. A name met before any \f in the table is discarded.
    case Destination::FontTable:
        if (c == QLatin1Char(';')) {
            if (tableFont >= 0)
                fonts.insert(tableFont, tableName.trimmed());
            tableName.clear();
        } else {
            tableName.append(c);
        }
        return;
    case Destination::Text:
        break;
    }
    QList<Run> &runs = paragraphs.last().runs;
    // A new run starts only when the formatting changed, so consecutive characters in one state
    // form one run that build inserts once.
    if (runs.isEmpty() || !(runs.last().ch == state.ch))
        runs.append({QString(), state.ch});
    runs.last().text.append(c);
}

void Reader::endParagraph()
{
    // The alignment and character state in force at the paragraph mark belong to the whole
    // paragraph, so a \qc anywhere before the \par centers all of it.
    paragraphs.last().alignment = state.alignment;
    paragraphs.last().endCh = state.ch;
    paragraphs.append(Paragraph());
}

void Reader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    if (word == "bin") {
        // Raw bytes follow; they must not be read as text or braces.
        pos = qMin(data.size(), pos + qMax(0, param));
        return;
    }
    if (word == "u") {
        // After a \u its fallback follows; a \u that is itself a fallback is
        // not expected, so it resets the count rather than being skipped.
        pendingSkip = 0;
        character(QChar(char16_t(param < 0 ? param + 65536 : param)));
        pendingSkip = state.unicodeSkip;
        return;
    }
    // Any other control word ends a pending fallback.
    pendingSkip = 0;
    if (word == "uc") {
        state.unicodeSkip = qMax(0, param);
        return;
    }
    if (state.destination == Destination::Skip)
        return;
    if (skippedDestinations().contains(word)) {
        state.destination = Destination::Skip;
        return;
    }
    if (word == "fonttbl") {
        state.destination = Destination::FontTable;
        return;
    }
    // A word with no parameter, or with a nonzero one, turns its flag on: \b sets bold and \b0
    // clears it.
    const bool on = !hasParam || param != 0;
    if (word == "f") {
        if (state.destination == Destination::FontTable) {
            tableFont = param;
            tableName.clear();
        } else {
            // A font number missing from the font table leaves the family unset in build, so that
            // text keeps the document's default font.
            state.ch.font = param;
        }
    } else if (state.destination == Destination::FontTable) {
        return; // font family, charset, pitch: the name is what we keep
    } else if (word == "deff") {
        defaultFont = param;
    } else if (word == "par" || word == "page" || word == "sect") {
        // A page or section break is read as a plain paragraph end.
        endParagraph();
    } else if (const auto it = symbolWords().constFind(word); it != symbolWords().constEnd()) {
        character(QChar(*it));
    } else if (word == "pard") {
        // \pard resets only the alignment here; character formatting stays until \plain or the end
        // of the group.
        state.alignment = Qt::AlignLeft;
    } else if (word == "ql") {
        state.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        state.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        state.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        state.alignment = Qt::AlignJustify;
    } else if (word == "plain") {
        state.ch = CharState();
    } else if (word == "b") {
        state.ch.bold = on;
    } else if (word == "i") {
        state.ch.italic = on;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth"
               || word == "uldash" || word == "ulwave") {
        state.ch.underline = on;
    } else if (word == "ulnone") {
        state.ch.underline = false;
    } else if (word == "fs") {
        // A zero or negative size, or \fs with no number, keeps the size already in force.
        if (param > 0)
            state.ch.halfPoints = param;
    }
}

void Reader::readControlWord()
{
    // Reads a control word's letters (at most 32), an optional signed number and the one space
    // that delimits them, which belongs to the word and is not text. For example, "\fs20 x" gives
    // word "fs" with parameter 20 and leaves pos on the "x".
    const qsizetype n = data.size();
    const qsizetype start = pos;
    while (pos < n && isLetter(data.at(pos)) && pos - start < 32)
        ++pos;
    const QByteArray word = data.mid(start, pos - start);
    bool hasParam = false;
    qint64 param = 0;
    bool negative = false;
    // A "-" is a sign only when a digit follows it; otherwise it stays for the main loop to read
    // as text.
    if (pos + 1 < n && data.at(pos) == '-' && isDigit(data.at(pos + 1))) {
        negative = true;
        ++pos;
    }
    while (pos < n && isDigit(data.at(pos))) {
        hasParam = true;
        // Digits go on being consumed once the value reaches a billion, but they no longer change
        // it.
        if (param < 1'000'000'000)
            param = param * 10 + (data.at(pos) - '0');
        ++pos;
    }
    if (pos < n && data.at(pos) == ' ')
        ++pos;
    controlWord(word, hasParam, int(negative ? -param : param));
}

void Reader::controlSymbol(char s)
{
    switch (s) {
    case '\'': {
        // Both hex digits must be present. With fewer, nothing is emitted and whatever follows the
        // quote is read as text.
        const int hi = pos < data.size() ? hexValue(data.at(pos)) : -1;
        const int lo = pos + 1 < data.size() ? hexValue(data.at(pos + 1)) : -1;
        if (hi >= 0 && lo >= 0) {
            pos += 2;
            character(Windows1252::toUnicode(static_cast<unsigned char>(hi * 16 + lo)));
        }
        break;
    }
    case '\\':
    case '{':
    case '}':
        character(QLatin1Char(s));
        break;
    case '~':
        character(QChar(QChar::Nbsp));
        break;
    case '_':
        // \_ is the nonbreaking hyphen, U+2011.
        character(QChar(char16_t(0x2011)));
        break;
    case '*':
        // Ignorable: nothing we know lives in such a group.
        state.destination = Destination::Skip;
        break;
    // A backslash before a line break of the file counts as \par.
    case '\r':
    case '\n':
        pendingSkip = 0;
        if (state.destination == Destination::Text)
            endParagraph();
        break;
    default:
        break; // optional hyphen and the like
    }
}

bool Reader::read(QString *error)
{
    auto fail = [error](const char *text) {
        if (error)
            *error = QString::fromUtf8(text);
        return false;
    };
    // Nothing but whitespace may come before "{\rtf". pos is left on that brace, so the loop below
    // pushes the state for the document group.
    pos = data.indexOf('{');
    if (pos < 0 || data.left(pos).trimmed().size() != 0 || data.mid(pos, 5) != "{\\rtf")
        return fail("O texto não está no formato RTF");

    const qsizetype n = data.size();
    while (pos < n) {
        const char c = data.at(pos++);
        if (c == '{') {
            pendingSkip = 0;
            // Real documents nest a few dozen deep; a file of braces alone
            // must not take the memory of the machine.
            if (stack.size() >= 10000)
                return fail("O texto RTF tem grupos demais");
            stack.append(state);
        } else if (c == '}') {
            pendingSkip = 0;
            // One saved state means this brace closes the outermost group. For "{\rtf1 a\par}",
            // the empty paragraph after "a" is removed; "{\rtf1}" keeps its single empty
            // paragraph.
            if (stack.size() == 1) {
                // The last paragraph mark closes the last paragraph; it does
                // not open an empty one after it.
                if (paragraphs.size() > 1 && paragraphs.last().runs.isEmpty()) {
                    paragraphs.removeLast();
                } else {
                    paragraphs.last().alignment = state.alignment;
                    paragraphs.last().endCh = state.ch;
                }
                return true; // whatever follows the document is not part of it
            }
            state = stack.takeLast();
        } else if (c == '\\') {
            if (pos >= n)
                break;
            if (isLetter(data.at(pos)))
                readControlWord();
            else
                controlSymbol(data.at(pos++));
        } else if (c == '\r' || c == '\n') {
            // line breaks of the file itself carry no meaning
        } else {
            // Every other byte is one Windows-1252 character.
            character(Windows1252::toUnicode(static_cast<unsigned char>(c)));
        }
    }
    // The bytes ran out before the outermost group closed.
    return fail("O texto RTF está incompleto");
}

void Reader::build(QTextDocument *document) const
{
    // Replaces the document's whole content.
    document->clear();
    QTextCursor cursor(document);
    auto charFormat = [this](const CharState &ch) {
        QTextCharFormat f;
        // A run with font -1 takes the \deff font. A number absent from the table gives an empty
        // name, so no family is set and the document default applies.
        const QString family = fonts.value(ch.font >= 0 ? ch.font : defaultFont);
        if (!family.isEmpty())
            f.setFontFamilies(QStringList{family});
        // Half points back to points: 21 gives 10.5 pt.
        f.setFontPointSize(ch.halfPoints / 2.0);
        f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(ch.italic);
        f.setFontUnderline(ch.underline);
        return f;
    };
    // One edit block makes the whole rebuild a single undo step.
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &p = paragraphs.at(i);
        if (i > 0)
            cursor.insertBlock();
        QTextBlockFormat bf;
        bf.setAlignment(p.alignment);
        cursor.setBlockFormat(bf);
        cursor.setBlockCharFormat(charFormat(p.endCh));
        for (const Run &r : p.runs)
            cursor.insertText(r.text, charFormat(r.ch));
    }
    cursor.endEditBlock();
}

}

bool fromRtf(const QByteArray &rtf, QTextDocument *document, QString *error)
{
    // The document is left untouched when it is missing or the text fails to read; it is cleared
    // and rebuilt only after read succeeds.
    if (!document) {
        if (error)
            *error = QStringLiteral("Nenhum documento para receber o texto");
        return false;
    }
    Reader reader(rtf);
    if (!reader.read(error))
        return false;
    reader.build(document);
    return true;
}

}
