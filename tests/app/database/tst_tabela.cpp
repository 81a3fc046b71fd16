/*
 * Tests the data module TTabela built over a TLOGON connection: its shared datasets, its
 * identifier generators, how it closes and reopens with the connection, and its in-memory work
 * tables. init() copies the pristine database into a fresh temporary directory, opens logon on it
 * and builds tabela over logon. It also opens a second connection named "other", so that writes
 * can be checked from outside the module's own connection. cleanup() tears down in reverse order:
 * the module, then the connection, then the directory. exec() writes through the module's
 * connection, and other() reads a single value through the second one.
 */
#include "TestDb.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The data module of a run: its datasets as the screens share them, its
// identifiers and its work tables.
class TestTabela : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TLOGON> logon;
    std::unique_ptr<TTabela> tabela;

    // Runs sql on the module's own connection. A failing QVERIFY2 here only returns from this
    // helper, so the failure is reported but the calling test carries on.
    void exec(const QString &sql)
    {
        QSqlQuery q(logon->Logon());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

    // Returns the first column of the first row read through "other". When the query fails or
    // finds no row it returns an invalid QVariant, which toInt() reads as 0.
    QVariant other(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("other")));
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        const QString path = TestDb::copyPristine(*dir);
        logon = std::make_unique<TLOGON>();
        logon->setDatabaseName(path);
        QString error;
        QVERIFY2(logon->open(&error), qPrintable(error));
        // tabela is built over logon by reference, so cleanup() must reset tabela before logon.
        tabela = std::make_unique<TTabela>(*logon);
        // Reads through this second connection show what reached the database file, not the rows
        // the datasets hold.
        QVERIFY(TestDb::open(path, QStringLiteral("other")).isOpen());
    }

    void cleanup()
    {
        tabela.reset();
        logon.reset();
        TestDb::close(QStringLiteral("other"));
        dir.reset();
    }

    // Tabela() returns the module just built, every table dataset starts closed, and there are
    // exactly 29 of them, so adding or removing one must change this count.
    void moduleOfTheRun()
    {
        QCOMPARE(Tabela(), tabela.get());
        for (TableDataset *ds : tabela->tableDatasets())
            QVERIFY2(!ds->active(), qPrintable(ds->name()));
        QCOMPARE(tabela->TabCliente->tableName(), QStringLiteral("CLIENTES"));
        QCOMPARE(tabela->TabData->indexFieldNames(), QStringLiteral("DATA"));
        QCOMPARE(tabela->tableDatasets().size(), 29);
    }

    // insert() takes an ID at once, so a cancel leaves a gap: if the first insert takes 1, the
    // second takes 2. Only that second row reaches CLIENTES, and the CLIENTE generator stays at 2.
    void cancelledInsertStillAdvancesTheGenerator()
    {
        Dataset *ds = tabela->TabCliente;
        QVERIFY(ds->open());
        QVERIFY(ds->insert());
        const int first = ds->asInt(QStringLiteral("ID"));
        QVERIFY(first > 0);
        ds->cancel();
        QVERIFY(ds->insert());
        QCOMPARE(ds->asInt(QStringLiteral("ID")), first + 1);
        ds->setValue(QStringLiteral("NOME"), QStringLiteral("ANA"));
        QVERIFY(ds->post());
        QCOMPARE(other(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")).toInt(), 1);
        QCOMPARE(other(QStringLiteral("SELECT ID FROM CLIENTES")).toInt(), first + 1);
        QCOMPARE(CurrentGeneratorValue(QStringLiteral("CLIENTE")), qint64(first + 1));
    }

    // CliNome is looked up in TabCliente by matching LOCARFIC.CLIENTE '42' to customer code 42.
    // While TabCliente is closed the field is null. Opening TabCliente emits dataChanged on fic
    // and fills the name, and closing it makes the field null again, as NomeFilme is too.
    void lookupEmptyWhileItsSourceIsClosed()
    {
        exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 42, 'MARIA APARECIDA DOS SANTOS')"));
        exec(QStringLiteral("INSERT INTO LOCARFIC (ID, CODIGO, CLIENTE) VALUES (1, 'F1', '42')"));
        Dataset *fic = tabela->TabLocarFic;
        QVERIFY(fic->open());
        QVERIFY(fic->isNull(QStringLiteral("CliNome")));
        QSignalSpy shown(fic, &Dataset::dataChanged); // grids showing the lookup repaint
        QVERIFY(tabela->TabCliente->open());
        QVERIFY(shown.count() > 0);
        // The text 42 matches customer 42; the name is cut to the field's 20.
        QCOMPARE(fic->text(QStringLiteral("CliNome")), QStringLiteral("MARIA APARECIDA DOS "));
        tabela->TabCliente->close();
        QVERIFY(fic->isNull(QStringLiteral("CliNome")));
        QVERIFY(fic->isNull(QStringLiteral("NomeFilme")));
    }

    // picker and caller are the same dataset reached two ways, so an ordering, locate or filter
    // set through one is what the other reads. Ordered by Nome, a partial "PE" lands on PEDRO,
    // code 11. The filter matches a row if any of DEPEN1 to DEPEN5 starts with ANA, so only JOAO
    // (DEPEN4 'ANA PAULA') passes; MARIANA does not start with ANA.
    void rowAndFilterSetByOneScreenSeenByAnother()
    {
        exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, DEPEN4) VALUES (1, 10, 'JOAO', 'ANA PAULA')"));
        exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, DEPEN2) VALUES (2, 11, 'PEDRO', 'MARIANA')"));
        exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (3, 12, 'MARCOS')"));
        Dataset *picker = Tabela()->TabCliente; // what a search dialog holds
        Dataset *caller = tabela->TabCliente;   // what the screen that opened it holds
        QVERIFY(caller->open());
        picker->setIndexFieldNames(QStringLiteral("Nome"));
        QVERIFY(picker->locate(QStringLiteral("NOME"), QStringLiteral("PE"), Dataset::PartialKey));
        QCOMPARE(caller->asInt(QStringLiteral("CODIGO")), 11);
        std::vector<Predicate> parts;
        for (int i = 1; i <= 5; ++i)
            parts.push_back(Predicate::startsWith(QStringLiteral("DEPEN%1").arg(i), QStringLiteral("ANA")));
        picker->setFilter(Predicate::any(parts));
        picker->setFiltered(true);
        QCOMPARE(caller->recordCount(), 1);
        QCOMPARE(caller->asInt(QStringLiteral("CODIGO")), 10);
        picker->setFiltered(false);
        caller->setIndexFieldNames(QStringLiteral("Codigo"));
        QVERIFY(caller->locate(QStringLiteral("Codigo"), QStringLiteral("12")));
        QCOMPARE(picker->text(QStringLiteral("NOME")), QStringLiteral("MARCOS"));
    }

    // Every table dataset is opened and the TabPedido work table created before the connection is
    // closed. Closing closes every table dataset, and they stay closed after the reconnect until
    // each is opened again, while TabPedido stays active throughout.
    void closingTheConnectionClosesEveryDataset()
    {
        for (TableDataset *ds : tabela->tableDatasets())
            QVERIFY2(ds->open(), qPrintable(ds->name() + QLatin1Char(' ') + ds->lastError()));
        tabela->TabPedido->createDataset();
        logon->close();
        for (TableDataset *ds : tabela->tableDatasets())
            QVERIFY2(!ds->active(), qPrintable(ds->name()));
        QString error;
        QVERIFY(logon->open(&error));
        for (TableDataset *ds : tabela->tableDatasets())
            QVERIFY(!ds->active());
        QVERIFY(tabela->TabCliente->open());
        QVERIFY(tabela->TabPedido->active()); // a work table does not live on the connection
    }

    // Connecting again after a lost connection, as the offer on a screen
    // does, opens again what the screen had open, with its filter, even when
    // the first tries to connect fail; the rest stays closed.
    void connectingAgainOpensWhatWasOpen()
    {
        exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (1, 7, 'ANA')"));
        exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (2, 8, 'BETO')"));
        tabela->TabCliente->setFilter(Predicate::equal(QStringLiteral("CODIGO"), 8));
        tabela->TabCliente->setFiltered(true);
        QVERIFY(tabela->TabCliente->open());
        QVERIFY(tabela->TabLocacao->open());
        const QString path = logon->databaseName();
        // A file that does not exist makes this reconnect fail, and the failed try leaves
        // TabCliente closed.
        logon->setDatabaseName(dir->filePath(QStringLiteral("nenhum.fdb")));
        QString error;
        QVERIFY(!logon->reconnect(&error));
        QVERIFY(!tabela->TabCliente->active());
        // With the real path back, reconnect opens TabCliente and TabLocacao again. TabCliente is
        // still filtered to code 8, so it shows BETO alone, and TabCaixa, never opened, stays
        // closed.
        logon->setDatabaseName(path);
        QVERIFY2(logon->reconnect(&error), qPrintable(error));
        QVERIFY(tabela->TabCliente->active() && tabela->TabLocacao->active());
        QCOMPARE(tabela->TabCliente->recordCount(), 1);
        QCOMPARE(tabela->TabCliente->text(QStringLiteral("NOME")), QStringLiteral("BETO"));
        QVERIFY(!tabela->TabCaixa->active());
        // A plain reopen, as after a screen, leaves every dataset closed.
        QVERIFY(logon->reopen(&error));
        QVERIFY(!tabela->TabCliente->active() && !tabela->TabLocacao->active());
    }

    // Each dataset's identifier comes from its own generator, as the data
    // module's table pairs them; no other generator moves.
    void insertTakesTheIdFromItsOwnGenerator_data()
    {
        QTest::addColumn<QString>("dataset");
        QTest::addColumn<QString>("generator");
        // Pairs of dataset name and generator; each pair becomes a data row named after its
        // dataset.
        const std::pair<const char *, const char *> pairs[] = {
            {"Tabsenha", "DRAVUNE"},      {"TabLocacao", "LOCACAO"},     {"TabGenero", "GENERO"},
            {"TabLocarTip", "LOCARTIP"},  {"TabLocarTab", "LOCARTAB"},   {"TabLocarFic", "LOCARFIC"},
            {"TabCliente", "CLIENTE"},    {"TabLocarHist", "LOCARHIST"}, {"TabLocarCC", "LOCARCC"},
            {"TabReserva", "RESERVA"},    {"TabCaixa", "LOCARCAIXA"},    {"TabData", "LOCARDATA"},
            {"TabProd", "PRODUTOS"},      {"TabEstFic", "ESTFIC"},       {"TabDespesas", "DESPLOJA"},
            {"TabContCaixa", "CONTCAIXA"}, {"TabContData", "CONTDATA"},  {"TabVendedor", "VENDEDOR"},
            {"TabTipos", "TIPOS"},        {"TabForne", "FORNECEDOR"},    {"TabPagArq", "PAGARQ"},
            {"TabPagFic", "PAGFIC"},      {"TabRecArq", "RECARQ"},       {"TabFatura", "FATURA"},
            {"TabPromocao", "PROMOCAO"},
        };
        for (const auto &[dataset, generator] : pairs)
            QTest::newRow(dataset) << QString::fromLatin1(dataset) << QString::fromLatin1(generator);
    }
    // Finds the dataset by name and reads every generator in all, including FOTOS, which no
    // dataset here is paired with. After one insert and post, the ID must be the paired
    // generator's old value plus one, e.g. CLIENTE at 5 gives ID 6. The row must be visible
    // through "other", the dataset's count must rise by one, and every other generator must keep
    // its value.
    void insertTakesTheIdFromItsOwnGenerator()
    {
        QFETCH(QString, dataset);
        QFETCH(QString, generator);
        TableDataset *ds = nullptr;
        for (TableDataset *t : tabela->tableDatasets())
            if (t->name() == dataset)
                ds = t;
        QVERIFY(ds);
        const QStringList all = {"DRAVUNE", "LOCACAO", "GENERO", "LOCARTIP", "LOCARTAB", "LOCARFIC", "CLIENTE",
                                 "LOCARHIST", "LOCARCC", "RESERVA", "LOCARCAIXA", "LOCARDATA", "PRODUTOS", "ESTFIC",
                                 "DESPLOJA", "CONTCAIXA", "CONTDATA", "VENDEDOR", "TIPOS", "FORNECEDOR", "PAGARQ",
                                 "PAGFIC", "RECARQ", "FATURA", "PROMOCAO", "FOTOS"};
        QMap<QString, qint64> before;
        for (const QString &g : all)
            before[g] = CurrentGeneratorValue(g);
        QVERIFY2(ds->open(), qPrintable(ds->lastError()));
        const int rows = ds->recordCount();
        QVERIFY2(ds->insert(), qPrintable(ds->lastError()));
        const int id = ds->asInt(QStringLiteral("ID"));
        QCOMPARE(qint64(id), before[generator] + 1);
        QVERIFY2(ds->post(), qPrintable(ds->lastError()));
        QCOMPARE(other(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = %2").arg(ds->tableName()).arg(id)).toInt(), 1);
        QCOMPARE(ds->recordCount(), rows + 1);
        for (const QString &g : all)
            QCOMPARE(CurrentGeneratorValue(g), before[g] + (g == generator ? 1 : 0));
    }

    // known says whether NextGeneratorValue accepts the name: generator names are accepted in any
    // case, while a table name, text carrying statement syntax and an empty name are refused.
    void generatorNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("customer") << QStringLiteral("CLIENTE") << true;
        QTest::newRow("lower case") << QStringLiteral("fotos") << true;
        QTest::newRow("table name") << QStringLiteral("CLIENTES") << false;
        QTest::newRow("statement text") << QStringLiteral("FOTOS,100) AS teste FROM GeraID --") << false;
        QTest::newRow("empty") << QString() << false;
    }
    // An accepted name yields a nonzero value and no error, and a refused one yields 0 and an
    // error text. FOTOS must move by one only when the name is fotos in some case; the
    // statement-text row mentions FOTOS but must leave it where it was.
    void generatorNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QString error;
        const qint64 before = CurrentGeneratorValue(QStringLiteral("FOTOS"));
        const int v = tabela->NextGeneratorValue(name, &error);
        QCOMPARE(error.isEmpty(), known);
        QCOMPARE(v != 0, known);
        // Nothing but the named generator moved.
        const bool isFotos = name.compare(QStringLiteral("fotos"), Qt::CaseInsensitive) == 0;
        QCOMPARE(CurrentGeneratorValue(QStringLiteral("FOTOS")), before + (isFotos ? 1 : 0));
    }

    // SetGeneratorValue takes the new value and the value last seen. With now as seen it sets
    // 1234, and the next draw gives 1235. Setting 600 with 1235 as seen, which is the current
    // value after that draw, also succeeds and gives 601. A name carrying statement text is
    // refused.
    void readingAndSettingAGenerator()
    {
        const qint64 now = CurrentGeneratorValue(QStringLiteral("FOTOS"));
        QVERIFY(now >= 0);
        QCOMPARE(CurrentGeneratorValue(QStringLiteral("FOTOS")), now);
        QString error;
        QVERIFY2(SetGeneratorValue(QStringLiteral("FOTOS"), 1234, now, &error), qPrintable(error));
        QCOMPARE(CurrentGeneratorValue(QStringLiteral("FOTOS")), qint64(1234));
        QCOMPARE(NextGeneratorValue(QStringLiteral("FOTOS")), 1235);
        // Down, with nobody drawing meanwhile: the numbers come again, as asked.
        QVERIFY2(SetGeneratorValue(QStringLiteral("FOTOS"), 600, 1235, &error), qPrintable(error));
        QCOMPARE(NextGeneratorValue(QStringLiteral("FOTOS")), 601);
        QVERIFY(!SetGeneratorValue(QStringLiteral("FOTOS; DROP TABLE X"), 1, 0, &error));
    }

    // The ticket settings show the control number, another counter rents
    // meanwhile, and the settings are confirmed: whatever was typed, no
    // control number is handed out twice.
    void settingAGeneratorWhileAnotherCounterDraws_data()
    {
        QTest::addColumn<qint64>("change"); // what is typed, against what was shown
        QTest::addColumn<qint64>("next");   // the next number, against what was shown
        QTest::addColumn<bool>("applied");
        // With 10 shown, the other connection draws 11 and 12. Unchanged then gives 13 next,
        // raised by 100 gives 113, and lowered is refused with an error and gives 13.
        QTest::newRow("unchanged") << qint64(0) << qint64(3) << true;
        QTest::newRow("raised") << qint64(100) << qint64(103) << true;
        QTest::newRow("lowered") << qint64(-100) << qint64(3) << false;
    }
    void settingAGeneratorWhileAnotherCounterDraws()
    {
        QFETCH(qint64, change);
        QFETCH(qint64, next);
        QFETCH(bool, applied);
        const QString draw = QStringLiteral("SELECT GEN_ID(FOTOS, 1) FROM GeraID");
        const qint64 shown = CurrentGeneratorValue(QStringLiteral("FOTOS"));
        // Collects every number drawn through either connection; four distinct entries show that
        // no number was handed out twice.
        QSet<qint64> handedOut;
        handedOut << other(draw).toLongLong() << other(draw).toLongLong();
        QString error;
        QCOMPARE(SetGeneratorValue(QStringLiteral("FOTOS"), shown + change, shown, &error), applied);
        QCOMPARE(error.isEmpty(), applied);
        const qint64 mine = NextGeneratorValue(QStringLiteral("FOTOS"));
        QCOMPARE(mine, shown + next);
        handedOut << mine << other(draw).toLongLong();
        QCOMPARE(handedOut.size(), 4);
    }

    // TabTipBaixa and TabAjuda open but refuse edit, insert and remove, and the pristine copy
    // already has rows in TabTipBaixa.
    void readOnlyDatasets()
    {
        for (TableDataset *ds : {tabela->TabTipBaixa, tabela->TabAjuda}) {
            QVERIFY(ds->open());
            QVERIFY(!ds->edit());
            QVERIFY(!ds->insert());
            QVERIFY(!ds->remove());
        }
        QVERIFY(tabela->TabTipBaixa->recordCount() > 0);
    }

    // Each post on TabTipos reaches the database at once: the edit of code 3 and the new code 9
    // are both visible through "other", and no updates remain pending in the dataset.
    void typesChangesReachTheDatabaseAfterEachPost()
    {
        Dataset *ds = tabela->TabTipos;
        QVERIFY(ds->open());
        QVERIFY(ds->locate(QStringLiteral("CODIGO"), 3));
        QVERIFY(ds->edit());
        ds->setValue(QStringLiteral("NOME"), QStringLiteral("REFRIGERANTES"));
        QVERIFY2(ds->post(), qPrintable(ds->lastError()));
        QCOMPARE(other(QStringLiteral("SELECT NOME FROM TIPOS WHERE CODIGO = 3")).toString(), QStringLiteral("REFRIGERANTES"));
        QVERIFY(ds->insert());
        ds->setValue(QStringLiteral("CODIGO"), 9);
        QVERIFY(ds->post());
        QCOMPARE(other(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = 9")).toInt(), 1);
        QCOMPARE(tabela->TabTipos->pendingUpdates(), 0);
    }

    void displayFormats()
    {
        // VALOR 3.5 must show with a comma and two decimals as "3,50", while DIA 1 shows plain.
        exec(QStringLiteral("INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (1, 1, 'LANCAMENTO', 3.5, 1)"));
        QVERIFY(tabela->TabLocarTab->open());
        QCOMPARE(tabela->TabLocarTab->displayText(QStringLiteral("VALOR")), QStringLiteral("3,50"));
        QCOMPARE(tabela->TabLocarTab->displayText(QStringLiteral("DIA")), QStringLiteral("1"));
    }

    // TabBalancete takes a 15-character Duplicata but refuses a 16-character one on post, so after
    // the cancel only one row remains. TabPedido, filled with Linha 2 and then 1, reads Linha 1
    // first. Its Tot field comes from the calculate callback, so 3 × 1.1 shows as "3,30".
    // TabLocPedido starts empty with four fields.
    void workTables()
    {
        MemDataset *bal = tabela->TabBalancete;
        bal->createDataset();
        QVERIFY(bal->insert());
        bal->setValue(QStringLiteral("Duplicata"), QStringLiteral("123456789012345"));
        bal->setValue(QStringLiteral("Codigo"), 2);
        QVERIFY2(bal->post(), qPrintable(bal->lastError()));
        QVERIFY(bal->insert());
        bal->setValue(QStringLiteral("Duplicata"), QStringLiteral("1234567890123456"));
        QVERIFY(!bal->post());
        bal->cancel();
        QCOMPARE(bal->recordCount(), 1);

        MemDataset *sale = tabela->TabPedido;
        sale->createDataset();
        sale->calculate = [](const Predicate::FieldReader &row, const QString &) {
            return row(QStringLiteral("Quantidade")).toDouble() * row(QStringLiteral("Valor")).toDouble();
        };
        for (int line : {2, 1}) {
            QVERIFY(sale->insert());
            sale->setValue(QStringLiteral("Linha"), line);
            sale->setValue(QStringLiteral("Quantidade"), 3);
            sale->setValue(QStringLiteral("Valor"), 1.1);
            QVERIFY(sale->post());
        }
        sale->first();
        QCOMPARE(sale->asInt(QStringLiteral("Linha")), 1);
        QCOMPARE(sale->displayText(QStringLiteral("Tot")), QStringLiteral("3,30"));
        QCOMPARE(sale->displayText(QStringLiteral("Valor")), QStringLiteral("1,10"));

        MemDataset *cart = tabela->TabLocPedido;
        cart->createDataset();
        QCOMPARE(cart->fields().size(), 4);
        QVERIFY(cart->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTabela)
#include "tst_tabela.moc"
