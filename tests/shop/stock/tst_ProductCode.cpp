/*
 * Checks normalizeProductCode, row by row, against the form a typed code is stored in: numbers are
 * zero-padded to six digits with their sign kept in front, spaces around are trimmed and letters
 * upper-cased.
 */
#include "stock/ProductCode.h"

#include <QtTest>

class TstProductCode : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("short number") << "7" << "000007";
        QTest::newRow("twelve") << "12" << "000012";
        QTest::newRow("six digits") << "000123" << "000123";
        QTest::newRow("seven digits kept") << "1234567" << "1234567";
        // Leading zeros go when the number fits in 32 bits; a longer one, such as an EAN-13, is
        // kept exactly as typed.
        QTest::newRow("leading zeros of a 32-bit number") << "0001234567890" << "1234567890";
        QTest::newRow("EAN-13 past 32 bits") << "0789123456789" << "0789123456789";
        QTest::newRow("negative") << "-5" << "-000005";
        QTest::newRow("spaces around") << "  42 " << "000042";
        QTest::newRow("letters in capitals") << "ab-1" << "AB-1";
        QTest::newRow("inner space kept") << "cx 10" << "CX 10";
        QTest::newRow("zero") << "0" << "000000";
        QTest::newRow("empty") << "" << "";
    }
    void normalize()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(normalizeProductCode(typed), stored);
    }
};

// The function under test needs no application object.
QTEST_APPLESS_MAIN(TstProductCode)
#include "tst_ProductCode.moc"
