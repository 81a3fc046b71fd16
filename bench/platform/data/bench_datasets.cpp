// bench_datasets [FILE.FDB]: the shared datasets against a bare QSqlQuery
// doing the same reads, on the benchmark store of 100,000 customers, 50,000
// copies and 1,000,000 history rows (built once into FILE, by default in the
// benchmark folder, and reused), a grid over the history included. Prints the
// median time of each step for both, their ratio, and the peak memory of the
// process.
#include "BenchGrid.h"
#include "BenchStore.h"
#include "data/DatasetModel.h"
#include "data/TableDataset.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QTableView>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Sizes passed to BenchStore::open. The final cleanup deletes every LOCARHIST row whose ID is
// above History.
constexpr int Customers = 100000;
constexpr int Copies = 50000;
constexpr int History = 1000000;

QTextStream out(stdout);

// Takes the vector by value and sorts the copy; an empty sample gives 0. With 41 rounds, index 20
// is the exact middle value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs both sides in turn, rounds times, and prints the medians.
void compare(const char *what, int rounds, const std::function<void(int)> &bare, const std::function<void(int)> &dataset,
             const std::function<void()> &afterDataset = {})
{
    // One time per round on each side, tb for the bare query and td for the dataset.
    std::vector<double> tb, td;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        bare(r);
        tb.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        dataset(r);
        td.push_back(t.nsecsElapsed() / 1e6);
        // afterDataset runs after the dataset side's time is taken, so its cost falls on neither
        // side.
        if (afterDataset)
            afterDataset();
    }
    const double b = median(tb), d = median(td);
    // The ratio is dataset median over bare median, or 0 when the bare median is 0.
    out << QString::asprintf("%-52s bare %9.3f ms   dataset %9.3f ms   ratio %5.2f\n", what, b, d, b > 0 ? d / b : 0.0);
    out.flush();
}

