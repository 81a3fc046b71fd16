/*
 * Tests the title-copy helpers against the fixture's database and data folder. The cases cover
 * sizing a cover into its box, mapping a copy's code to a cover file that must stay inside the
 * pictures folder, and writing a resized JPEG that fails without touching the old cover. They also
 * cover reading who holds a rented copy and flipping a copy's status. init and cleanup run around
 * every data row, so each row starts from what setUp builds. The status tests go through the
 * shared Tabela() datasets, which must be opened before TitleCopy is called with them.
 */
#include "files/Jpeg.h"
#include "catalog/TitleCopy.h"
#include "TitlesFixture.h"

#include <QFile>
#include <QFileInfo>

// What the title screens share about a copy: the cover file and its size,
// who holds the copy, and the status toggle against other counters.
class TestTitleCopy : public QObject
{
    Q_OBJECT
    TitlesFixture db;

private slots:
    // QtTest calls init before every data row, not only every test function, so a failing setUp
    // fails that row at once rather than letting it run on leftovers.
    void init() { QVERIFY(db.setUp()); }
    void cleanup() { db.tearDown(); }

    void coverSize_data();
    void coverSize();
    void coverFileStaysInThePicturesFolder_data();
    void coverFileStaysInThePicturesFolder();
    void storedCoverIsResizedJpeg();
    void failedCoverKeepsTheOldOne_data();
    void failedCoverKeepsTheOldOne();
    void holder();
    void toggle_data();
    void toggle();
    void toggleOnAStaleViewChangesNothing();
};

void TestTitleCopy::coverSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("stored");
    // Every expected size fits the 190 by 270 box with the smaller of the two scale factors. For
    // 400x800, 190/400 is 0.475 and 270/800 is 0.3375, so both sides take 0.3375 and become
    // 135x270.
    QTest::newRow("twice the box") << QSize(380, 540) << QSize(190, 270);
    QTest::newRow("tall and wide") << QSize(400, 800) << QSize(135, 270);
    QTest::newRow("tall only") << QSize(100, 300) << QSize(90, 270);
    QTest::newRow("wide only") << QSize(760, 540) << QSize(190, 135);
    // A picture already inside the box is kept as it is, not enlarged to fill it.
    QTest::newRow("fits") << QSize(150, 200) << QSize(150, 200);
    QTest::newRow("exactly the box") << QSize(190, 270) << QSize(190, 270);
}

void TestTitleCopy::coverSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, stored);
    QCOMPARE(TitleCopy::coverSize(picture), stored);
}

void TestTitleCopy::coverFileStaysInThePicturesFolder_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file"); // in the pictures folder; empty for none
    QTest::newRow("plain code") << "000123" << "000123.jpg";
    // The code is trimmed before it becomes a file name, so the spaces around it leave no trace in
    // the path.
    QTest::newRow("letters and spaces around") << " DVD-12 " << "DVD-12.jpg";
    // Every row from here is rejected with an empty path: a separator, a pair of dots even inside
    // the code, a colon, a wildcard, or nothing but spaces.
    QTest::newRow("slash") << "a/b" << "";
    QTest::newRow("backslash") << "a\\b" << "";
    QTest::newRow("parent folder") << ".." << "";
    QTest::newRow("dots inside") << "A..B" << "";
    QTest::newRow("drive letter") << "C:X" << "";
    QTest::newRow("wildcard") << "FILME*" << "";
    QTest::newRow("blank") << "  " << "";
}

void TestTitleCopy::coverFileStaysInThePicturesFolder()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    // coverFile gives a null QString for a rejected code, and otherwise the path the fixture
    // builds under the pictures folder.
    QCOMPARE(TitleCopy::coverFile(code), file.isEmpty() ? QString() : TitlesFixture::cover(file));

    // Storing a cover for a code without one writes nothing anywhere.
    const QString chosen = TitlesFixture::picture(QSize(40, 50));
    // In these rows storeCover succeeds exactly when the code has a cover file, so a rejected code
    // must fail rather than write under some other name.
    QCOMPARE(TitleCopy::storeCover(chosen, code), !file.isEmpty());
    QDir data(DataFolder::path());
    QStringList written = data.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    // Apart from the two files this test setup already placed there, the pictures folder is the
    // only entry the data folder may hold. Anything a rejected code wrote outside it would show up
    // in this list.
    written.removeAll(QStringLiteral("DRAVLOCAR16.FDB"));
    written.removeAll(QStringLiteral("escolhida.png"));
    QCOMPARE(written, QStringList{QStringLiteral("imagens")});
    // Inside the pictures folder only the accepted code's cover may appear.
    QCOMPARE(QDir(DataFolder::imagesPath()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             file.isEmpty() ? QStringList() : QStringList{file});
}

