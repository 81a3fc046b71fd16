/*
 * Checks LineFile::firstLine, which reads only the first line of a file and caps its length at 16
 * characters here. The inputs are missing, empty, unterminated, CR-ended, Windows-1252, overlong,
 * binary and zero-byte contents. Each data row writes its bytes into a fresh temporary directory,
 * or writes nothing. The test then compares the exists flag and the text, and checks that a word
 * from the expected problem appears in the reported one.
 */
#include "files/LineFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Line 0 of a one-value settings file, as a damaged file may hold it.
class TestLineFile : public QObject
{
    Q_OBJECT
private slots:
    void firstLine_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // "-" for no file
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem"); // a word of it, empty for none
        QTest::newRow("missing") << QByteArray("-") << false << "" << "";
        QTest::newRow("a line of its own") << QByteArray("2,50\r\nsegunda\r\n") << true << "2,50" << "";
        QTest::newRow("no line break") << QByteArray("2,50") << true << "2,50" << "";
        QTest::newRow("an old Mac line break") << QByteArray("2,50\rsegunda") << true << "2,50" << "";
        QTest::newRow("empty") << QByteArray("") << true << "" << "";
        QTest::newRow("Windows-1252") << QByteArray("R\xe9u\r\n") << true << "Réu" << "";
        QTest::newRow("exactly as long as allowed") << QByteArray(16, '9') << true << QString(16, QLatin1Char('9')) << "";
        // With the limit of 16 passed at the call below, 16 nines are accepted whole and 17 give
        // no text and a problem naming the limit.
        QTest::newRow("one character more") << QByteArray(17, '9') << true << "" << "passa de 16";
        QTest::newRow("a line of megabytes") << QByteArray(3 << 20, '9') << true << "" << "passa de 16";
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\x02\x01\x01", 7) << true << "" << "texto";
        QTest::newRow("a zero byte") << QByteArray("2,5\0", 4) << true << "" << "texto";
    }

    void firstLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("atraso.INI"));
        // The temporary directory starts empty, so skipping the write leaves the path absent for
        // the "missing" row.
        if (bytes != "-") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        const LineFile::FirstLine head = LineFile::firstLine(path, 16);
        QCOMPARE(head.exists, exists);
        QCOMPARE(head.text, text);
        // The problem is matched by a word it contains, so its wording may change; an empty column
        // requires no problem at all.
        if (problem.isEmpty())
            QCOMPARE(head.problem, QString());
        else
            QVERIFY2(head.problem.contains(problem), qPrintable(head.problem));
    }
};

QTEST_MAIN(TestLineFile)
#include "tst_LineFile.moc"