// Reads every column of every row, so fetching is part of the measured time, and returns the
// number of rows; the callers here ignore that count.
int readAll(QSqlQuery &q)
{
    int n = 0;
    const int columns = q.record().count();
    while (q.next()) {
        for (int c = 0; c < columns; ++c)
            q.value(c);
        ++n;
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    BenchData::offscreen();
    QApplication app(argc, argv);
    // A path given on the command line wins over the benchmark store's default file.
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : BenchStore::path(QStringLiteral("store.fdb"));

    TLOGON logon;
    // When the store cannot be opened, the program exits with status 1.
    if (!BenchStore::open(logon, path, BenchStore::Size{Customers, Copies, History}, out))
        return 1;
    QSqlDatabase db = logon.Logon();
    TTabela tabela(logon);
    // The bare queries select the column lists that rowColumns returns for each table.
    const QString clientCols = BenchData::rowColumns(db, QStringLiteral("CLIENTES"));
    const QString histCols = BenchData::rowColumns(db, QStringLiteral("LOCARHIST"));
    // VmRSS and VmHWM are the Linux names for resident and peak resident size; the size at start
    // is taken after the store is open and before any step runs.
    const qint64 rssStart = BenchData::memoryKb("VmRSS:");
    // Round r uses prefix r % 8; for example, r = 9 gives "JOAO S".
    const QStringList prefixes{"MA", "JOAO S", "PATRICIA L", "VERA", "ANTONIO C", "LUCAS R", "BRUNA M", "FELIPE G"};

    // The same statements once on each side before measuring.
    tabela.TabCliente->setIndexFieldNames(QStringLiteral("NOME"));
    tabela.TabCliente->open();
    tabela.TabCliente->close();

    // The bare side reads the first 32 rows by name, then the first row whose NOME starts with the
    // prefix. The dataset side opens, locates with a partial key, and closes.
    compare("abrir TabCliente por nome e localizar prefixo", 41, [&](int r) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT FIRST 32 %1 FROM CLIENTES ORDER BY NOME, ID").arg(clientCols));
        readAll(q);
        QSqlQuery l(db);
        l.setForwardOnly(true);
        l.prepare(QStringLiteral("SELECT FIRST 1 %1 FROM CLIENTES WHERE NOME STARTING WITH ? ORDER BY NOME, ID").arg(clientCols));
        l.addBindValue(prefixes.at(r % prefixes.size()));
        l.exec();
        readAll(l);
    }, [&](int r) {
        Dataset *ds = tabela.TabCliente;
        ds->open();
        ds->locate(QStringLiteral("NOME"), prefixes.at(r % prefixes.size()), Dataset::PartialKey);
        ds->close();
    });

    // The history dataset is opened and filtered once, before the step, because that is how the
    // screen holds it.
    tabela.TabLocarHist->open();
    tabela.TabLocarHist->setFilter(Predicate::equal(QStringLiteral("CODIGO"), 1));
    tabela.TabLocarHist->setFiltered(true);
    compare("filtrar TabLocarHist a um cliente e percorrer", 41, [&](int r) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM LOCARHIST WHERE CODIGO = ? ORDER BY ID").arg(histCols));
        // Round r reads customer 1000 + 997r, from 1000 at r = 0 up to 40880 at r = 40. The
        // dataset side reads the next customer up, so it never reads the rows the bare side has
        // just read.
        q.addBindValue(1000 + r * 997);
        q.exec();
        readAll(q);
    }, [&](int r) {
        // The screen holds the dataset open and filtered; each customer sets the filter.
        Dataset *ds = tabela.TabLocarHist;
        ds->setFilter(Predicate::equal(QStringLiteral("CODIGO"), 1000 + r * 997 + 1));
        for (ds->first(); !ds->eof(); ds->next())
            ds->value(QStringLiteral("CODFILME"));
    });
    // Filtering is turned off and the dataset closed, so the next step starts from a closed
    // dataset.
    tabela.TabLocarHist->setFiltered(false);
    tabela.TabLocarHist->close();

    // One day of history (three hundred rentals), and one customer's history
    // by date as the history report reads it.
    tabela.TabLocarHist->open();
    // Ordered by DATA and filtered. The CODIGO filter from the last step is still set until the
    // first round's setFilter replaces it.
    tabela.TabLocarHist->setIndexFieldNames(QStringLiteral("DATA"));
    tabela.TabLocarHist->setFiltered(true);
    // Round r uses 2016-01-01 plus 37r days, so r = 40 falls 1480 days later. The dataset side
    // reads the next day.
    const auto day = [](int r) { return QDate(2016, 1, 1).addDays(r * 37); };
    compare("um dia de TabLocarHist (filtro na data) e percorrer", 41, [&](int r) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM LOCARHIST WHERE DATA = ? ORDER BY DATA, ID").arg(histCols));
        q.addBindValue(day(r));
        q.exec();
        readAll(q);
    }, [&](int r) {
        Dataset *ds = tabela.TabLocarHist;
        ds->setFilter(Predicate::equal(QStringLiteral("DATA"), day(r).addDays(1)));
        for (ds->first(); !ds->eof(); ds->next())
            ds->value(QStringLiteral("CODFILME"));
    });
    // Customer 2000 + 997r on the bare side and the next customer on the dataset side. The dataset
    // is still ordered by DATA from the step before.
    compare("historico de um cliente por data e percorrer", 41, [&](int r) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT %1 FROM LOCARHIST WHERE CODIGO = ? ORDER BY CODIGO, DATA, ID").arg(histCols));
        q.addBindValue(2000 + r * 997);
        q.exec();
        readAll(q);
    }, [&](int r) {
        Dataset *ds = tabela.TabLocarHist;
        ds->setFilter(Predicate::equal(QStringLiteral("CODIGO"), 2000 + r * 997 + 1));
        for (ds->first(); !ds->eof(); ds->next())
            ds->value(QStringLiteral("CODFILME"));
    });
    // Filtering, filter and index are all cleared, so the later steps see the whole table in its
    // default order.
    tabela.TabLocarHist->setFiltered(false);
    tabela.TabLocarHist->setFilter(Predicate());
    tabela.TabLocarHist->setIndexFieldNames(QString());
    tabela.TabLocarHist->close();

    // A grid over the million history rows, opened and painted, against
    // reading the rows it shows.
    {
        QTableView view;
        view.resize(640, 400);
        // The model is bound to the history dataset while that dataset is closed. attach connects
        // it to the view.
        DatasetModel model(tabela.TabLocarHist);
        model.attach(&view);
        view.show();
        // The empty grid is painted before any timing starts.
        QApplication::processEvents();
        // Opening the dataset and then handling events measures the view fetching and painting its
        // visible rows.
        const auto grid = [&](int) {
            tabela.TabLocarHist->open();
            QApplication::processEvents(); // the grid follows and paints
        };
        // Closed (and the empty grid painted) outside the time of either side.
        const auto closeGrid = [&] {
            tabela.TabLocarHist->close();
            QApplication::processEvents();
        };
        // Against the grid, the bare side only reads the first 32 rows by ID. There are 21 rounds,
        // and closeGrid runs after each one.
        compare("grade sobre TabLocarHist (1.000.000): abrir e pintar", 21, [&](int) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT FIRST 32 %1 FROM LOCARHIST ORDER BY ID").arg(histCols));
            readAll(q);
        }, grid, closeGrid);
        // Same size as the view and the five history columns, so both grids paint a comparable
        // area.
        PlainGrid plain(view.size(), {"ID", "CODIGO", "DATA", "CODFILME", "CONTROLE"});
        compare("  a mesma, contra a leitura pintada numa grade simples", 21, [&](int) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT FIRST 32 %1 FROM LOCARHIST ORDER BY ID").arg(histCols));
            plain.show(q);
        }, grid, closeGrid);
    }

    // The bare query orders the whole table, but the loop stops after 10,000 rows.
    compare("percorrer 10.000 clientes por nome", 11, [&](int) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT %1 FROM CLIENTES ORDER BY NOME, ID").arg(clientCols));
        int n = 0;
        const int columns = q.record().count();
        while (n < 10000 && q.next()) {
            for (int c = 0; c < columns; ++c)
                q.value(c);
            ++n;
        }
    }, [&](int) {
        Dataset *ds = tabela.TabCliente;
        ds->open();
        int n = 0;
        for (ds->first(); n < 10000 && !ds->eof(); ds->next()) {
            ds->value(QStringLiteral("NOME"));
            ++n;
        }
        ds->close();
    });

    // The bare side reads the 132 last rows by name, newest first. The dataset side goes to the
    // last row and steps back 100 times.
    compare("ultimo cliente por nome e 100 anteriores", 21, [&](int) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT FIRST 132 %1 FROM CLIENTES ORDER BY NOME DESC, ID DESC").arg(clientCols));
        readAll(q);
    }, [&](int) {
        Dataset *ds = tabela.TabCliente;
        ds->open();
        ds->last();
        for (int i = 0; i < 100; ++i)
            ds->prior();
        ds->close();
    });

    // 1,000 history rows, each ID drawn from the generator: by a bare
    // statement prepared once, or through the dataset.
    auto insertBare = [&](const QString &tag) {
        // gen draws one ID from the generator before each insert, and ins is prepared once for all
        // 1,000 rows.
        QSqlQuery gen(db), ins(db);
        ins.prepare(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (?, ?, ?, ?, ?)"));
        for (int i = 0; i < 1000; ++i) {
            gen.exec(QStringLiteral("SELECT GEN_ID(LOCARHIST,1) AS teste FROM GeraID"));
            gen.next();
            ins.addBindValue(gen.value(0).toInt());
            // finish releases the generator's result before the next exec of gen.
            gen.finish();
            ins.addBindValue(i + 1);
            ins.addBindValue(QDate(2025, 1, 1));
            ins.addBindValue(tag);
            ins.addBindValue(i);
            ins.exec();
        }
    };
    // Inserts and posts each row by itself, without setting ID. It stops at the first failed post,
    // prints the dataset's error and returns false.
    auto insertDataset = [&](const QString &tag) {
        Dataset *ds = tabela.TabLocarHist;
        for (int i = 0; i < 1000; ++i) {
            ds->insert();
            ds->setValue(QStringLiteral("CODIGO"), i + 1);
            ds->setValue(QStringLiteral("DATA"), QDate(2025, 1, 1));
            ds->setValue(QStringLiteral("CODFILME"), tag);
            ds->setValue(QStringLiteral("CONTROLE"), i);
            if (!ds->post()) {
                out << ds->lastError() << '\n';
                return false;
            }
        }
        return true;
    };
    // The history dataset must be open to insert through it.
    tabela.TabLocarHist->open();
    // The tag goes into CODFILME, B0 to B2 on the bare side and D0 to D2 on the dataset side, so
    // each round's rows can be told apart.
    compare("inserir 1.000 linhas (cada uma gravada por si)", 3,
            [&](int r) { insertBare(QStringLiteral("B%1").arg(r)); },
            [&](int r) { insertDataset(QStringLiteral("D%1").arg(r)); });
    // Here both sides write the 1,000 rows inside a single transaction: the bare side through db,
    // the dataset side through TransactionScope::run.
    compare("inserir 1.000 linhas numa transacao", 3, [&](int r) {
        db.transaction();
        insertBare(QStringLiteral("T%1").arg(r));
        db.commit();
    }, [&](int r) { TransactionScope::run(db, [&] { return insertDataset(QStringLiteral("U%1").arg(r)); }); });
    tabela.TabLocarHist->close();

    {
        // Clean up the rows the insert steps added, so that runs compare.
        QSqlQuery q(db);
        // Removes the rows the insert steps added, which have IDs above the store's History rows.
        q.exec(QStringLiteral("DELETE FROM LOCARHIST WHERE ID > %1").arg(History));
    }
    // Peak resident size is printed next to the size at start.
    out << QString::asprintf("memoria: residente no inicio %lld kB, pico %lld kB (tabelas de %d, %d e %d linhas)\n",
                             rssStart, BenchData::memoryKb("VmHWM:"), Customers, Copies, History);
    return 0;
}
