#include "print/Rtf.h"

#include <QFile>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

// Registers Qt::Alignment so that QTest data columns can carry it.
Q_DECLARE_METATYPE(Qt::Alignment)

namespace {

struct Span {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    qreal size = 0;
    QString family;
};

// Collects the valid fragments of one block in order; each fragment is a run of text with a single
// character format.
QList<QTextFragment> fragments(const QTextBlock &block)
{
    QList<QTextFragment> out;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().isValid())
            out << it.fragment();
    }
    return out;
}

// The fragment holding text, with its format resolved against the document.
QFont fontAt(const QTextDocument &doc, int block, const QString &text)
{
    const QTextBlock b = doc.findBlockByNumber(block);
    for (const QTextFragment &f : fragments(b)) {
        if (f.text().contains(text))
            return f.charFormat().font().resolve(doc.defaultFont());
    }
    // When nothing matches, it warns with the block's text and returns a default QFont, so the
    // comparisons that follow fail with this hint in the log.
    qWarning("no fragment with %s in block %d: %s", qPrintable(text), block, qPrintable(b.text()));
    return QFont();
}

}

class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("family");
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::newRow("bold centred title") << "Contrato de Locação" << true << false << false << 14 << "DejaVu Sans"
                                            << Qt::Alignment(Qt::AlignHCenter);
        QTest::newRow("italic right") << "Ação, opção, ÑÜ" << false << true << false << 9 << "DejaVu Serif"
                                      << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("underlined justified") << "Cláusula 1ª: € 2,00 — “multa”" << false << false << true << 11
                                              << "Liberation Sans" << Qt::Alignment(Qt::AlignJustify);
        QTest::newRow("outside the code page") << "Ω ≠ ∑ 😀" << true << true << true << 12 << "DejaVu Sans"
                                               << Qt::Alignment(Qt::AlignLeft);
        // Braces and backslashes are RTF syntax, so the writer must escape them for the text, a
        // literal "\par" included, to come back unchanged.
        QTest::newRow("RTF's own characters") << "{chave} \\barra\\ \\par" << false << false << false << 10
                                              << "DejaVu Sans Mono" << Qt::Alignment(Qt::AlignLeft);
        QTest::newRow("tab and line break") << QStringLiteral("a\tb\u2028c") << false << false << false << 8
                                            << "DejaVu Sans" << Qt::Alignment(Qt::AlignHCenter);
        // A size of 0 is mapped to 10.5 pt below, which checks that a half point survives, since
        // RTF gives font sizes in half points.
        QTest::newRow("half point size") << "x" << false << false << false << 0 << "DejaVu Sans"
                                         << Qt::Alignment(Qt::AlignLeft);
    }

    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(int, size);
        QFETCH(QString, family);
        QFETCH(Qt::Alignment, alignment);
        const qreal pointSize = size > 0 ? size : 10.5;

        QTextDocument doc;
        // The plain runs resolve against this default font after the round trip, which is why they
        // must come back as 10 pt DejaVu Sans.
        QFont base(QStringLiteral("DejaVu Sans"));
        base.setPointSize(10);
        doc.setDefaultFont(base);
        QTextCursor c(&doc);
        c.insertText(QStringLiteral("plain before "));
        QTextCharFormat f;
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(italic);
        f.setFontUnderline(underline);
        f.setFontPointSize(pointSize);
        f.setFontFamilies({family});
        c.insertText(text, f);
        // Block 1 holds the text alone with the row's alignment; setting the format after
        // insertBlock gives the alignment to the new block only.
        c.insertBlock();
        QTextBlockFormat bf;
        bf.setAlignment(alignment);
        c.setBlockFormat(bf);
        c.insertText(text, f);
        c.insertBlock();
        // The third block goes back to a default format, so its alignment must come back as left.
        c.setBlockFormat(QTextBlockFormat());
        c.insertText(QStringLiteral("after"), QTextCharFormat());

        const QByteArray rtf = Rtf::toRtf(doc);
        // Every byte must be below 0x80, which means every non-ASCII character has to be written
        // as an escape.
        for (char ch : rtf)
            QVERIFY2(uchar(ch) < 0x80, "the writer keeps to 7-bit text");

        QTextDocument back;
        QString error;
        QVERIFY2(Rtf::fromRtf(rtf, &back, &error), qPrintable(error));
        QCOMPARE(back.blockCount(), 3);
        QCOMPARE(back.findBlockByNumber(0).text(), QStringLiteral("plain before ") + text);
        QCOMPARE(back.findBlockByNumber(1).text(), text);
        QCOMPARE(back.findBlockByNumber(2).text(), QStringLiteral("after"));
        // Only the horizontal alignment bits are compared, so that vertical flags do not affect
        // the result.
        QCOMPARE(back.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, alignment);
        QCOMPARE(back.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignLeft));

        // Block 0 has the formatted text after the plain run, and block 1 has it alone; both must
        // keep every character property.
        for (int block : {0, 1}) {
            const QFont got = fontAt(back, block, text);
            QCOMPARE(got.bold(), bold);
            QCOMPARE(got.italic(), italic);
            QCOMPARE(got.underline(), underline);
            QCOMPARE(got.pointSizeF(), pointSize);
            QCOMPARE(got.family(), family);
        }
        // The plain run must not take on the formatting of the run that follows it.
        const QFont plain = fontAt(back, 0, QStringLiteral("plain"));
        QVERIFY(!plain.bold() && !plain.italic() && !plain.underline());
        QCOMPARE(plain.pointSizeF(), 10.0);
        QCOMPARE(plain.family(), QStringLiteral("DejaVu Sans"));
    }

    void paragraphsKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty document") << QString();
        QTest::newRow("one line") << "uma linha";
        // Trailing empty paragraphs must survive: splitting "a\n\nb\n\n" at each newline gives
        // five blocks, and the last two are empty.
        QTest::newRow("empty lines inside and at the end") << "a\n\nb\n\n";
        QTest::newRow("only breaks") << "\n\n";
    }

    void paragraphsKept()
    {
        QFETCH(QString, text);
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument back;
        QVERIFY(Rtf::fromRtf(Rtf::toRtf(doc), &back));
        QCOMPARE(back.toPlainText(), text);
    }

    void handWrittenSample()
    {
        const QString path = QFINDTESTDATA("../data/contrato_exemplo.rtf");
        QFile f(path);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
        QTextDocument doc;
        QString error;
        QVERIFY2(Rtf::fromRtf(f.readAll(), &doc, &error), qPrintable(error));

        const QStringList expected{
            QStringLiteral("CONTRATO DE LOCAÇÃO"),
            QStringLiteral("O locatário declara ter recebido os títulos em perfeito estado.\u2028Multa: € 2,00 por dia"),
            QStringLiteral("Cláusula primeira:\tdevolução até as 18h."),
            QStringLiteral("Ziraroda\u00a0Dravune"),
            QString(),
        };
        QStringList blocks;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            blocks << b.text();
        QCOMPARE(blocks, expected);

        const auto align = [&doc](int n) {
            return doc.findBlockByNumber(n).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(align(0), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(align(1), Qt::Alignment(Qt::AlignLeft));
        QCOMPARE(align(2), Qt::Alignment(Qt::AlignJustify));
        QCOMPARE(align(3), Qt::Alignment(Qt::AlignRight));

        const QFont title = fontAt(doc, 0, QStringLiteral("CONTRATO"));
        QVERIFY(title.bold());
        QCOMPARE(title.pointSizeF(), 14.0);
        QCOMPARE(title.family(), QStringLiteral("Arial"));
        const QFont body = fontAt(doc, 1, QStringLiteral("locat"));
        QVERIFY(!body.bold() && !body.italic());
        QCOMPARE(body.pointSizeF(), 10.0);
        // Formatting changes inside one paragraph: italic covers "perfeito" but not "estado", and
        // underline covers "primeira" but not "devolu".
        QVERIFY(fontAt(doc, 1, QStringLiteral("perfeito")).italic());
        QVERIFY(!fontAt(doc, 1, QStringLiteral("estado")).italic());
        QCOMPARE(fontAt(doc, 2, QStringLiteral("Cláusula")).family(), QStringLiteral("Times New Roman"));
        QCOMPARE(fontAt(doc, 2, QStringLiteral("Cláusula")).pointSizeF(), 12.0);
        QVERIFY(fontAt(doc, 2, QStringLiteral("primeira")).underline());
        QVERIFY(!fontAt(doc, 2, QStringLiteral("devolu")).underline());
        QVERIFY(fontAt(doc, 3, QStringLiteral("Ziraroda")).italic());
    }

    void unicodeFallbacks_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::newRow("one fallback character") << QByteArray("{\\rtf1 a\\u8364?b}") << QStringLiteral("a€b");
        // The fallback may itself be a \'e7 hex escape; it counts as one character and is skipped,
        // so only "ça" remains.
        QTest::newRow("fallback as a byte") << QByteArray("{\\rtf1 \\u231\\'e7a}") << QStringLiteral("ça");
        QTest::newRow("two fallback characters") << QByteArray("{\\rtf1\\uc2 \\u937 XYz}") << QStringLiteral("Ωz");
        QTest::newRow("no fallback") << QByteArray("{\\rtf1\\uc0 \\u937 z}") << QStringLiteral("Ωz");
        QTest::newRow("negative number") << QByteArray("{\\rtf1 \\u-4064?}") << QStringLiteral("\uF020");
        // Two negative escapes form a UTF-16 pair: -10179 + 65536 = 0xD83D and -8704 + 65536 =
        // 0xDE00, which together make one emoji.
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("😀");
        // An opening brace ends the fallback count early, so the "b" in the inner group is kept.
        QTest::newRow("fallback stops at a group") << QByteArray("{\\rtf1 \\u937{b}}") << QStringLiteral("Ωb");
        // Bytes above 0x7F that are not escaped are read through the code page; 0x80 gives "€".
        QTest::newRow("raw code page bytes") << QByteArray("{\\rtf1 a\xe7\xe3o \x80}") << QStringLiteral("ação €");
        // {\*\blipuid x} is an ignorable destination. \bin3 after its space delimiter makes the
        // next three bytes "}{\" raw data, so the pict group closes at the following "}" and only
        // "a" and "b" remain.
        QTest::newRow("binary data passed over") << QByteArray("{\\rtf1 a{\\*\\blipuid x}{\\pict\\bin3 }{\\}b}")
                                                 << QStringLiteral("ab");
        // Anything after the brace that closes the outermost group is ignored.
        QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}b") << QStringLiteral("a");
    }

    void unicodeFallbacks()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QTextDocument doc;
        QString error;
        QVERIFY2(Rtf::fromRtf(rtf, &doc, &error), qPrintable(error));
        QCOMPARE(doc.toPlainText(), text);
    }

    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("plain text") << QByteArray("Contrato de locação");
        QTest::newRow("another format") << QByteArray("{\"rtf\": 1}");
        // The outer group is never closed.
        QTest::newRow("cut short") << QByteArray("{\\rtf1\\ansi {\\b negrito} texto");
        // There are 20000 nested groups inside the outer one, balanced by 20001 closing braces, so
        // the input is well formed and only its depth can make the reader refuse it.
        QTest::newRow("nested too deep") << QByteArray("{\\rtf1 ") + QByteArray(20000, '{') + QByteArray(20001, '}');
    }

    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QTextDocument doc;
        // This content must still be there after a failed read, so a failure must leave the target
        // document untouched.
        doc.setPlainText(QStringLiteral("kept"));
        QString error;
        QVERIFY(!Rtf::fromRtf(rtf, &doc, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(TestRtf)
#include "tst_Rtf.moc"
