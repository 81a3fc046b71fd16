// The 40-column contract editor: its paragraphs are the file's lines, its
// on-screen wrapping is the printout's and is never written; and the two
// contract editors open from their menu entries.
#include "shell/MainCommands.h"
#include "ContractsFixture.h"
#include "widgets/Messages.h"
#include "RentalScreens.h"
#include "shell/Screens.h"
#include "documents/UnitEditor.h"
#include "documents/UnitEditorA4.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

namespace {
// The lines the box shows, as wrapped on screen.
QStringList shownLines(QTextEdit *box)
{
    QStringList out;
    // Walks every block and every line its layout wrapped it into, taking the slice of the block's
    // text that each line covers.
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QString text = b.text().mid(line.textStart(), line.textLength());
            // A wrapped line keeps the space it broke at. Chopping trailing spaces lets the list
            // compare with reflow's lines.
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            out << text;
        }
    }
    return out;
}
}

class TestUnitEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<EditorFolder> folder;

private slots:
    // Each test gets a fresh EditorFolder before it runs, dropped afterwards, so files and
    // recorded messages never carry over between tests.
    void init() { folder = std::make_unique<EditorFolder>(); }
    void cleanup() { folder.reset(); }

    void wrapsAsPrintedAndSavesParagraphs();
    void missingFileStartsEmpty();
    void saveFailureKeepsTheEditorOpen();
    void retornarWritesNothing();
    void menuEntriesOpenTheEditors();
};

void TestUnitEditor::wrapsAsPrintedAndSavesParagraphs()
{
    const QStringList paragraphs{
        QStringLiteral("CONTRATO DE LOCAÇÃO"), QString(),
        QStringLiteral("O locatário declara receber os títulos em perfeito estado de conservação e se obriga a "
                       "devolvê-los na data combinada."),
        QStringLiteral("Multa por dia de atraso conforme a tabela afixada na loja, sem exceção.")};
    // Paragraphs are written with CRLF line ends and a final CRLF, the form the editor itself
    // writes back.
    QVERIFY(ContractsFixture::writeFile(RentalContracts::contract40Path(), (paragraphs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
    TFormEditor editor;
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QCOMPARE(editor.windowTitle(), QStringLiteral(".: Editar Contrato- 40 Col :."));
    // CRLF ends become paragraph breaks, and the final one adds no empty paragraph.
    QCOMPARE(editor.Memo1->toPlainText(), paragraphs.join(QLatin1Char('\n')));
    // What the operator sees is what the 40-column printout prints.
    const QStringList wrapped = RentalContracts::reflow(paragraphs);
    // The long clause is wider than 40 columns, so reflow returns more lines than paragraphs.
    // Without that, the comparison below would not exercise wrapping.
    QVERIFY(wrapped.size() > paragraphs.size());
    QCOMPARE(shownLines(editor.Memo1), wrapped);

    QTextCursor cursor(editor.Memo1->document());
    cursor.movePosition(QTextCursor::End);
    // Adds one paragraph. The saved file must gain exactly one CRLF line, which shows that the
    // on-screen wrapping is not written.
    cursor.insertText(QStringLiteral("\nAssinatura"));
    // BitBtn1Click saves the memo and accepts the dialog.
    editor.BitBtn1Click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(EditorFolder::readFile(RentalContracts::contract40Path()),
             (paragraphs.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nAssinatura\r\n")).toUtf8());
    QVERIFY(folder->messages.isEmpty());
}

void TestUnitEditor::missingFileStartsEmpty()
{
    TFormEditor editor;
    QVERIFY(editor.Memo1->toPlainText().isEmpty());
    // With no file, saving empty text still creates the file, with no bytes in it.
    editor.BitBtn1Click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(RentalContracts::contract40Path()));
    QVERIFY(EditorFolder::readFile(RentalContracts::contract40Path()).isEmpty());
    QVERIFY(folder->messages.isEmpty());
}

void TestUnitEditor::saveFailureKeepsTheEditorOpen()
{
    // A directory at the file's path makes the write fail.
    QVERIFY(QDir().mkpath(RentalContracts::contract40Path())); // a folder where the file should be
    TFormEditor editor;
    editor.show();
    editor.Memo1->setPlainText(QStringLiteral("Cláusula"));
    editor.BitBtn1Click();
    // Exactly one message, naming the file. The editor stays open with the text unchanged, so the
    // operator loses nothing.
    QCOMPARE(folder->messages.size(), 1);
    QVERIFY(folder->messages.value(0).contains(QStringLiteral("contrato40.doc")));
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.Memo1->toPlainText(), QStringLiteral("Cláusula"));
}

void TestUnitEditor::retornarWritesNothing()
{
    QVERIFY(ContractsFixture::writeFile(RentalContracts::contract40Path(), "Original\r\n"));
    QVERIFY(ContractsFixture::writeFile(RentalContracts::contractA4Path(), "Original A4"));
    {
        TFormEditor editor;
        editor.Memo1->setPlainText(QStringLiteral("Mudado"));
        // BitBtn2 rejects the dialog. The same is checked for both editors, and neither file may
        // change by a byte.
        editor.BitBtn2->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }
    {
        TFormEditorA4 editor;
        editor.RichEdit1->setPlainText(QStringLiteral("Mudado"));
        editor.BitBtn2->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }
    QCOMPARE(EditorFolder::readFile(RentalContracts::contract40Path()), QByteArray("Original\r\n"));
    QCOMPARE(EditorFolder::readFile(RentalContracts::contractA4Path()), QByteArray("Original A4"));
    QVERIFY(folder->messages.isEmpty());
}

void TestUnitEditor::menuEntriesOpenTheEditors()
{
    // Registers the rental screens before walking the menus, so the entries' screens can be
    // opened.
    registerRentalScreens();
    QStringList opened;
    for (const MainCommands::Menu &menu : MainCommands::menus()) {
        for (const MainCommands::Entry &entry : menu.entries) {
            if (entry.caption == QStringLiteral("&9-Contrato locação - Editar (40 Colunas)")) {
                // The handler records the editor's title and closes it, letting Screens::open
                // return.
                whenModal<TFormEditor>([&opened](TFormEditor *e) { opened << e->windowTitle(); e->close(); });
                QVERIFY(Screens::open(entry.screen, nullptr));
            } else if (entry.caption == QStringLiteral("&0-Contrato de Locação Editrar (Papel A4)")) {
                whenModal<TFormEditorA4>([&opened](TFormEditorA4 *e) { opened << e->windowTitle(); e->close(); });
                QVERIFY(Screens::open(entry.screen, nullptr));
            }
        }
    }
    // The titles come in menu order, and both captions must match exactly, or nothing is recorded
    // for them.
    QCOMPARE(opened, (QStringList{".: Editar Contrato- 40 Col :.", ".: Editar Contrato A4 :."}));
}

QTEST_MAIN(TestUnitEditor)
#include "tst_UnitEditor.moc"
