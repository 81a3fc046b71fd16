/*
 * Checks the password helpers the login relies on: name comparison, password comparison against a
 * clear or a hashed row, recognising the hash form, salting, and the hash length at interactive
 * cost. Each data-driven test has a _data function that builds rows and a test function that
 * fetches the columns and compares one call's result. The cost is set to Minimal once, before any
 * other slot, so hashing stays fast. The one test that raises the cost sets it back before
 * checking.
 */
#include "login/Passwords.h"

#include <QTest>

class TestPasswords : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every other slot, including the _data functions, so each Passwords::hash call
    // below uses the minimal cost.
    void initTestCase() { Passwords::setCost(Passwords::Cost::Minimal); }

    void nameMatches_data();
    void nameMatches();
    void passwordMatches_data();
    void passwordMatches();
    void hashFormIsNeverAClearPassword_data();
    void hashFormIsNeverAClearPassword();
    void eachHashHasItsOwnSalt();
    void interactiveHashFitsTheColumn();
};

void TestPasswords::nameMatches_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    // Case and surrounding spaces on either side are ignored, but inner spaces and length are not,
    // so "ANA MARIA" against "ANAMARIA" and "MARIANA" against "MARIA" both fail.
    QTest::newRow("same") << "DRAVUNE" << "DRAVUNE" << true;
    QTest::newRow("typed lower case") << "DRAVUNE" << "dravune" << true;
    QTest::newRow("typed mixed case") << "MARIA" << "mAriA" << true;
    QTest::newRow("spaces around typed") << "MARIA" << "  maria " << true;
    QTest::newRow("stored with trailing spaces") << "MARIA   " << "MARIA" << true;
    QTest::newRow("stored lower case") << "maria" << "MARIA" << true;
    // Case folding must also cover accented letters.
    QTest::newRow("accented letters") << "JOÃO" << "joão" << true;
    QTest::newRow("inner space counts") << "ANA MARIA" << "ANAMARIA" << false;
    QTest::newRow("prefix only") << "MARIANA" << "MARIA" << false;
    QTest::newRow("other name") << "JOSE" << "MARIA" << false;
    // Both sides are empty once trimmed, so an empty stored name matches typed text that is only
    // spaces.
    QTest::newRow("empty row, empty typed") << "" << "  " << true;
}

void TestPasswords::nameMatches()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(Passwords::nameMatches(stored, typed), matches);
}

void TestPasswords::passwordMatches_data()
{
    // stored: the clear text kept in the row, or, with hashed set, the text
    // the account's password was typed as when it was hashed.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    // The loop adds each case twice, once as clear text and once hashed, so the same comparison
    // rules must hold for both storage forms.
    const struct { const char *tag; const char *stored; const char *typed; bool matches; } cases[] = {
        {"same", "1606", "1606", true},
        {"typed lower case", "SEGREDO", "segredo", true},
        {"stored lower case", "segredo", "SEGREDO", true},
        {"spaces around typed", "SEGREDO", "  Segredo  ", true},
        {"spaces around stored", " SEGREDO ", "SEGREDO", true},
        {"inner space counts", "SE GREDO", "SEGREDO", false},
        {"wrong", "1606", "1607", false},
        {"empty typed", "1606", "", false},
        {"empty password, empty typed", "", "   ", true},
        {"one letter more", "ABC", "ABCD", false},
    };
    for (const auto &c : cases) {
        QTest::addRow("clear, %s", c.tag) << QString::fromUtf8(c.stored) << false << QString::fromUtf8(c.typed) << c.matches;
        QTest::addRow("hashed, %s", c.tag) << QString::fromUtf8(c.stored) << true << QString::fromUtf8(c.typed) << c.matches;
    }
    // The hash text itself typed as a password is not the password.
    const QString h = Passwords::hash(QStringLiteral("1606"));
    // Typing the stored hash back verbatim must not match: a row in hash form is checked only by
    // verifying the typed text against it, never by comparing the two strings.
    QTest::newRow("hash text typed") << h << false << h << false;
}

void TestPasswords::passwordMatches()
{
    QFETCH(QString, stored);
    QFETCH(bool, hashed);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    if (hashed) {
        // For hashed rows the test function does the hashing, and the result must be recognised as
        // hash form before the comparison.
        stored = Passwords::hash(stored);
        QVERIFY(Passwords::isHashForm(stored));
    }
    QCOMPARE(Passwords::passwordMatches(stored, typed), matches);
}

void TestPasswords::hashFormIsNeverAClearPassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("hashForm");
    // No clear password may be taken for a hash, even the bare "$argon2id$" prefix or an empty
    // string; only a full result of hash() is.
    QTest::newRow("digits") << "1606" << false;
    QTest::newRow("ten letters") << "ABCDEFGHIJ" << false;
    QTest::newRow("the bare prefix") << "$argon2id$" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("a hash") << Passwords::hash(QStringLiteral("x")) << true;
}

void TestPasswords::hashFormIsNeverAClearPassword()
{
    QFETCH(QString, stored);
    QFETCH(bool, hashForm);
    QCOMPARE(Passwords::isHashForm(stored), hashForm);
}

void TestPasswords::eachHashHasItsOwnSalt()
{
    // Two hashes of the same text must differ, so hash() salts each call anew; both must still
    // verify, and neither may contain the clear text.
    const QString a = Passwords::hash(QStringLiteral("1606"));
    const QString b = Passwords::hash(QStringLiteral("1606"));
    QVERIFY(!a.isEmpty());
    QVERIFY(a != b);
    QVERIFY(!a.contains(QLatin1String("1606")));
    QVERIFY(Passwords::passwordMatches(a, QStringLiteral("1606")));
    QVERIFY(Passwords::passwordMatches(b, QStringLiteral("1606")));
}

void TestPasswords::interactiveHashFitsTheColumn()
{
    Passwords::setCost(Passwords::Cost::Interactive);
    const QString h = Passwords::hash(QStringLiteral("ABCDEFGHIJ"));
    // The cost is restored before any QVERIFY, because a failing check returns at once and would
    // leave later tests hashing at interactive cost.
    Passwords::setCost(Passwords::Cost::Minimal);
    QVERIFY(Passwords::isHashForm(h));
    // The hash must fit the stored column's width, and lower-case typing still verifies against a
    // hash made from upper case.
    QVERIFY(h.size() <= Passwords::PasswordColumnWidth);
    QVERIFY(Passwords::passwordMatches(h, QStringLiteral("abcdefghij")));
}

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_Passwords.moc"
