// The A4 contract editor: what it reads, and that saving and reopening
// keeps the document's formatting and accents.
#include "ContractsFixture.h"
#include "widgets/Messages.h"
#include "documents/UnitEditorA4.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {
// A cursor at a block's start reports the format before that position. Moving one character on
// gives the format of the block's first character.
QTextCharFormat formatAt(const QTextBlock &block)
{
    QTextCursor c(block);
    c.movePosition(QTextCursor::NextCharacter);
    return c.charFormat();
}
}

class TestUnitEditorA4 : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorFolder> folder;

    // The title the A4 editor shows after loading a file: the native path, " - ", then the
    // application's name.
    QString loadedCaption() const
    {
        return QDir::toNativeSeparators(RentalContracts::contractA4Path()) + QStringLiteral(" - ")
               + QCoreApplication::applicationName();
    }

private slots:
    void init() { folder = std::make_unique<EditorFolder>(); }
    void cleanup() { folder.reset(); }

    void saveAndReopenKeepsFormatting();
    void opens_data();
    void opens();
    void saveFailureKeepsTheText();
};

void TestUnitEditorA4::saveAndReopenKeepsFormatting()
{
    {
        TFormEditorA4 editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral(".: Editar Contrato A4 :."));
        // Three paragraphs: a centred bold 14 pt title, a 10 pt body with accented letters, and a
        // right-aligned italic signature.
        QTextCursor(editor.RichEdit1->document()).insertHtml(QStringLiteral(
            "<p align=center><b><span style='font-size:14pt'>Contrato de Locação</span></b></p>"
            "<p><span style='font-size:10pt'>O locatário devolverá os títulos até às 18h.</span></p>"
            "<p align=right><i>Assinatura</i></p>"));
        QVERIFY(editor.RichEdit1->document()->isModified());
        editor.BitBtn1Click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // A successful save clears the modified flag.
        QVERIFY(!editor.RichEdit1->document()->isModified());
    }
    QFile saved(RentalContracts::contractA4Path());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The file is written as RTF, which begins with "{\rtf".
    QVERIFY(saved.readAll().startsWith("{\\rtf"));

    TFormEditorA4 editor;
    // Reopening shows the loaded-file title and an unmodified document.
    QCOMPARE(editor.windowTitle(), loadedCaption());
    QVERIFY(!editor.RichEdit1->document()->isModified());
    const QTextDocument *doc = editor.RichEdit1->document();
    // Three blocks, so the round trip added no paragraph.
    QCOMPARE(doc->blockCount(), 3);
    const QTextBlock title = doc->begin();
    const QTextBlock body = title.next();
    const QTextBlock sign = body.next();
    QCOMPARE(title.text(), QStringLiteral("Contrato de Locação"));
    QVERIFY(title.blockFormat().alignment() & Qt::AlignHCenter);
    QVERIFY(formatAt(title).font().bold());
    QCOMPARE(formatAt(title).font().pointSize(), 14);
    QCOMPARE(body.text(), QStringLiteral("O locatário devolverá os títulos até às 18h."));
    QVERIFY(!formatAt(body).font().bold());
    QCOMPARE(formatAt(body).font().pointSize(), 10);
    QVERIFY(sign.blockFormat().alignment() & Qt::AlignRight);
    QVERIFY(formatAt(sign).font().italic());
    QVERIFY(folder->messages.isEmpty());
}

void TestUnitEditorA4::opens_data()
{
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loaded");
    // A missing file and an empty one both give empty text and the default title. A plain-text
    // file loads line by line, and the title shows its path.
    QTest::newRow("missing") << QByteArray() << QString() << false;
    QTest::newRow("empty") << QByteArray("") << QString() << false;
    QTest::newRow("written elsewhere as plain text") << QByteArray("Contrato simples\r\nSegunda linha") << "Contrato simples\nSegunda linha"
                                                    << true;
}

void TestUnitEditorA4::opens()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    QFETCH(bool, loaded);
    // The "missing" row leaves the path without a file.
    if (!file.isNull())
        QVERIFY(ContractsFixture::writeFile(RentalContracts::contractA4Path(), file));
    TFormEditorA4 editor;
    QCOMPARE(editor.RichEdit1->toPlainText(), text);
    QCOMPARE(editor.windowTitle(), loaded ? loadedCaption() : QStringLiteral(".: Editar Contrato A4 :."));
    QVERIFY(!editor.RichEdit1->isReadOnly());
    QVERIFY(folder->messages.isEmpty()); // no document is an empty one, without a word
}

void TestUnitEditorA4::saveFailureKeepsTheText()
{
    // A directory at the file's path makes the save fail.
    QVERIFY(QDir().mkpath(RentalContracts::contractA4Path())); // a folder where the file should be
    TFormEditorA4 editor;
    editor.show();
    // Typing the text, as an operator would, marks the document modified.
    QTest::keyClicks(editor.RichEdit1, QStringLiteral("Clausula primeira"));
    editor.BitBtn1Click();
    QCOMPARE(folder->messages.size(), 1);
    QVERIFY(folder->messages.value(0).contains(QStringLiteral("contratoA4.doc")));
    QVERIFY(editor.isVisible());
    // After a failed save the document stays modified, so the change is not taken as saved.
    QVERIFY(editor.RichEdit1->document()->isModified());
    QCOMPARE(editor.RichEdit1->toPlainText(), QStringLiteral("Clausula primeira"));
}

QTEST_MAIN(TestUnitEditorA4)
#include "tst_UnitEditorA4.moc"
