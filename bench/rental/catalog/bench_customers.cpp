// bench_customers [FILE.FDB]: the customer registry on the shared benchmark
// store (100,000 customers; built when missing), each step against the bare statements that read the same: the
// customer's row (with its reason text), its account balance and the copies
// it holds. The registry works on a copy of the store to which 300,000
// current-account entries and 20,000 open rentals are added, so the store
// itself is left as the other benchmarks expect it. The bare side runs each
// read as a plain statement, prepared at each read as a screen written
// straight on the connection would, and prepared once (the floor under any
// read). Prints the median times, the registry's ratio to both and the peak
// memory.
#include "account/AccountFigures.h"
#include "BenchData.h"
#include "BenchRun.h"
#include "BenchStore.h"
#include "shell/MainCommands.h"
#include "registry/RegistryCodeBox.h"
#include "RentalScreens.h"
#include "shell/Screens.h"
#include "data/TableDataset.h"
#include "catalog/UnitCliente.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Customers = 100000;
constexpr int Entries = 300000;
constexpr int OpenRentals = 20000;

bool exec(QSqlDatabase db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    std::fprintf(stderr, "falhou: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// The accounts and open rentals, made by the server in one block each.
bool addAccounts(QSqlDatabase db)
{
    return exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                                   "WHILE (i <= %1) DO BEGIN "
                                   "INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES "
                                   "(:i, MOD(:i * 7919, %2) + 1, DATE '2024-01-01' + MOD(:i, 365), 'LOCACAO', "
                                   "MOD(:i, 7) * 1.5, MOD(:i, 5) * 2.1); i = i + 1; END END")
                        .arg(Entries).arg(Customers))
        && exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN "
                                   "WHILE (i <= %1) DO BEGIN "
                                   "INSERT INTO LOCARFIC (ID, CONTROLE, CODIGO, CLIENTE, DTLOCACAO, DTDEVOLUCAO, VALOR) VALUES "
                                   "(:i, :i / 3, LPAD(CAST(MOD(:i, 50000) + 1 AS VARCHAR(6)), 6, '0'), CAST(MOD(:i * 31, %2) + 1 AS VARCHAR(14)), "
                                   "DATE '2025-01-01', DATE '2025-01-03', 3.5); i = i + 1; END END")
                        .arg(OpenRentals).arg(Customers));
}

// The bare side: each read one plain statement, run to its last value.
// Prepared at each read, as a screen written straight on the connection
// would run it; or prepared once and run again, the floor under any read.
class Bare
{
public:
    enum Read { ByCode, After, Before, FirstRow, LastRow, Balance, Copies };

    Bare(QSqlDatabase db, bool preparedOnce)
        : m_db(db)
        , m_once(preparedOnce)
    {
        // The row as the screen shows it, its reason text included.
        const QString row = QStringLiteral("SELECT FIRST 1 %1, OBS FROM CLIENTES ").arg(BenchData::rowColumns(db, QStringLiteral("CLIENTES")));
        m_sql = {row + QStringLiteral("WHERE CODIGO = ? ORDER BY CODIGO, ID"),
                 row + QStringLiteral("WHERE CODIGO > ? ORDER BY CODIGO, ID"),
                 row + QStringLiteral("WHERE CODIGO < ? ORDER BY CODIGO DESC, ID DESC"),
                 row + QStringLiteral("ORDER BY CODIGO, ID"),
                 row + QStringLiteral("ORDER BY CODIGO DESC, ID DESC"),
                 QStringLiteral("SELECT SUM(CREDITO), SUM(DEBITO) FROM LOCARCC WHERE CODIGO = ?"),
                 QStringLiteral("SELECT COUNT(*) FROM LOCARFIC WHERE CLIENTE = ?")};
        for (const QString &sql : m_sql) {
            m_prepared.emplace_back(db);
            prepare(m_prepared.back(), sql);
        }
    }

    // Reads the row; its customer code.
    int read(Read which, const QVariantList &values = {})
    {
        QSqlQuery fresh(m_db);
        QSqlQuery &q = m_once ? m_prepared[which] : fresh;
        if (!m_once)
            prepare(q, m_sql.at(which));
        for (const QVariant &v : values)
            q.addBindValue(v);
        q.exec();
        int code = 0;
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                q.value(c);
            code = q.value(1).toInt();
        }
        return code;
    }
    void figures(int code)
    {
        read(Balance, {code});
        read(Copies, {QString::number(code)});
    }
    // A customer's row and its two figures.
    void customer(Read which, const QVariantList &values = {}) { figures(read(which, values)); }

private:
    static void prepare(QSqlQuery &q, const QString &sql)
    {
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            std::fprintf(stderr, "falhou: %s\n", qPrintable(q.lastError().text()));
    }

    QSqlDatabase m_db;
    bool m_once;
    QStringList m_sql;
    std::vector<QSqlQuery> m_prepared;
};

