// The coupon settings and the coupon message: the rules of each field,
// what "Confirmar" writes and puts in force, the lines no screen sets kept,
// and a save that fails told with the screen left as typed.
#include "files/DataFolder.h"
#include "files/LineFile.h"
#include "sale/CouponSettings.h"
#include "sale/UnitMenComanda.h"
#include "sale/UnitSetCup.h"
#include "TestDb.h"
#include "widgets/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns false if the window does not become the application's active window before qWaitFor
// gives up, so a test stops there instead of typing into a window that has no keyboard focus.
bool activate(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Selecting everything first makes the typed text replace the field's value instead of being
// inserted beside it; the Return key then ends each entry before the next field is typed.
void typeAndLeave(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Resolves inside the data folder that init points at a fresh temporary directory, so each test
// reads and writes its own settings file.
QString cupom() { return DataFolder::file(CouponSettings::fileName()); }

}

class TestUnitSetCup : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Collects the text of every box the code would show, so a test can check there were none on
    // success and one per failed save.
    QStringList messages;

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        TestDb::useDataFolder(*dir);
        messages.clear();
        // Every box is answered with Ok at once, so no test waits on a modal dialog.
        Messages::setResponder([this](const Messages::Request &r) {
            messages << r.text;
            return QMessageBox::Ok;
        });
    }
    void cleanup()
    {
        Messages::setResponder({});
        // CouponValues is the global that Confirmar puts in force; it is reset so one test's
        // confirmed values do not carry into the next.
        CouponValues = CouponSettings();
        dir.reset();
    }

    void loading_data()
    {
        QTest::addColumn<QStringList>("file"); // empty: no file
        QTest::addColumn<QStringList>("values"); // print, preview, type, stock, compress, note
        QTest::addColumn<bool>("needsSetup");
        QTest::newRow("no file: the defaults") << QStringList() << QStringList{"S", "S", "M", "N", "15", "N"} << false;
        QTest::newRow("written by the screen") << QStringList{" N ", "N", "J", "V", "S", "18"} << QStringList{"N", "N", "J", "S", "18", ""} << false;
        QTest::newRow("line 3 not V") << QStringList{"S", "N", "M", "X", "N", "15", "S"} << QStringList{"S", "N", "M", "N", "15", "S"} << true;
        QTest::newRow("short file") << QStringList{"N"} << QStringList{"N", "", "", "", "", ""} << true;
    }
    void loading()
    {
        QFETCH(QStringList, file);
        if (!file.isEmpty())
            QVERIFY(LineFile::save(cupom(), file));
        bool needsSetup = false;
        const CouponSettings s = CouponSettings::load(&needsSetup);
        QTEST((QStringList{s.printFlag, s.previewFlag, s.printerType, s.stockCheck, s.compressCode, s.cancelSlip}), "values");
        QTEST(needsSetup, "needsSetup");
    }

    void fieldRulesAndConfirm_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("typed"); // print, preview, compress, stock, type; "-" keeps the field
        QTest::addColumn<QStringList>("written");
        const QStringList keep{"-", "-", "-", "-", "-"};
        // Written lines are print, preview, type, V, stock and compress. Lowercase input comes out
        // uppercase, x in the print flag becomes S, and F typed as printer type becomes J, while
        // an F read from the file is written back as F.
        QTest::newRow("print flag x gives S") << QStringList() << QStringList{"x", "-", "-", "-", "-"}
                                              << QStringList{"S", "S", "M", "V", "N", "15"};
        QTest::newRow("printer type F gives J") << QStringList() << QStringList{"-", "n", "-", "s", "F"}
                                                << QStringList{"S", "N", "J", "V", "S", "15"};
        QTest::newRow("printer type b gives B") << QStringList() << QStringList{"-", "-", "18", "-", "b"}
                                                << QStringList{"S", "S", "B", "V", "N", "18"};
        QTest::newRow("printer type F read from the file kept")
            << QStringList{"S", "N", "F", "V", "N", "15"} << keep << QStringList{"S", "N", "F", "V", "N", "15"};
        QTest::newRow("hand-set line 6 kept, unchanged values rewritten")
            << QStringList{"N", "N", "M", "X", "S", "15", "S", "EXTRA"} << keep
            << QStringList{"N", "N", "M", "V", "S", "15", "S", "EXTRA"};
    }
    void fieldRulesAndConfirm()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, typed);
        if (!file.isEmpty())
            QVERIFY(LineFile::save(cupom(), file));
        CouponValues = CouponSettings::load();
        TFormSetCup form;
        QVERIFY(activate(&form));
        const QList<QLineEdit *> fields{form.EditImprime, form.EditVisualiza, form.EditCompacta, form.EditEstoque, form.EditTipo};
        // A "-" leaves that field untouched, so the value loaded from the file stands.
        for (int i = 0; i < fields.size(); ++i)
            if (typed.at(i) != QLatin1String("-"))
                typeAndLeave(fields.at(i), typed.at(i));
        form.ConfirmarClick();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QTEST(LineFile::load(cupom()), "written");
        const QStringList written = LineFile::load(cupom());
        // The written printer type and stock lines must also be in CouponValues, showing that
        // Confirmar puts the values in force and does not only save them.
        QCOMPARE(CouponValues.printerType, written.at(2));
        QCOMPARE(CouponValues.stockCheck, written.at(4));
        QVERIFY(messages.isEmpty());
    }

    void failedSaveIsToldAndStays()
    {
        // A folder where the file should be: it cannot be written.
        QVERIFY(QDir().mkpath(cupom()));
        TFormSetCup form;
        QVERIFY(activate(&form));
        typeAndLeave(form.EditTipo, QStringLiteral("J"));
        // With the path taken by a folder, the save fails: one message is shown, the form stays
        // open with J still typed, and CouponValues keeps its default M.
        form.ConfirmarClick();
        QCOMPARE(messages.size(), 1);
        QVERIFY(form.isVisible());
        QCOMPARE(form.EditTipo->text(), QStringLiteral("J"));
        QCOMPARE(CouponValues.printerType, QStringLiteral("M"));
    }

    void messageLoadedAndSaved()
    {
        QVERIFY(LineFile::save(DataFolder::file(CouponMessage::fileName()), {"OBRIGADO", "", "VOLTE SEMPRE", "LINHA 4", "LINHA 5"}));
        // The blank second line is left out and the printed lines end at LINHA 4, while the memo
        // below still shows all five lines as stored.
        QCOMPARE(CouponMessage::printedLines(), (QStringList{"OBRIGADO", "VOLTE SEMPRE", "LINHA 4"}));
        TFormMenComanda form;
        QVERIFY(activate(&form));
        QTRY_COMPARE(form.Memo1->toPlainText(), QStringLiteral("OBRIGADO\n\nVOLTE SEMPRE\nLINHA 4\nLINHA 5"));
        form.Memo1->setPlainText(QStringLiteral("NOVA\nMENSAGEM"));
        // Moving focus off the memo is what saves it; the file already holds the new text before
        // Retornar is clicked.
        form.BtnRetornar->setFocus();
        QCOMPARE(LineFile::load(DataFolder::file(CouponMessage::fileName())), (QStringList{"NOVA", "MENSAGEM"}));
        form.BtnRetornar->click();
        QVERIFY(!form.isVisible());
        QVERIFY(messages.isEmpty());
    }

    void messageFailedSaveKeepsTheText()
    {
        QVERIFY(QDir().mkpath(DataFolder::file(CouponMessage::fileName())));
        TFormMenComanda form;
        QVERIFY(activate(&form));
        form.Memo1->setFocus();
        form.Memo1->setPlainText(QStringLiteral("TEXTO DIGITADO"));
        // Leaving the memo tries the save once and reports the failure without clearing the typed
        // text.
        form.BtnRetornar->setFocus();
        QCOMPARE(messages.size(), 1);
        form.Memo1->setFocus();
        QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("TEXTO DIGITADO"));
        // Retornar tries the save again, reports a second message and keeps the form open instead
        // of closing with the text unsaved.
        form.BtnRetornar->click();
        QCOMPARE(messages.size(), 2);
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(TestUnitSetCup)
#include "tst_UnitSetCup.moc"
