#include "shell/UnitBiblioteca.h"

#include "base/Format.h"

#include <QPainter>

#include <algorithm>

QString FormatSqlNumber(double Value)
{
    // Written with the decimal comma first, like every amount, then the comma
    // is swapped for the point SQL wants. A value that is not finite stays as
    // it is, so the statement fails rather than storing a wrong number.
    const QString text = Format::formatFloat(QStringLiteral("0.000"), Value);
    if (text.size() < 5)
        return text;
    return text.left(text.size() - 4) + u'.' + text.right(3);
}

static QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString FormatSqlDate(const QString &DateText)
{
    const QDate date = Format::toDate(DateText);
    return u'\'' + twoDigits(date.month()) + u'/' + twoDigits(date.day()) + u'/'
           + QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')) + u'\'';
}

QString FormatFilterDate(const QString &DateText)
{
    const QDate date = Format::toDate(DateText);
    return u'\'' + twoDigits(date.month()) + u'/' + twoDigits(date.day()) + u'/' + twoDigits(date.year() % 100)
           + u'\'';
}

Picture ResizeGraphic(const Picture &Source, int Width, int Height, std::optional<PictureKind> GraphicClass)
{
    const PictureKind kind = GraphicClass.value_or(Source.kind());
    if (Width <= 0 || Height <= 0)
        return Picture::fromImage(QImage(), kind);
    // A fresh bitmap is white; transparent parts of the source show it.
    QImage canvas(Width, Height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    if (!Source.isNull()) {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, Width, Height), Source.image());
    }
    return Picture::fromImage(canvas, kind);
}

QString AppendCheckDigits(const QString &Base)
{
    const bool cnpj = Base.size() == 12;
    if (Base.size() != 9 && !cnpj)
        throw AppError(QStringLiteral("Número inválido"));
    QString number = Base;
    for (int pass = 0; pass < 2; ++pass) {
        int sum = 0;
        int weight = 2;
        for (qsizetype i = number.size() - 1; i >= 0; --i) {
            sum += (number.at(i).unicode() - u'0') * weight;
            weight = cnpj && weight == 9 ? 2 : weight + 1;
        }
        // Characters are not checked to be digits; keeping the remainder
        // positive keeps each appended check digit a single digit all the same.
        const int r = ((sum % 11) + 11) % 11;
        number += QChar(u'0' + (r < 2 ? 0 : 11 - r));
    }
    return number;
}

QString IsValidDate(const QString &Text)
{
    bool ok = false;
    Format::parseDate(Text, &ok);
    return ok ? QStringLiteral("S") : QStringLiteral("N");
}

QString IsValidNumber(const QString &Text)
{
    bool ok = false;
    Format::parseNumber(Text, &ok);
    return ok ? QStringLiteral("S") : QStringLiteral("N");
}

int DatePart(int Kind, const QDate &Date)
{
    switch (Kind) {
    case 1:
        return Date.day();
    case 2:
        return Date.month();
    case 3:
        return Date.year();
    default:
        return -1;
    }
}

QString FormatFloatPadLeft(const QString &Pattern, int Width, double Value)
{
    const QString text = Format::formatFloat(Pattern, Value);
    const qsizetype spaces = std::clamp<qsizetype>(Width - text.size(), 0, 19);
    return QString(spaces, u' ') + text;
}

QString PadRight(const QString &Text, int Width)
{
    if (Width <= 0)
        return {};
    return (Text + QString(150, u' ')).left(Width);
}

QString RepeatString(const QString &Text, int Count)
{
    return Count > 0 ? Text.repeated(Count) : QString();
}

static QString trimmedRight(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

QStringList ReflowLines(const QStringList &Paragraphs, int Columns)
{
    QStringList out;
    for (const QString &paragraph : Paragraphs) {
        QString rest = trimmedRight(paragraph);
        while (rest.size() > Columns) {
            // The last space that leaves a word on the line (an indent alone is no line).
            qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), Columns);
            while (cut > 0 && rest.at(cut - 1) == QLatin1Char(' '))
                --cut;
            if (cut <= 0 || rest.left(cut).trimmed().isEmpty()) {
                out.append(rest.left(Columns));
                rest = rest.mid(Columns);
                continue;
            }
            out.append(rest.left(cut));
            qsizetype next = cut;
            while (next < rest.size() && rest.at(next) == QLatin1Char(' '))
                ++next;
            rest = rest.mid(next);
        }
        out.append(rest); // the paragraph's last line, or the empty line of an empty one
    }
    return out;
}
