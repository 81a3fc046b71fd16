// bench_search [--1m] [FILE.FDB]: the customer search on the benchmark store
// (100,000 customers), or with --1m on the big store (1,000,000 customers),
// each built once and reused: opening it, a keystroke in it (with and without its grid)
// and a dependant search, against the bare keyset query that reads the rows
// the grid shows, in the same run. Prints medians, 90th percentiles, their
// ratio, and the memory of the process with the search open.
#include "BenchGrid.h"
#include "BenchStore.h"
#include "data/MemDataset.h"
#include "data/TableDataset.h"
#include "search/UnitBusca.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream out(stdout);

using BenchData::personName;

void compare(const char *what, const QStringList &inputs, const std::function<void(const QString &)> &bare,
             const std::function<void(const QString &)> &search, const std::function<void()> &untimed = {})
{
    BenchData::compare(out, what, "busca", inputs, bare, search, untimed);
}

// Every keystroke of typing whole names: "M", "MA", "MAR", ...
QStringList keystrokes(int names, int length)
{
    QStringList typed;
    for (int n = 0; n < names; ++n) {
        const QString name = personName();
        for (int k = 1; k <= std::min(length, int(name.size())); ++k)
            typed << name.left(k);
    }
    return typed;
}

void readAll(QSqlQuery &q)
{
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            q.value(c);
}

