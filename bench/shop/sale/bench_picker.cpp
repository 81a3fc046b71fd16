// bench_picker [FILE.FDB]: the product picker on the benchmark store (50,000
// products): opening it with its grid (and closing it, which opens TabProd
// again on the pick), a keystroke in its name box and a "Filtrar", each
// against the bare keyset query that reads the rows the grid shows, shown
// in a plain grid of the same size (for the opening, a new window), in the
// same run. The "Filtrar" line types the name and presses the button, as
// the clerk does: the name typed moves the list still narrowed by the last
// "Filtrar", then the button narrows it anew. Its bare side does the same
// two reads: the rows from the typed name within the last prefix (bound by
// the larger of the two), then the rows of the new prefix.
// Prints medians, 90th percentiles, their ratio (goal: within 1.5x) and the
// memory of the process with the picker open.
#include "BenchGrid.h"
#include "BenchStore.h"
#include "data/TableDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "sale/UnitLcProd.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);


void compare(const char *what, const QStringList &inputs, const std::function<void(const QString &)> &bare,
             const std::function<void(const QString &)> &picker)
{
    BenchData::compare(out, what, "seletor", inputs, bare, picker);
}

// Every keystroke of typing product names as the store has them: "C", "CH", ...
QStringList keystrokes(int names, int length)
{
    QStringList typed;
    const QStringList words = BenchStore::detail::productWords();
    for (int n = 0; n < names; ++n) {
        const QString name = BenchData::pick(words) + QLatin1Char(' ') + BenchData::pick(BenchData::surnames());
        for (int k = 1; k <= std::min(length, int(name.size())); ++k)
            typed << name.left(k);
    }
    return typed;
}

bool measure(const QString &path)
{
    TLOGON logon;
    const BenchStore::Size size;
    if (!BenchStore::open(logon, path, size, out))
        return false;
    out << path << ": " << size.products << " produtos\n";
    QSqlDatabase db = logon.Logon();
    TTabela tabela(logon);
    TableDataset &products = *tabela.TabProd;
    if (!products.open()) {
        out << products.lastError() << '\n';
        return false;
    }
    const QString columns = BenchData::rowColumns(db, QStringLiteral("PRODUTOS"));
    QSqlQuery firstWindow(db), fromName(db), startingWith(db);
    for (QSqlQuery *q : {&firstWindow, &fromName, &startingWith})
        q->setForwardOnly(true);
    QSqlQuery narrowedFrom(db);
    narrowedFrom.setForwardOnly(true);
    narrowedFrom.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS WHERE NOME STARTING WITH ? AND NOME >= ? ORDER BY NOME, ID").arg(columns));
    firstWindow.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS ORDER BY NOME, ID").arg(columns));
    fromName.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS WHERE NOME >= ? ORDER BY NOME, ID").arg(columns));
    startingWith.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS WHERE NOME STARTING WITH ? ORDER BY NOME, ID").arg(columns));

    const QSize gridSize(1000, 600);
    PlainGrid plain(gridSize, {"CODIGO", "NOME", "ESTGERAL", "VALOR"});
    const QString connection = db.connectionName();

    // Opening: the window maximized with its first rows painted, and closed.
    const auto openPicker = [&](const QString &) {
        TFormLcPro form(connection, products);
        form.show();
        QApplication::processEvents();
        form.close();
    };
    // The baseline opens a window of the picker's size with a plain grid
    // over the bare query's rows.
    QSize pickerSize;
    {
        TFormLcPro sized(connection, products);
        pickerSize = sized.size();
    }
    const auto bareOpen = [&](const QString &) {
        PlainGrid window(pickerSize, {"CODIGO", "NOME", "ESTGERAL", "VALOR"});
        firstWindow.exec();
        window.show(firstWindow);
        window.view.close();
    };
    for (int i = 0; i < 3; ++i) {
        bareOpen(QString());
        openPicker(QString());
    }
    compare("abrir o seletor (janela e grade)", QStringList(15, QString()), bareOpen, openPicker);

    TFormLcPro form(connection, products);
    form.show();
    QApplication::processEvents();
    const qint64 rssOpen = BenchData::memoryKb("VmRSS:");
    const QStringList typed = keystrokes(40, 10);
    const auto keystroke = [&](const QString &text) {
        form.EditNome->setText(text);
        QApplication::processEvents(); // the grid follows and repaints
    };
    const auto bareKey = [&](const QString &text) {
        fromName.addBindValue(text);
        fromName.exec();
        plain.show(fromName);
    };
    for (int i = 0; i < 20; ++i)
        keystroke(typed.at(i));
    compare("tecla no nome (com a grade)", typed, bareKey, keystroke);

    QStringList prefixes;
    for (int i = 0; i < 30; ++i)
        prefixes << typed.at(i * 7 % typed.size());
    const auto filtrar = [&](const QString &text) {
        form.EditNome->setText(text);
        form.FiltrarClick();
        QApplication::processEvents();
    };
    QString narrowed; // the prefix of the last "Filtrar": none yet
    const auto bareFilter = [&](const QString &text) {
        QSqlQuery &from = narrowed.isEmpty() ? fromName : narrowedFrom;
        if (!narrowed.isEmpty())
            from.addBindValue(narrowed);
        from.addBindValue(narrowed > text ? narrowed : text);
        from.exec();
        while (from.next())
            from.value(0);
        startingWith.addBindValue(text);
        startingWith.exec();
        plain.show(startingWith);
        narrowed = text;
    };
    compare("Filtrar (com a grade)", prefixes, bareFilter, filtrar);
    form.close();
    out << QString::asprintf("  memoria: residente %lld kB com o seletor aberto, %lld kB ao fim; pico %lld kB\n", rssOpen,
                             BenchData::memoryKb("VmRSS:"), BenchData::memoryKb("VmHWM:"));
    out.flush();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchData::offscreen();
    QApplication app(argc, argv);
    BenchData::seed() = 3131;
    const QStringList args = app.arguments().mid(1);
    return measure(args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first()) ? 0 : 1;
}
