// bench_product_file [FILE.FDB]: the product file on the benchmark store
// (50,000 products): opening it with its grid (and closing it), a step to
// the next product and a code typed and looked up, each against the bare
// keyset query that reads what the screen shows (the first rows in code
// order; the row after the current code; the row of a code), shown in a
// plain grid of the same size, in the same run.
// Prints medians, 90th percentiles, their ratio (goal: within 1.5x) and the
// memory of the process with the screen open.
#include "BenchGrid.h"
#include "BenchStore.h"
#include "data/TableDataset.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"
#include "registry/RegistryCodeBox.h"
#include "stock/UnitProd.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTextStream>
#include <functional>

namespace {

QTextStream out(stdout);

void compare(const char *what, const QStringList &inputs, const std::function<void(const QString &)> &bare,
             const std::function<void(const QString &)> &screen)
{
    BenchData::compare(out, what, "cadastro", inputs, bare, screen);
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
    const QString columns = BenchData::rowColumns(db, QStringLiteral("PRODUTOS"));
    QSqlQuery firstWindow(db), after(db), byCode(db);
    for (QSqlQuery *q : {&firstWindow, &after, &byCode})
        q->setForwardOnly(true);
    firstWindow.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS ORDER BY CODIGO, ID").arg(columns));
    after.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS WHERE CODIGO > ? ORDER BY CODIGO, ID").arg(columns));
    byCode.prepare(QStringLiteral("SELECT FIRST 50 %1 FROM PRODUTOS WHERE CODIGO >= ? ORDER BY CODIGO, ID").arg(columns));

    QSize screenSize;
    {
        TFormProd sized;
        screenSize = sized.sizeHint();
    }
    const auto openScreen = [&](const QString &) {
        TFormProd form;
        form.show();
        QApplication::processEvents();
        form.close();
    };
    const auto bareOpen = [&](const QString &) {
        PlainGrid window(screenSize, {"CODIGO", "NOME", "VALOR", "CLASSE"});
        firstWindow.exec();
        window.show(firstWindow);
        window.view.close();
    };
    for (int i = 0; i < 3; ++i) {
        bareOpen(QString());
        openScreen(QString());
    }
    compare("abrir o cadastro (janela e grade)", QStringList(15, QString()), bareOpen, openScreen);

    TFormProd form;
    form.show();
    QApplication::processEvents();
    const qint64 rssOpen = BenchData::memoryKb("VmRSS:");
    PlainGrid plain(form.size(), {"CODIGO", "NOME", "VALOR", "CLASSE"});
    QStringList steps;
    for (int i = 0; i < 200; ++i)
        steps << QString::asprintf("%06d", i + 1);
    const auto next = [&](const QString &) {
        form.BtnProximo->click();
        QApplication::processEvents();
    };
    const auto bareNext = [&](const QString &code) {
        after.addBindValue(code);
        after.exec();
        plain.show(after);
    };
    compare("proximo produto", steps, bareNext, next);

    QStringList codes;
    for (int i = 0; i < 60; ++i)
        codes << QString::number(1 + int(BenchData::random(quint32(size.products))));
    const auto lookUp = [&](const QString &code) {
        form.Edit1->setText(code);
        form.Code->lookUp();
        QApplication::processEvents();
    };
    const auto bareLookUp = [&](const QString &code) {
        byCode.addBindValue(QString::asprintf("%06d", code.toInt()));
        byCode.exec();
        plain.show(byCode);
    };
    compare("codigo digitado", codes, bareLookUp, lookUp);
    form.close();
    out << QString::asprintf("  memoria: residente %lld kB com o cadastro aberto, %lld kB ao fim; pico %lld kB\n", rssOpen,
                             BenchData::memoryKb("VmRSS:"), BenchData::memoryKb("VmHWM:"));
    out.flush();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    BenchData::offscreen();
    QApplication app(argc, argv);
    BenchData::seed() = 3230;
    const QStringList args = app.arguments().mid(1);
    return measure(args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first()) ? 0 : 1;
}
