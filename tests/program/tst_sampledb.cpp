// The sample store the screenshot script pictures screens over: made by
// dravune-sampledb, a database the program opens, with rows in the tables
// the counter screens show and numbering that goes on after them.
#include "TestDb.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class TestSampleDb : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    static int single(const QSqlDatabase &db, const QString &sql)
    {
        QSqlQuery q(db);
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void sampleStore()
    {
        const QString tool = qEnvironmentVariable("DRAVUNE_BIN_DIR") + QStringLiteral("/dravune-sampledb");
        const QString path = dir.filePath(QStringLiteral("sample.fdb"));
        QCOMPARE(QProcess::execute(tool, {path}), 0);
        {
            QSqlDatabase db = TestDb::open(path, QStringLiteral("sample"));
            QVERIFY(db.isOpen());
            for (const char *table : {"LOCARTAB", "LOCARTIP", "GENERO", "LOCACAO", "CLIENTES", "LOCARFIC", "LOCARHIST",
                                      "LOCARCAIXA", "LOCARCC", "RESERVA", "LOCARDATA", "FORNECEDOR", "PRODUTOS", "ESTFIC",
                                      "CONTDATA", "RECARQ", "FATURA", "PAGARQ", "PAGFIC"})
                QVERIFY2(single(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) > 0, table);
            // Every copy marked out has its open rental.
            QCOMPARE(single(db, QStringLiteral("SELECT COUNT(*) FROM LOCACAO L WHERE L.STATUS = 'Locado' AND NOT EXISTS "
                                               "(SELECT 1 FROM LOCARFIC F WHERE F.CODIGO = L.CODIGO)")),
                     0);
            // The next rental takes a number after the sample's own.
            QVERIFY(single(db, QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE"))
                    >= single(db, QStringLiteral("SELECT MAX(CONTROLE) FROM LOCARFIC")));
        }
        TestDb::close(QStringLiteral("sample"));
        // An existing file is never written over.
        QVERIFY(QProcess::execute(tool, {path}) != 0);
    }
};

QTEST_GUILESS_MAIN(TestSampleDb)
#include "tst_sampledb.moc"
