// The two ticket message editors: the file each one reads and writes whole,
// and what the tickets then print of it.
#include "files/LineFile.h"
#include "ReturnFixture.h"
#include "counter/TicketOutput.h"
#include "settings/UnitMenDev.h"
#include "settings/UnitMenLoc.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
std::unique_ptr<TicketMessageEditor> editor(const QString &form)
{
    if (form == QLatin1String("TFormMenLoc"))
        return std::make_unique<TFormMenLoc>();
    return std::make_unique<TFormMenDev>();
}
}

class TestTicketMessageEditor : public QObject
{
    Q_OBJECT
    ReturnFixture db;

private slots:
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void editors_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("rental") << "TFormMenLoc" << "mensaloc.INI" << "Mensagem Locação";
        QTest::newRow("return") << "TFormMenDev" << "MensaDev.INI" << "Mensagem Devolução";
    }

    // The file whole into the memo, the memo whole back; the ticket prints
    // the first four lines that are not empty.
    void editors()
    {
        QFETCH(QString, form);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        const QString path = db.dir->filePath(file);
        QVERIFY(LineFile::save(path, {QStringLiteral("OBRIGADO PELA PREFERENCIA")}));
        const std::unique_ptr<TicketMessageEditor> e = editor(form);
        QCOMPARE(e->windowTitle(), caption);
        QCOMPARE(e->Memo1->toPlainText(), QStringLiteral("OBRIGADO PELA PREFERENCIA"));
        e->Memo1->setPlainText(QStringLiteral("LINHA 1\nLINHA 2\n\nLINHA 4\nLINHA 5 QUE PASSA DOS QUARENTA CARACTERES DO CUPOM"));
        e->BitBtn1->click();
        QCOMPARE(e->result(), int(QDialog::Accepted));
        QCOMPARE(LineFile::load(path).size(), 5);
        QCOMPARE(ticketMessageLines(file), (QStringList{"LINHA 1", "LINHA 2", "LINHA 4"}));
    }

    void missingFileAndCloseBox_data() { editors_data(); }

    // No file: the memo opens empty; the close box writes nothing, "Retornar" creates it.
    void missingFileAndCloseBox()
    {
        QFETCH(QString, form);
        QFETCH(QString, file);
        const QString path = db.dir->filePath(file);
        {
            const std::unique_ptr<TicketMessageEditor> e = editor(form);
            QVERIFY(e->Memo1->toPlainText().isEmpty());
            e->Memo1->setPlainText(QStringLiteral("VOLTE SEMPRE"));
            e->close();
        }
        QVERIFY(!QFile::exists(path));
        const std::unique_ptr<TicketMessageEditor> e = editor(form);
        e->Memo1->setPlainText(QStringLiteral("VOLTE SEMPRE"));
        e->BitBtn1->click();
        QCOMPARE(LineFile::load(path), QStringList{"VOLTE SEMPRE"});
    }

    // A file that cannot be written is reported and the editor stays open
    // with what was typed.
    void refusedWrite()
    {
        QVERIFY(QDir(db.dir->path()).mkdir(QStringLiteral("mensaloc.INI")));
        TFormMenLoc e;
        ReturnFixture::showActive(e);
        e.Memo1->setPlainText(QStringLiteral("VOLTE SEMPRE"));
        e.BitBtn1->click();
        QCOMPARE(db.messages.size(), 1);
        QVERIFY(db.messages.first().startsWith(QStringLiteral("** A mensagem não foi gravada")));
        QVERIFY(e.isVisible());
        QCOMPARE(e.Memo1->toPlainText(), QStringLiteral("VOLTE SEMPRE"));
    }
};

QTEST_MAIN(TestTicketMessageEditor)
#include "tst_TicketMessageEditor.moc"