// The three sides in turn, so that caches favour none; the ratio is the
// registry's median over that of the statements prepared at each read, and
// in brackets over that of the statements prepared once.
void compare(const char *what, int rounds, Bare &fresh, Bare &once, const std::function<void(Bare &, int)> &bare,
             const std::function<void(int)> &registry)
{
    std::vector<double> tf, to, tr;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        bare(fresh, r);
        tf.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bare(once, r);
        to.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        registry(r);
        tr.push_back(t.nsecsElapsed() / 1e6);
    }
    const double f = BenchRun::median(tf), o = BenchRun::median(to), d = BenchRun::median(tr);
    std::printf("%-40s bare %7.3f ms (preparado uma vez %7.3f)   cadastro %7.3f ms   ratio %5.2f (%5.2f)\n", what, f, o, d,
                f > 0 ? d / f : 0.0, o > 0 ? d / o : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    BenchData::offscreen();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString store = args.size() > 1 ? args[1] : BenchStore::path(QStringLiteral("store.fdb"));
    {
        QTextStream out(stdout);
        TLOGON builder;
        if (!BenchStore::open(builder, store, BenchStore::Size(), out))
            return 1;
        builder.close();
    }
    QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("DRAVLOCAR16.FDB"));
    QElapsedTimer made;
    made.start();
    if (!QFile::copy(store, path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        std::fprintf(stderr, "não copiou %s\n", qPrintable(store));
        return 1;
    }
    qputenv("DRAVUNE_DATA", data.path().toLocal8Bit());
    QDir().mkpath(data.filePath(QStringLiteral("imagens")));

    TLOGON logon;
    logon.setDatabaseName(path);
    QString error;
    if (!logon.open(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QSqlDatabase db = logon.Logon();
    if (!addAccounts(db))
        return 1;
    std::printf("bench_customers: %s (copia com contas, %.1f s)\n", qPrintable(store), made.elapsed() / 1000.0);
    TTabela tabela(logon);
    registerRentalScreens();
    Bare fresh(db, false), once(db, true);
    const qint64 rssStart = BenchRun::memoryKb("VmRSS:");

    // The registry as the menu entry and the picture button open it: created,
    // shown, left by "Retornar" and freed.
    const auto command = [](const std::vector<MainCommands::Entry> &entries) {
        for (const MainCommands::Entry &e : entries)
            if (e.screen == QStringLiteral("TFormCliente"))
                return e.screen;
        return QString();
    };
    QString fromMenu;
    for (const MainCommands::Menu &m : MainCommands::menus())
        if (fromMenu.isEmpty())
            fromMenu = command(m.entries);
    const QString fromPicture = command(MainCommands::pictures());
    if (fromMenu.isEmpty() || fromPicture.isEmpty() || !Screens::has(fromMenu)) {
        std::fprintf(stderr, "o cadastro de clientes não está no menu e nas figuras\n");
        return 1;
    }
    const auto openAndLeave = [](const QString &screen) {
        QTimer::singleShot(0, [] {
            if (auto *form = qobject_cast<TFormCliente *>(QApplication::activeModalWidget()))
                form->BtnRetornar->click();
        });
        Screens::open(screen, nullptr);
    };
    for (int i = 0; i < 3; ++i)
        openAndLeave(fromMenu);
    compare("abrir pelo menu (tela criada e fechada)", 21, fresh, once, [](Bare &b, int) { b.customer(Bare::FirstRow); },
            [&](int) { openAndLeave(fromMenu); });
    compare("abrir pela figura (tela criada e fechada)", 21, fresh, once, [](Bare &b, int) { b.customer(Bare::FirstRow); },
            [&](int) { openAndLeave(fromPicture); });

    TFormCliente form;
    form.show();
    QApplication::processEvents();
    // A customer some way in, then walking on from it.
    const auto lookUp = [&](int code) {
        form.EditCodigo->setText(QString::number(code));
        form.Code->lookUp();
    };
    int at = 50000;
    lookUp(at);
    compare("proximo cliente", 201, fresh, once, [&](Bare &b, int r) { b.customer(Bare::After, {at + r}); },
            [&](int) { form.BtnProximo->click(); });
    at = form.EditCodigo->text().toInt();
    compare("cliente anterior", 201, fresh, once, [&](Bare &b, int r) { b.customer(Bare::Before, {at - r}); },
            [&](int) { form.BtnAnterior->click(); });
    compare("primeiro e ultimo, alternados", 41, fresh, once,
            [](Bare &b, int r) { b.customer(r % 2 ? Bare::FirstRow : Bare::LastRow); },
            [&](int r) { (r % 2 ? form.BtnPrimeiro : form.BtnUltimo)->click(); });
    compare("codigo digitado e procurado", 201, fresh, once,
            [](Bare &b, int r) { b.customer(Bare::ByCode, {1 + (r * 7717) % Customers}); },
            [&](int r) { lookUp(1 + (r * 7717 + 13) % Customers); });
    compare("conta corrente e filmes em seu poder", 401, fresh, once,
            [](Bare &b, int r) { b.figures(1 + (r * 4391) % Customers); },
            [&](int r) {
                const QString code = QString::number(1 + (r * 4391 + 7) % Customers).rightJustified(6, QLatin1Char('0'));
                SaldoContaCorrente(db, code);
                FilmesEmPoder(db, code);
            });
    form.BtnRetornar->click();

    std::printf("memoria: residente no inicio %lld kB, pico %lld kB (%d clientes, %d lancamentos, %d locados)\n",
                rssStart, BenchRun::memoryKb("VmHWM:"), Customers, Entries, OpenRentals);
    return 0;
}
