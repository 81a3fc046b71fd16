// bench_search [FILE.FDB]: a keystroke in the customer search on a store
// database of 100,000 customers (built once into FILE, by default in the
// temporary folder, and reused), against the bare query that reads the 50
// rows a grid shows from the typed name on. Prints the median and the 90th
// percentile of both and their ratio.
#include "BenchData.h"
#include "NewDatabase.h"
#include "TableDataset.h"
#include "UnitBusca.h"
#include "UnitLogon.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Number of CLIENTES rows that fill inserts; ID and CODIGO both run from 1 to this value.
constexpr int Customers = 100000;

// Shared stdout stream for results and errors; compare flushes it after each line, so each result
// shows while the next step runs.
QTextStream out(stdout);

using BenchData::personName;
using BenchData::random;
using BenchData::rowColumns;

// Inserts every customer through one prepared statement that is bound anew for each row, all
// inside a single transaction. On the first failed insert it prints the driver's error, rolls back
// so no partial table is committed, and returns false. Otherwise it returns what commit returns.
bool fill(QSqlDatabase db)
{
    if (!db.transaction())
        return false;
    {
        // The inner block ends the query's life before commit runs.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME, CNPJ, CIDADE, DEPEN1, DEPEN2, DEPEN3) "
                                 "VALUES (?, ?, ?, ?, 'ILHEUS', ?, ?, ?)"));
        // ID and CODIGO both take i, so each key from 1 to 100,000 appears exactly once.
        for (int i = 1; i <= Customers; ++i) {
            q.addBindValue(i);
            q.addBindValue(i);
            q.addBindValue(personName());
            q.addBindValue(QString::number(random(999999999)));
            // Each of DEPEN1 to DEPEN3 gets a name only when random returns 0 for it; any other
            // result binds a null QVariant, so the column is stored as NULL.
            q.addBindValue(random(3) ? QVariant() : QVariant(personName()));
            q.addBindValue(random(5) ? QVariant() : QVariant(personName()));
            q.addBindValue(random(9) ? QVariant() : QVariant(personName()));
            if (!q.exec()) {
                out << q.lastError().text() << '\n';
                db.rollback();
                return false;
            }
        }
    }
    return db.commit();
}

// Times in milliseconds, summarised as the middle and the 90th-percentile sample.
struct Spread {
    double median = 0;
    double p90 = 0;
};

// Takes the vector by value, so sorting leaves the caller's samples untouched; an empty sample
// gives zeros.
Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    // Index size/2 gives the upper of the two middle values for an even count, and size*9/10 gives
    // the 90th percentile; with 600 samples these are indices 300 and 540.
    return {v[v.size() / 2], v[v.size() * 9 / 10]};
}

// Both sides in turn on each input, so that caches favour neither.
void compare(const char *what, const QStringList &inputs, const std::function<void(const QString &)> &bare,
             const std::function<void(const QString &)> &search)
{
    // One time per input on each side, tb for the bare query and ts for the search.
    std::vector<double> tb, ts;
    for (const QString &input : inputs) {
        QElapsedTimer t;
        t.start();
        bare(input);
        // nsecsElapsed divided by 1e6 gives milliseconds, with fractions kept.
        tb.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        search(input);
        ts.push_back(t.nsecsElapsed() / 1e6);
    }
    const Spread b = spread(tb), s = spread(ts);
    // The ratio is search median over bare median; it prints 0 when the bare median is 0, so there
    // is no division by zero.
    out << QString::asprintf("%-44s bare %7.3f ms (p90 %7.3f)   busca %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what,
                             b.median, b.p90, s.median, s.p90, b.median > 0 ? s.median / b.median : 0.0);
    out.flush();
}

// Every keystroke of typing whole names: "M", "MA", "MAR", ...
QStringList keystrokes(int names, int length)
{
    // Each random name adds its prefixes of length 1 to min(length, size); "ANA" with length 10
    // gives "A", "AN" and "ANA". keystrokes(60, 10) therefore yields at most 600 inputs.
    QStringList typed;
    for (int n = 0; n < names; ++n) {
        const QString name = personName();
        for (int k = 1; k <= std::min(length, int(name.size())); ++k)
            typed << name.left(k);
    }
    return typed;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is used unless one is already set, so the windows can be built
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // BenchData's seed is set to a fixed value before any name is generated.
    BenchData::seed() = 4242;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir::temp().filePath(QStringLiteral("dravune-bench-search.fdb"));
    TLOGON logon;
    QString error;
    // Only a missing file is created and filled; an existing one is reused as it is. When the fill
    // fails, the new file is removed, so the next run builds it again.
    const bool fresh = !QFile::exists(path);
    if (fresh && !createStoreDatabase(path, &error)) {
        out << error << '\n';
        return 1;
    }
    logon.setDatabaseName(path);
    // fill runs only after open succeeds and only on a new file. When it fails it has already
    // printed the driver error, so error may be empty here.
    if (!logon.open(&error) || (fresh && !fill(logon.Logon()))) {
        out << "falhou: " << error << '\n';
        if (fresh)
            QFile::remove(path);
        return 1;
    }
    QSqlDatabase db = logon.Logon();

    // Prepared once and reused for every keystroke. It reads 50 rows starting at the typed text,
    // ordered by NOME and then by ID, so customers with the same name come back in a fixed order.
    QSqlQuery window(db);
    window.setForwardOnly(true);
    window.prepare(QStringLiteral("SELECT %1 FROM CLIENTES WHERE NOME >= ? ORDER BY NOME, ID ROWS 50")
                       .arg(rowColumns(db, QStringLiteral("CLIENTES"))));
    // Every column of every row is read, so the bare side pays for fetching values and not only
    // for executing the query.
    const auto bare = [&](const QString &typed) {
        window.addBindValue(typed);
        window.exec();
        const int columns = window.record().count();
        while (window.next())
            for (int c = 0; c < columns; ++c)
                window.value(c);
    };

    // The dataset uses the same connection name as the logon, so both sides read the same
    // database.
    TableDataset customers(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), logon.Logon().connectionName());
    if (!customers.open()) {
        out << customers.lastError() << '\n';
        return 1;
    }
    const QStringList typed = keystrokes(60, 10);
    for (int i = 0; i < 20; ++i) // the statements prepared and the pages read once on each side
        bare(typed.at(i));

    {
        // The search lives in its own block and is destroyed before the form is built; begin is
        // called before any holderTyped, and the first 20 inputs warm it up.
        CustomerSearch search(customers);
        search.begin();
        for (int i = 0; i < 20; ++i)
            search.holderTyped(typed.at(i));
        compare("tecla: localizar o nome digitado", typed, bare, [&](const QString &text) { search.holderTyped(text); });
        // What a grid asks next: the row's place, to show it current.
        compare("tecla: localizar e saber a linha", typed, bare, [&](const QString &text) {
            search.holderTyped(text);
            // The row number is discarded; only the time it takes to get it counts.
            customers.recNo();
        });
    }
    {
        TFormBusca form(customers);
        form.show();
        // The form is shown and its pending events are handled before any timing starts.
        QApplication::processEvents();
        // The search field is looked up by its object name.
        auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
        const auto keystroke = [&](const QString &text) {
            // setText stands for the keystroke; the measured time covers whatever processEvents
            // then runs.
            edit->setText(text);
            QApplication::processEvents(); // the grid follows and repaints
        };
        for (int i = 0; i < 20; ++i)
            keystroke(typed.at(i));
        compare("tecla na janela (com a grade)", typed, bare, keystroke);
        form.close();
    }
    return 0;
}