bool measure(const QString &path, const BenchStore::Size &size)
{
    TLOGON logon;
    if (!BenchStore::open(logon, path, size, out))
        return false;
    out << path << ": " << size.customers << " clientes\n";
    const qint64 rssStart = BenchData::memoryKb("VmRSS:");
    QSqlDatabase db = logon.Logon();
    TTabela tabela(logon);
    TableDataset &customers = *tabela.TabCliente;
    const QString columns = BenchData::rowColumns(db, QStringLiteral("CLIENTES"));

    // The bare keyset reads: the rows a grid shows from the first name, from
    // a typed name, and from the first customer with a dependant of that name.
    QSqlQuery firstWindow(db), fromName(db), dependants(db);
    for (QSqlQuery *q : {&firstWindow, &fromName, &dependants})
        q->setForwardOnly(true);
    firstWindow.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM CLIENTES ORDER BY NOME, ID").arg(columns));
    fromName.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM CLIENTES WHERE NOME >= ? ORDER BY NOME, ID").arg(columns));
    dependants.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM CLIENTES WHERE DEPEN1 STARTING WITH ? OR DEPEN2 STARTING WITH ? "
                                      "OR DEPEN3 STARTING WITH ? OR DEPEN4 STARTING WITH ? OR DEPEN5 STARTING WITH ? "
                                      "ORDER BY DEPEN1, ID")
                           .arg(columns));
    const auto bareFirst = [&](const QString &) {
        firstWindow.exec();
        readAll(firstWindow);
    };
    const auto bareFrom = [&](const QString &typed) {
        fromName.addBindValue(typed);
        fromName.exec();
        readAll(fromName);
    };
    
    // The search opens over the shared dataset as a registry leaves it: open,
    // in code order, on some customer.
    customers.setIndexFieldNames(QStringLiteral("Codigo"));
    if (!customers.open()) {
        out << customers.lastError() << '\n';
        return false;
    }
    // Opening: the baseline reads the first rows with the bare query and
    // shows the same window over a work table that holds them already.
    MemDataset held(QStringLiteral("TabCliente"));
    const QStringList heldFields{"ID", "CODIGO", "NOME", "CNPJ", "DEPEN1", "DEPEN2", "DEPEN3", "DEPEN4", "DEPEN5"};
    for (const QString &field : heldFields)
        held.addField(field, field.contains(QLatin1String("ID")) || field == QLatin1String("CODIGO") ? QMetaType::Int : QMetaType::QString, 40);
    held.createDataset();
    firstWindow.exec();
    while (firstWindow.next()) {
        held.insert();
        for (const QString &field : heldFields)
            held.setValue(field, firstWindow.value(firstWindow.record().indexOf(field)));
        held.post();
    }
    const auto openOver = [&](Dataset &dataset) {
        TFormBusca form(dataset);
        form.show();
        QApplication::processEvents(); // shown and painted
        form.close();
    };
    const QStringList opens(15, QString());
    const auto bareOpen = [&](const QString &) {
        bareFirst(QString());
        openOver(held);
    };
    const auto openSearch = [&](const QString &) { openOver(customers); };
    // The registry before it left the customers in code order, on some customer.
    const auto asARegistryLeftThem = [&] {
        customers.setIndexFieldNames(QStringLiteral("Codigo"));
        customers.locate(QStringLiteral("CODIGO"), size.customers / 2);
    };
    for (int i = 0; i < 3; ++i) {
        bareOpen(QString());
        asARegistryLeftThem();
        openSearch(QString());
    }
    compare("abrir a busca (janela e grade)", opens, bareOpen, openSearch, asARegistryLeftThem);

    const QStringList typed = keystrokes(60, 10);
    {
        CustomerSearch search(customers);
        search.begin();
        for (int i = 0; i < 20; ++i) {
            bareFrom(typed.at(i));
            search.holderTyped(typed.at(i));
        }
        compare("tecla: localizar o nome digitado", typed, bareFrom, [&](const QString &text) { search.holderTyped(text); });
    }
    TFormBusca form(customers);
    form.show();
    QApplication::processEvents();
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    const auto keystroke = [&](const QString &text) {
        edit->setText(text);
        QApplication::processEvents(); // the grid follows and repaints
    };
    for (int i = 0; i < 20; ++i)
        keystroke(typed.at(i));
    PlainGrid plain(form.findChild<QTableView *>()->size(),
                    {"CODIGO", "NOME", "CNPJ", "DEPEN1", "DEPEN2", "DEPEN3", "DEPEN4", "DEPEN5"});
    const auto bareFromShown = [&](const QString &text) {
        fromName.addBindValue(text);
        fromName.exec();
        plain.show(fromName);
    };
    compare("tecla na janela (com a grade)", typed, bareFromShown, keystroke);
    const qint64 rssSearch = BenchData::memoryKb("VmRSS:");

    // The dependant search: "Procurar" with a first name, the grid shown.
    auto *dependentMode = form.findChildren<QRadioButton *>().value(1);
    auto *dependentEdit = form.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    auto *procurar = form.findChild<QPushButton *>(QStringLiteral("Procurar"));
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << BenchData::pick(BenchData::firstNames()) + (i % 2 ? QStringLiteral(" ") + BenchData::pick(BenchData::surnames()).left(1) : QString());
    const auto bareDependantsShown = [&](const QString &typed) {
        for (int k = 0; k < 5; ++k)
            dependants.addBindValue(typed);
        dependants.exec();
        plain.show(dependants);
    };
    compare("busca de dependente (com a grade)", names, bareDependantsShown, [&](const QString &name) {
        dependentMode->setChecked(true);
        dependentEdit->setText(name);
        procurar->click();
        QApplication::processEvents();
    });
    form.close();
    out << QString::asprintf("  memoria: residente %lld kB ao abrir o banco, %lld kB com a busca aberta e digitada, "
                             "%lld kB apos as buscas de dependente; pico %lld kB\n",
                             rssStart, rssSearch, BenchData::memoryKb("VmRSS:"), BenchData::memoryKb("VmHWM:"));
    out.flush();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchData::offscreen();
    QApplication app(argc, argv);
    BenchData::seed() = 4242;
    QStringList args = app.arguments().mid(1);
    // Each store in a process of its own, so that its memory is its own.
    BenchStore::Size size;
    QString name = QStringLiteral("store.fdb");
    if (args.removeAll(QStringLiteral("--1m")) > 0) {
        size.customers = 1000000;
        name = QStringLiteral("store-1m.fdb");
    }
    return measure(args.isEmpty() ? BenchStore::path(name) : args.first(), size) ? 0 : 1;
}
