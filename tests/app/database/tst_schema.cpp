// The new database: tables, columns, types and lengths, and the rules the
// screens lean on (code widths, the generator read, value joins).
#include "data/Firebird.h"
#include "SqlLog.h"
#include "data/TableDataset.h"
#include "TestDb.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// One copy of the pristine database is opened as connection "schema" in initTestCase and shared by
// every test. Tests that insert rows do so in a transaction and roll it back. The exception is
// generatorReadWithZeroDoesNotAdvance, whose generator step stays.
class TestSchema : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QSqlDatabase db;

    // Logs the SQL and the error on failure but still returns the query, so callers detect failure
    // through next().
    QSqlQuery run(const QString &sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql))
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }

    // type name and length as the schema declares them ("VARCHAR", 14)
    QPair<QString, int> columnType(const QString &table, const QString &column)
    {
        // Looks the column up in Firebird's system tables. Names are matched exactly, so they are
        // passed in the upper case the rows use.
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "SELECT f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_SUB_TYPE, f.RDB$CHARACTER_SET_ID "
            "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"));
        q.addBindValue(table);
        q.addBindValue(column);
        if (!q.exec() || !q.next())
            return {QStringLiteral("missing"), 0};
        switch (q.value(0).toInt()) {
        case 8: return {QStringLiteral("INTEGER"), 0};
        case 16: return {QStringLiteral("BIGINT"), 0};
        case 27: return {QStringLiteral("DOUBLE"), 0};
        case 12: return {QStringLiteral("DATE"), 0};
        // The length is RDB$CHARACTER_LENGTH, counted in characters rather than bytes.
        case 37: return {QStringLiteral("VARCHAR"), q.value(1).toInt()};
        // Subtype 1 is a text blob; any other subtype is reported as plain BLOB.
        case 261: return {q.value(2).toInt() == 1 ? QStringLiteral("TEXTBLOB") : QStringLiteral("BLOB"), 0};
        }
        // Any type not mapped above comes back as its raw code, so a mismatch shows what the
        // column really is.
        return {QStringLiteral("type %1").arg(q.value(0).toInt()), 0};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        db = TestDb::open(TestDb::copyPristine(dir), QStringLiteral("schema"));
        QVERIFY(db.isOpen());
    }
    void cleanupTestCase()
    {
        // The handle is released before close so the named connection can be removed.
        db = QSqlDatabase();
        TestDb::close(QStringLiteral("schema"));
    }

    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("length");
        // The length defaults to 0 for types without one, matching the 0 that columnType returns
        // for them.
        auto row = [](const char *t, const char *c, const char *type, int len = 0) {
            QTest::addRow("%s.%s", t, c) << QString::fromLatin1(t) << QString::fromLatin1(c) << QString::fromLatin1(type) << len;
        };
        row("DRAVUNE", "NOME", "VARCHAR", 15);
        row("DRAVUNE", "MASTER", "VARCHAR", 1);
        row("EMPRESA", "EMPRESA", "VARCHAR", 40);
        row("EMPRESA", "NUMERADOR", "INTEGER");
        row("EMPRESA", "DATAFATURA", "DATE");
        row("LOCACAO", "CODIGO", "VARCHAR", 14);
        row("LOCACAO", "VALOR", "INTEGER");
        row("LOCACAO", "RESUNO", "TEXTBLOB");
        row("LOCACAO", "STATUS", "VARCHAR", 10);
        row("LOCACAO", "CUSTO", "DOUBLE");
        row("LOCACAO", "DATACOMPRA", "DATE");
        row("LOCACAO", "TORIGINAL", "VARCHAR", 30);
        row("GENERO", "GENERO", "VARCHAR", 20);
        row("LOCARTIP", "NOME", "VARCHAR", 15);
        row("LOCARTAB", "VALOR", "DOUBLE");
        row("LOCARTAB", "DIA", "INTEGER");
        row("LOCARFIC", "CLIENTE", "VARCHAR", 14);
        row("LOCARFIC", "DTLOCACAO", "DATE");
        row("LOCARFIC", "OK", "VARCHAR", 1);
        row("CLIENTES", "NOME", "VARCHAR", 40);
        row("CLIENTES", "ENDERECO", "VARCHAR", 50);
        row("CLIENTES", "CAPITAL", "DOUBLE");
        row("CLIENTES", "DEPEN5", "VARCHAR", 40);
        row("CLIENTES", "FOTO", "BLOB");
        row("CLIENTES", "PROMOCAO3", "INTEGER");
        row("LOCARHIST", "CODFILME", "VARCHAR", 14);
        row("LOCARCC", "HISTORICO", "VARCHAR", 20);
        row("LOCARCC", "CREDITO", "DOUBLE");
        row("LOCARCC", "LANCAMENTO", "BIGINT");
        row("FATURA", "LANCAMENTO", "BIGINT");
        row("CONTCAIXA", "MUDANCAS", "INTEGER");
        row("RESERVA", "OBS", "VARCHAR", 20);
        row("LOCARCAIXA", "CDEBITO", "DOUBLE");
        row("LOCARCAIXA", "CONTROLE", "INTEGER");
        row("LOCARDATA", "NOME", "VARCHAR", 15);
        row("PRODUTOS", "CODIGO", "VARCHAR", 14);
        row("PRODUTOS", "UNIDADE", "VARCHAR", 2);
        row("PRODUTOS", "ESTGERAL", "DOUBLE");
        row("ESTFIC", "HISTORICO", "VARCHAR", 30);
        row("DESPLOJA", "HISTORICO", "VARCHAR", 40);
        row("CONTCAIXA", "NUMEDADOR", "INTEGER");
        row("CONTDATA", "ABERTURA", "DOUBLE");
        row("VENDEDOR", "FONE", "VARCHAR", 14);
        row("TIPOS", "NOME", "VARCHAR", 20);
        row("FORNECEDOR", "CEP", "VARCHAR", 9);
        row("FORNECEDOR", "CONTATO", "VARCHAR", 40);
        row("PAGARQ", "DUPLICATA", "VARCHAR", 15);
        row("PAGARQ", "OBS", "VARCHAR", 40);
        row("PAGFIC", "DC", "VARCHAR", 1);
        row("RECARQ", "TERMINAL", "INTEGER");
        row("TIPBAIXA", "NOME", "VARCHAR", 20);
        row("FATURA", "CLIENTE", "VARCHAR", 25);
        row("AJUDA", "TOPICO", "VARCHAR", 25);
        row("AJUDA", "HISTORICO", "TEXTBLOB");
        row("PROMOCAO", "CODIGO", "DOUBLE");
        row("SETPROM", "PORTA", "VARCHAR", 10);
        row("SETPROM", "PDS3", "VARCHAR", 30);
        row("SETPROM", "PRINT", "VARCHAR", 50);
        row("FOTOS", "ID", "INTEGER");
    }
    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, type);
        QFETCH(int, length);
        const auto actual = columnType(table, column);
        QCOMPARE(actual.first, type);
        QCOMPARE(actual.second, length);
    }

    void everyTextColumnIsWin1252()
    {
        // Counts VARCHAR columns (type 37) of user tables whose character set id differs from the
        // one named here; a null system flag counts as a user table. Any such column makes the
        // count nonzero.
        QSqlQuery q = run(QStringLiteral(
            "SELECT COUNT(*) FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "JOIN RDB$RELATIONS r ON r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "WHERE COALESCE(r.RDB$SYSTEM_FLAG, 0) = 0 AND f.RDB$FIELD_TYPE = 37 AND f.RDB$CHARACTER_SET_ID <> 53"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
    }

    void everyGeneratorExists()
    {
        const QStringList generators{
            "DRAVUNE", "LOCACAO", "GENERO", "LOCARTIP", "LOCARTAB", "LOCARFIC", "CLIENTE", "LOCARHIST",
            "RESERVA", "LOCARCAIXA", "LOCARDATA", "FORNECEDOR", "LOCARCC", "PAGARQ", "PAGFIC", "TIPOS",
            "PRODUTOS", "ESTFIC", "VENDEDOR", "CONTCAIXA", "CONTDATA", "RECARQ", "FATURA", "DESPLOJA",
            "PROMOCAO", "FOTOS"};
        // Each generator name must appear exactly once; the name is printed when it does not.
        for (const QString &g : generators) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = ?"));
            q.addBindValue(g);
            QVERIFY(q.exec() && q.next());
            QVERIFY2(q.value(0).toInt() == 1, qPrintable(g));
        }
    }

    void codesTakeFourteenCharactersAndRefuseTheFifteenth_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("LOCACAO") << "INSERT INTO LOCACAO (ID, CODIGO) VALUES (1, ?)";
        QTest::newRow("LOCARFIC.CODIGO") << "INSERT INTO LOCARFIC (ID, CODIGO) VALUES (1, ?)";
        QTest::newRow("LOCARFIC.CLIENTE") << "INSERT INTO LOCARFIC (ID, CLIENTE) VALUES (1, ?)";
        QTest::newRow("LOCARHIST") << "INSERT INTO LOCARHIST (ID, CODFILME) VALUES (1, ?)";
        QTest::newRow("RESERVA") << "INSERT INTO RESERVA (ID, CODIGO) VALUES (1, ?)";
        QTest::newRow("PRODUTOS") << "INSERT INTO PRODUTOS (ID, CODIGO) VALUES (1, ?)";
        QTest::newRow("ESTFIC") << "INSERT INTO ESTFIC (ID, CODIGO) VALUES (1, ?)";
    }
    void codesTakeFourteenCharactersAndRefuseTheFifteenth()
    {
        QFETCH(QString, sql);
        // Every row inserts with ID 1, which works only because each row's insert is rolled back.
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        q.prepare(sql);
        // Three accented letters plus eleven digits make 14 characters, which must fit, so the
        // limit counts characters.
        q.addBindValue(QStringLiteral("ÇÃO45678901234"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        q.prepare(sql);
        // Fifteen characters, one past the limit, must be refused.
        q.addBindValue(QStringLiteral("123456789012345"));
        QVERIFY(!q.exec());
        // The transaction still rolls back cleanly after the refused insert.
        QVERIFY(db.rollback());
    }

    void historyTextStopsAtTwenty()
    {
        QVERIFY(db.transaction());
        QSqlQuery q(db);
        // A 20-character history must be accepted, and a 21-character one refused.
        q.prepare(QStringLiteral("INSERT INTO LOCARCC (ID, HISTORICO) VALUES (1, ?)"));
        q.addBindValue(QString(20, QLatin1Char('X')));
        QVERIFY(q.exec());
        q.prepare(QStringLiteral("INSERT INTO LOCARCC (ID, HISTORICO) VALUES (2, ?)"));
        q.addBindValue(QString(21, QLatin1Char('X')));
        QVERIFY(!q.exec());
        QVERIFY(db.rollback());
    }

    void generatorReadWithZeroDoesNotAdvance()
    {
        // Returns -1 when the select gives no row.
        auto read = [this](const char *sql) {
            QSqlQuery q = run(QString::fromLatin1(sql));
            return q.next() ? q.value(0).toLongLong() : -1;
        };
        // GEN_ID with step 0 only reads the current value, and a step of 1 advances it and returns
        // the new value. Starting from N, the reads give N, N, N+1, N+1. The advance is not rolled
        // back.
        const qint64 before = read("SELECT GEN_ID(FOTOS,0) AS teste FROM GeraID");
        QCOMPARE(read("SELECT GEN_ID(FOTOS,0) AS teste FROM GeraID"), before);
        QCOMPARE(read("SELECT GEN_ID(FOTOS,1) AS teste FROM GeraID"), before + 1);
        QCOMPARE(read("SELECT GEN_ID(FOTOS,0) AS teste FROM GeraID"), before + 1);
    }

    void openRentalCustomerTextJoinsCustomerCode()
    {
        QVERIFY(db.transaction());
        // The customer codes are numbers, 42 and 4.
        run(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 42, 'MARIA')"));
        run(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 4, 'JOAO')"));
        // CLIENTE holds the code as text, '42'.
        run(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE) VALUES (1, '000123', '42')"));
        // The join must compare the whole value, so '42' finds only code 42 and not code 4.
        QSqlQuery q = run(QStringLiteral("SELECT c.NOME FROM LOCARFIC f JOIN CLIENTES c ON c.CODIGO = f.CLIENTE"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("MARIA"));
        QVERIFY(!q.next());
        QVERIFY(db.rollback());
    }

    void deliveredRows()
    {
        // Returns -1 when the count cannot be read, which fails every comparison below.
        auto count = [this](const char *table) {
            QSqlQuery q = run(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
            return q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(count("GERAID"), 1);
        QCOMPARE(count("EMPRESA"), 1);
        QCOMPARE(count("SETPROM"), 1);
        QVERIFY(count("VENDEDOR") > 0);
        QVERIFY(count("TIPOS") > 0);
        QVERIFY(count("TIPBAIXA") > 0);
        QSqlQuery help = run(QStringLiteral("SELECT COUNT(*) FROM AJUDA WHERE PRODUTO = 'VIDEO'"));
        QVERIFY(help.next() && help.value(0).toInt() >= 10);
        QSqlQuery account = run(QStringLiteral("SELECT NOME, MASTER, SENHA FROM DRAVUNE"));
        QVERIFY(account.next());
        QCOMPARE(account.value(0).toString(), QStringLiteral("DRAVUNE"));
        QCOMPARE(account.value(1).toString(), QStringLiteral("S"));
        // The delivered account has exactly one row, with the master flag "S" and a four-character
        // password.
        QCOMPARE(account.value(2).toString().size(), 4);
        QVERIFY(!account.next());
    }

    // Every order and filter the screens and reports set on a shared dataset
    // reads through an index: each window the dataset reads (the first rows,
    // on from a row, back from a row, the last rows, a locate) walks an index
    // in its order instead of sorting the rows again.
    void everyScreenOrderReadsThroughAnIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("order");
        QTest::addColumn<Predicate>("filter");
        // A default Predicate matches all rows, and such a case is opened without filtering.
        const Predicate none;
        const auto eq = [](const char *f, const QVariant &v) { return Predicate::equal(QString::fromLatin1(f), v); };
        std::vector<Predicate> dependants;
        // DEPEN1 to DEPEN5 each starting with "V", combined with Predicate::any.
        for (int k = 1; k <= 5; ++k)
            dependants.push_back(Predicate::startsWith(QStringLiteral("DEPEN%1").arg(k), QStringLiteral("V")));
        const QDate day(2020, 1, 1);
        const struct {
            const char *table, *order;
            Predicate filter;
        } cases[] = {
            {"CLIENTES", "Nome", none},
            {"CLIENTES", "Codigo", none},
            {"CLIENTES", "Codigo", eq("CODIGO", 7)},
            {"CLIENTES", "DEPEN1", Predicate::any(dependants)},
            {"LOCACAO", "Codigo", none},
            {"LOCACAO", "Nome", none},
            {"LOCACAO", "ID", none},
            {"LOCACAO", "Genero", eq("GENERO", 3)},
            {"LOCACAO", "Codigo", eq("TIPO", 2)},
            {"LOCACAO", "Nome", eq("TIPO", 2)},
            {"LOCACAO", "Codigo", Predicate::between(QStringLiteral("CODIGO"), QStringLiteral("V"), QStringLiteral("W"))},
            {"GENERO", "GENERO", none},
            {"LOCARTIP", "NOME", none},
            {"LOCARTAB", "NOME", none},
            {"LOCARFIC", "", eq("CLIENTE", QStringLiteral("12"))},
            {"LOCARFIC", "", eq("CONTROLE", 500)},
            {"LOCARFIC", "Codigo", none},
            {"LOCARFIC", "DATA", none},
            {"LOCARHIST", "", eq("CODIGO", 12)},
            {"LOCARHIST", "DATA", eq("CODIGO", 12)},
            {"LOCARHIST", "", eq("CODFILME", QStringLiteral("000012"))},
            {"LOCARHIST", "DATA", eq("CODFILME", QStringLiteral("000012"))},
            {"LOCARHIST", "DATA", none},
            {"LOCARHIST", "DATA", eq("DATA", day)},
            {"LOCARHIST", "", Predicate::between(QStringLiteral("DATA"), day, day.addDays(400))},
            {"LOCARCC", "", eq("CODIGO", 12)},
            {"RESERVA", "codigo", none},
            {"RESERVA", "codigo", eq("CODCLI", 12)},
            {"RESERVA", "", eq("CODIGO", QStringLiteral("000012"))},
            {"LOCARCAIXA", "DATA", none},
            {"LOCARDATA", "DATA", none},
            {"PRODUTOS", "Codigo", none},
            {"PRODUTOS", "nome", Predicate::startsWith(QStringLiteral("NOME"), QStringLiteral("V"))},
            {"PRODUTOS", "Classe", none},
            {"ESTFIC", "Codigo", eq("CODIGO", QStringLiteral("000012"))},
            {"ESTFIC", "Caixa", eq("CAIXA", 4)},
            {"DESPLOJA", "Caixa", eq("CAIXA", 4)},
            {"CONTDATA", "CAIXA", none},
            {"VENDEDOR", "CODIGO", none},
            {"TIPOS", "CODIGO", none},
            {"FORNECEDOR", "Codigo", none},
            {"FORNECEDOR", "Nome", none},
            {"PAGARQ", "DUPLICATA", none},
            {"PAGFIC", "CODIGO", eq("CODIGO", 12)},
            {"RECARQ", "DUPLICATA", none},
            {"RECARQ", "Caixa", eq("CAIXA", 4)},
            {"RECARQ", "DUPLICATA", eq("CAIXABAIXA", 4)},
            {"FATURA", "CAIXA", eq("CAIXA", 4)},
            {"AJUDA", "", eq("PRODUTO", QStringLiteral("VIDEO"))},
            {"PROMOCAO", "Codigo", none},
        };
        // Gives names such as "LOCACAO by Nome, filtered on TIPO" or "LOCARFIC by ID, filtered on
        // CLIENTE".
        for (const auto &c : cases)
            QTest::addRow("%s by %s%s", c.table, *c.order ? c.order : "ID",
                          c.filter.matchesAll() ? "" : qPrintable(QStringLiteral(", filtered on ") + c.filter.fieldNames().join(QLatin1Char('/'))))
                << QString::fromLatin1(c.table) << QString::fromLatin1(c.order) << c.filter;
    }
    void everyScreenOrderReadsThroughAnIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, order);
        QFETCH(Predicate, filter);
        TableDataset ds(QStringLiteral("ds"), table, QStringLiteral("schema"));
        ds.setIndexFieldNames(order);
        ds.setFilter(filter);
        // Filtering is switched on only for a real filter, so the cases without one read the plain
        // table.
        ds.setFiltered(!filter.matchesAll());
        QVERIFY(ds.open());
        // Enough rows in the filter for windows on both sides of a row.
        QStringList fields = order.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // Fields the filter fixes to one value, keyed in upper case, so every inserted row passes
        // the filter.
        QHash<QString, QVariant> pinned;
        for (const auto &p : filter.pinnedFields())
            pinned.insert(p.first.toUpper(), p.second);
        for (const QString &f : filter.fieldNames())
            if (!fields.contains(f, Qt::CaseInsensitive))
                fields << f;
        // Rows of this case only, rolled back at the end.
        QVERIFY(db.transaction());
        // The guard rolls back on every exit, including the early return of a failed QVERIFY.
        const auto rollback = qScopeGuard([this] { db.rollback(); });
        // 300 rows, each field filled from i. A pinned field takes its filter value. A date is
        // 2020-01-01 plus i days. A string is "V" and three digits, so i = 7 gives "V007", which
        // also satisfies the "V" prefix and the V to W range filters. Anything else takes i.
        for (int i = 1; i <= 300; ++i) {
            QStringList columns{QStringLiteral("ID")};
            QVariantList values{i};
            for (const QString &f : std::as_const(fields)) {
                // ID is already set from i.
                if (f.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    continue;
                const FieldDef def = ds.fields().at(ds.fieldIndex(f));
                columns << def.name;
                if (pinned.contains(def.name))
                    values << pinned.value(def.name);
                else if (def.type == QMetaType::QDate)
                    values << QDate(2020, 1, 1).addDays(i);
                else if (def.type == QMetaType::QString)
                    values << QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0'));
                else
                    values << i;
            }
            QSqlQuery q(db);
            // One "?" per column, so each row is a single prepared insert.
            q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(table, columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
            for (const QVariant &v : std::as_const(values))
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        // The first rows, a locate in the middle, back from it, on from it, the last rows.
        SqlLog log;
        // The refresh makes the dataset read again with the rows just inserted.
        QVERIFY(ds.refresh());
        ds.first();
        const QStringList lead = order.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // The locate uses the first order field unless the filter pins it, since then all 300 rows
        // share one value; otherwise it uses ID.
        const int middle = ds.fieldIndex(!lead.isEmpty() && !pinned.contains(lead.first().toUpper()) ? lead.first() : QStringLiteral("ID"));
        const FieldDef def = ds.fields().at(middle);
        // The value row 150 received in that field: "V150", 2020-01-01 plus 150 days, or 150.
        const QVariant value = def.type == QMetaType::QString ? QVariant(QStringLiteral("V150"))
                               : def.type == QMetaType::QDate ? QVariant(QDate(2020, 1, 1).addDays(150))
                                                              : QVariant(150);
        QVERIFY(ds.locate(def.name, value));
        // Five steps back from the located row, then forty forward, cross the window edges on both
        // sides of the row.
        for (int i = 0; i < 5; ++i)
            ds.prior();
        for (int i = 0; i < 40; ++i)
            ds.next();
        ds.last();
        // The five moves above must cost exactly five SELECTs.
        QCOMPARE(log.selects(), 5);
        for (const QString &logged : log.statements()) {
            QSqlQuery q(db);
            // sqlOf takes the bare statement out of a log entry so it can be prepared again.
            const QString sql = SqlLog::sqlOf(logged);
            QVERIFY2(q.prepare(sql), qPrintable(sql));
            const QString plan = Firebird::statementPlan(q);
            // An ORDER in the plan means an index was walked in order, and the absence of SORT
            // means no sort was done afterwards.
            QVERIFY2(plan.contains(QLatin1String(" ORDER ")) && !plan.contains(QLatin1String("SORT")),
                     qPrintable(plan + QStringLiteral("\n") + sql));
        }
    }

    void accentsSurviveTheWin1252Columns()
    {
        // The accented prefix must come back unchanged through the column's character set.
        QSqlQuery q = run(QStringLiteral("SELECT TOPICO FROM AJUDA WHERE TOPICO STARTING WITH 'Cópia'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Cópia de segurança"));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
