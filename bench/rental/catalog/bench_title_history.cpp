// bench_title_history [FILE.FDB]: the history window of a copy over the
// shared benchmark store (100,000 customers, 50,000 copies, 1,000,000
// history rows; built when missing),
// against the bare indexed query that gives the same lines: the copy's
// history rows by its code with each customer's name, prepared, run and read
// forward only, as a window opened afresh must. Both build the same text.
// The copies are drawn at random, the same ones for both sides, and the sides
// take turns; the medians and their ratio are printed, and beside them the
// time of the same statement run again once prepared, to show what the
// preparing costs.
#include "BenchData.h"
#include "BenchStore.h"
#include "base/Format.h"
#include "shell/UnitBiblioteca.h"
#include "catalog/UnitHistFilme.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const int Copies = BenchStore::Size().copies;
const QString HistorySql = QStringLiteral(
    "SELECT h.DATA, h.CODIGO, (SELECT FIRST 1 c.NOME FROM CLIENTES c WHERE c.CODIGO = h.CODIGO ORDER BY c.CODIGO, c.ID) "
    "FROM LOCARHIST h WHERE h.CODFILME = ? ORDER BY h.CODFILME, h.ID");
constexpr int Rounds = 300;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString copyCode(int n) { return QString::number(n).rightJustified(6, QLatin1Char('0')); }

// The lines as the window writes them, from the bare query, a statement of
// its own as any window opened afresh needs.
QString bareHistory(const QSqlDatabase &db, const QString &code, int *lines)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(HistorySql);
    q.addBindValue(code);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return QString();
    }
    QStringList text;
    while (q.next())
        text << Format::formatDate(q.value(0).toDate()) + QStringLiteral(" - ")
                    + FormatFloatPadLeft(QStringLiteral("#0"), 10, q.value(1).toDouble()) + QStringLiteral(" - ")
                    + (q.value(2).isNull() ? QStringLiteral("(cliente não cadastrado)") : q.value(2).toString());
    if (q.lastError().isValid())
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    *lines += int(text.size());
    return text.join(QLatin1Char('\n'));
}

// The window as the registry opens it, on the copy current in TabLocacao.
QString windowHistory(int *lines)
{
    TFormHistFilme window;
    const QString text = window.Memo1->toPlainText();
    *lines += text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
    return text;
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString path = args.isEmpty() ? BenchStore::path(QStringLiteral("store.fdb")) : args.first();
    QTextStream out(stdout);
    TLOGON logon;
    if (!BenchStore::open(logon, path, BenchStore::Size(), out))
        return 1;
    TTabela tabela(logon);
    // Open as the registry and the lookup have them when "Histórico" is pressed.
    tabela.TabLocacao->setIndexFieldNames(QStringLiteral("CODIGO"));
    tabela.TabLocacao->open();
    tabela.TabCliente->open();

    const QSqlDatabase bare = logon.Logon();

    std::vector<QString> codes;
    for (int i = 0; i < Rounds + 20; ++i)
        codes.push_back(copyCode(int(BenchData::random(Copies)) + 1));
    int bareLines = 0, windowLines = 0;
    // Warm both up on copies of their own, so neither pays the first reads alone.
    for (int i = Rounds; i < Rounds + 20; ++i) {
        bareHistory(bare, codes[i], &bareLines);
        tabela.TabLocacao->locate(QStringLiteral("CODIGO"), codes[i]);
        windowHistory(&windowLines);
    }
    bareLines = windowLines = 0;
    QSqlQuery prepared(bare);
    prepared.setForwardOnly(true);
    prepared.prepare(HistorySql);
    std::vector<double> tb, tw, te;
    for (int i = 0; i < Rounds; ++i) {
        tabela.TabLocacao->locate(QStringLiteral("CODIGO"), codes[i]); // the copy the operator is on
        QElapsedTimer t;
        t.start();
        const QString a = bareHistory(bare, codes[i], &bareLines);
        tb.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const QString b = windowHistory(&windowLines);
        tw.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        prepared.addBindValue(codes[i]);
        prepared.exec();
        while (prepared.next())
            prepared.value(2);
        te.push_back(t.nsecsElapsed() / 1e6);
        if (a != b) {
            std::fprintf(stderr, "historico diferente para %s\n", qPrintable(codes[i]));
            return 1;
        }
    }
    const double b = median(tb), w = median(tw), e = median(te);
    std::printf("bench_title_history: %s, %d copias sorteadas, %.1f linhas por copia\n", qPrintable(path), Rounds,
                double(windowLines) / Rounds);
    std::printf("  %-44s %9.3f ms\n", "consulta indexada simples (mediana)", b);
    std::printf("  %-44s %9.3f ms\n", "janela Histórico do Filme (mediana)", w);
    std::printf("  %-44s %9.2f x\n", "janela / consulta", b > 0 ? w / b : 0.0);
    std::printf("  %-44s %9.3f ms\n", "a mesma consulta ja preparada (so execucao)", e);
    return 0;
}