void TestTitleCopy::storedCoverIsResizedJpeg()
{
    QImage stored;
    QString error;
    // The 760x540 source is scaled by 0.25 to 190x135. Both the image handed back and the file
    // read again through cover() must have that size.
    QVERIFY2(TitleCopy::storeCover(TitlesFixture::picture(QSize(760, 540)), QStringLiteral("000123"), &stored, &error),
             qPrintable(error));
    QCOMPARE(stored.size(), QSize(190, 135));
    QFile file(TitlesFixture::cover(QStringLiteral("000123.jpg")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is checked by its bytes rather than its extension, to show storeCover really wrote
    // a JPEG.
    QVERIFY(Jpeg::isJpeg(file.readAll()));
    QCOMPARE(TitleCopy::cover(QStringLiteral("000123")).size(), QSize(190, 135));
}

void TestTitleCopy::failedCoverKeepsTheOldOne_data()
{
    QTest::addColumn<QByteArray>("chosen"); // the bytes of the file picked; empty: a file that is not there
    QTest::newRow("not a picture") << QByteArray("isto nao e uma figura");
    QTest::newRow("half a JPEG") << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
    QTest::newRow("missing file") << QByteArray();
}

void TestTitleCopy::failedCoverKeepsTheOldOne()
{
    QFETCH(QByteArray, chosen);
    // A known cover is written first so its exact bytes can be compared after the failed store.
    QImage old(60, 80, QImage::Format_RGB32);
    old.fill(Qt::red);
    const QString coverPath = TitlesFixture::cover(QStringLiteral("000123.jpg"));
    QVERIFY(old.save(coverPath, "JPG"));
    QFile before(coverPath);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = before.readAll();
    before.close();

    const QString picked = DataFolder::file(QStringLiteral("escolhida.jpg"));
    // For the missing-file row nothing is written, so storeCover is handed a path that does not
    // exist.
    if (!chosen.isEmpty()) {
        QFile f(picked);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(chosen);
    }
    QString error;
    // Each failure must return false and fill the error text, and the old cover's bytes must come
    // back unchanged.
    QVERIFY(!TitleCopy::storeCover(picked, QStringLiteral("000123"), nullptr, &error));
    QVERIFY(!error.isEmpty());
    QFile after(coverPath);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), oldBytes);
}

void TestTitleCopy::holder()
{
    QVERIFY(db.addCustomer(12, QStringLiteral("MARIA APARECIDA DOS SANTOS")));
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("FORA"), 1, QStringLiteral("Locado")));
    QVERIFY(db.addTitle(QStringLiteral("000124"), QStringLiteral("AQUI"), 1));
    QVERIFY(db.addTitle(QStringLiteral("000125"), QStringLiteral("SEM CLIENTE"), 1, QStringLiteral("Locado")));
    QVERIFY(db.rentOut(501, QStringLiteral("000123"), 12, QDate(2026, 7, 10), 3.5, QDate(2026, 7, 8)));
    QVERIFY(db.rentOut(502, QStringLiteral("000125"), 99, QDate(2026, 7, 10), 3.5, QDate(2026, 7, 9)));
    TTabela *t = Tabela();
    QVERIFY(t->TabLocarFic->open() && t->TabCliente->open());
    const auto shown = [&](const QString &code) {
        // The lambda joins name and date with a bar so each case checks both values in one
        // comparison.
        const TitleCopy::Holder h = TitleCopy::holder(*t->TabLocarFic, *t->TabCliente, code);
        return h.name + QLatin1Char('|') + h.date;
    };
    // A rented copy shows its customer's name cut to the first 22 characters, and the last date
    // passed to rentOut written as dd/MM/yy.
    QCOMPARE(shown(QStringLiteral("000123")), QStringLiteral("MARIA APARECIDA DOS SA|08/07/26"));
    // A copy with no rental row and an empty code both give the placeholder name and a blank date
    // mask.
    QCOMPARE(shown(QStringLiteral("000124")), QStringLiteral(" - * -|  /  /"));
    // A rental whose customer code is missing from the customer table gives an empty name but
    // still its date.
    QCOMPARE(shown(QStringLiteral("000125")), QStringLiteral("|09/07/26"));
    QCOMPARE(shown(QString()), QStringLiteral(" - * -|  /  /"));
}

void TestTitleCopy::toggle_data()
{
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("rented") << QVariant(QStringLiteral("Locado")) << "Disponivel";
    QTest::newRow("available") << QVariant(QStringLiteral("Disponivel")) << "Locado";
    // A null status counts as not rented, so toggling it yields Disponivel.
    QTest::newRow("no status") << QVariant(QMetaType(QMetaType::QString)) << "Disponivel";
}

void TestTitleCopy::toggle()
{
    QFETCH(QVariant, before);
    QFETCH(QString, after);
    QVERIFY(db.exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, STATUS) VALUES (1, '000123', 'X', ?)"), {before}));
    QVERIFY(db.rentOut(501, QStringLiteral("000123"), 12, QDate(2026, 7, 10)));
    TableDataset *rows = Tabela()->TabLocacao;
    QVERIFY(rows->open());
    QString error;
    // Done means the status on screen matched the stored one and was flipped. Both the table and
    // the open dataset must then show the new value.
    QCOMPARE(TitleCopy::toggleStatus(*rows, &error), TitleCopy::Toggle::Done);
    QCOMPARE(db.status(QStringLiteral("000123")), after);
    QCOMPARE(rows->text(QStringLiteral("STATUS")), after);
    QCOMPARE(db.count(QStringLiteral("LOCARFIC")), 1); // the open rental stays
}

void TestTitleCopy::toggleOnAStaleViewChangesNothing()
{
    QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("X"), 1, QStringLiteral("Locado")));
    TableDataset *rows = Tabela()->TabLocacao;
    QVERIFY(rows->open());
    QCOMPARE(rows->text(QStringLiteral("STATUS")), QStringLiteral("Locado")); // on screen
    // Another counter takes the copy back while this one shows it rented.
    QVERIFY(db.exec(QStringLiteral("UPDATE LOCACAO SET STATUS = 'Disponivel'")));
    // The dataset still shows Locado while the row holds Disponivel, so toggleStatus reports
    // Changed. It only refreshes the view instead of flipping the stored value back to Locado.
    QCOMPARE(TitleCopy::toggleStatus(*rows), TitleCopy::Toggle::Changed);
    QCOMPARE(db.status(QStringLiteral("000123")), QStringLiteral("Disponivel"));
    QCOMPARE(rows->text(QStringLiteral("STATUS")), QStringLiteral("Disponivel"));
}

QTEST_MAIN(TestTitleCopy)
#include "tst_TitleCopy.moc"
