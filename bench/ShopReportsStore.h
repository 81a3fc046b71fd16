#pragma once
// The store the shop report benchmarks read: the rows the sale closing
// writes for a busy cash number (42: 2,000 sales and 10,000 sale exits) and
// a quiet one (43: 200 sales and 1,000 exits), 100,000 sales spread over
// 200 more cash numbers for the cash picker, a product with 50,000 stock
// movements (000777) and one with 5,000 (000778) among 200,000 movements of
// other products. Built once by the server itself, as BenchStore builds its own.
#include "BenchRun.h"
#include "BenchStore.h"

namespace ShopReportsStore {

constexpr int BusyCash = 42, QuietCash = 43;
inline const QString BusyProduct = QStringLiteral("000777"), QuietProduct = QStringLiteral("000778");

namespace detail {

using BenchStore::detail::block;
using BenchStore::detail::draw;

// The sales of one cash number, numbered cash * 100000 + i, each with its
// settled receivable, its sale row, a discount on every tenth and five exits.
inline QString salesOf(int cash, int sales, int firstId)
{
    const QString body = draw("s") + QStringLiteral(
        "nota = %1 * 100000 + i;\n"
        "kind = DECODE(MOD(i, 5), 0, '0', 1, '5', 2, '3', 3, '1', '2');\n"
        "gross = 10 + MOD(s / 256, 90) + 0.5;\n"
        "net = gross - IIF(MOD(i, 10) = 0, 1.25, 0);\n"
        "INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA) "
        "VALUES (%2 + :i, :kind || '-' || :nota, 0, 'Consumidor', DATE '2024-04-02', DATE '2024-04-02', DATE '2024-04-02', 1, :nota, :gross, %1);\n"
        "INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA) "
        "VALUES (%2 + :i, :nota, DATE '2024-04-02', 'Consumidor', :net, 1, %1);\n"
        "IF (gross <> net) THEN INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) "
        "VALUES (%2 + :i, DATE '2024-04-02', 'Desconto Compra / Cupom ' || :i, :gross - :net, %1);\n"
        "j = 1;\n"
        "WHILE (j <= 5) DO BEGIN\n"
        "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, CAIXA, VENDEDOR, VALOR, CLIENTE) "
        "VALUES (%2 * 5 + :i * 5 + :j, LPAD(CAST(1 + MOD(:i * :j, 1000) AS VARCHAR(14)), 6, '0'), DATE '2024-04-02', "
        "'Cli: 0   Valor: ' || (1 + :j), 1 + MOD(:j, 3), :nota, %1, 1, 1 + :j, 0);\n"
        "j = j + 1;\n"
        "END\n").arg(cash).arg(firstId);
    const QString declarations = QStringLiteral("DECLARE nota INTEGER;\nDECLARE kind VARCHAR(1);\nDECLARE gross DOUBLE PRECISION;\n"
                                                "DECLARE net DOUBLE PRECISION;\nDECLARE j INTEGER;\n");
    return block(declarations, body, 1, sales, 31u + quint32(cash));
}

inline QStringList blocks()
{
    QStringList out;
    out << salesOf(BusyCash, 2000, 0) << salesOf(QuietCash, 200, 10000);
    out << QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, NUMERADOR) VALUES (1, %1, DATE '2024-04-02', 150, 2000)").arg(BusyCash)
        << QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, NUMERADOR) VALUES (2, %1, DATE '2024-04-02', 80, 200)").arg(QuietCash);
    // Receivables of other cash numbers settled at the busy one.
    out << block(QString(), QStringLiteral("INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, VENCIMENTO, VALOR, JUROS, CAIXA, CAIXABAIXA) "
                                           "VALUES (20000 + :i, '3-' || (9000000 + :i), :i, 'CLIENTE ' || :i, DATE '2024-03-01', 25, 0.5, 1, %1);\n")
                                .arg(BusyCash),
                 1, 40, 5u);
    // The sales of other cash numbers, for the picker: numbers 100 to 299.
    out << block(QString(), QStringLiteral("INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA) "
                                           "VALUES (100000 + :i, :i, DATEADD(:i / 500 DAY TO DATE '2023-01-01'), 'Consumidor', 12.5, 1, 100 + MOD(:i, 200));\n"),
                 1, 100000, 7u);
    out << block(QString(), QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL, CUSTO, VALOR, FORNECEDOR) "
                                           "VALUES (:i, LPAD(CAST(:i AS VARCHAR(14)), 6, '0'), 'PRODUTO ' || :i, 1 + MOD(:i, 5), 100, 1.5, 3, 1);\n"),
                 1, 1000, 9u);
    // Movements by date, thirty a day; entries and exits by turns.
    auto movements = [](const QString &code, int rows, int firstId) {
        return block(QString(), draw("s") + QStringLiteral(
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, NFISCAL) "
                         "VALUES (%1 + :i, '%2', DATEADD(:i / 30 DAY TO DATE '2020-01-01'), 'MOVIMENTO ' || :i, "
                         "IIF(MOD(:i, 3) = 0, 5, NULL), IIF(MOD(:i, 3) = 0, NULL, 1 + MOD(:s / 256, 2)), IIF(MOD(:i, 4) = 0, :i, NULL));\n")
                                                .arg(firstId)
                                                .arg(code),
                     1, rows, 11u);
    };
    out << movements(BusyProduct, 50000, 100000) << movements(QuietProduct, 5000, 200000);
    out << block(QString(), QStringLiteral("INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, NFISCAL) "
                                           "VALUES (300000 + :i, LPAD(CAST(1 + MOD(:i, 700) AS VARCHAR(14)), 6, '0'), "
                                           "DATEADD(:i / 100 DAY TO DATE '2020-01-01'), 'COMPRA', 10, NULL);\n"),
                 1, 200000, 13u);
    return out;
}

inline bool load(QSqlDatabase db, QTextStream &out)
{
    QElapsedTimer t;
    t.start();
    const QStringList tables{"RECARQ", "FATURA", "DESPLOJA", "ESTFIC", "PRODUTOS", "CONTDATA"};
    const QStringList indexes = BenchStore::detail::indexesOf(db, tables);
    if (!BenchStore::detail::setIndexes(db, indexes, false, out))
        return false;
    for (const QString &sql : blocks())
        if (!BenchStore::detail::exec(db, sql, out))
            return false;
    if (!BenchStore::detail::setIndexes(db, indexes, true, out))
        return false;
    out << QString::asprintf("  banco montado em %.1f s (indices incluidos)\n", t.elapsed() / 1000.0);
    out.flush();
    return true;
}

}

// Opens the store at path on logon, building it first when the file is missing.
inline bool open(TLOGON &logon, const QString &path, QTextStream &out)
{
    QString error;
    const bool fresh = !QFile::exists(path);
    if (fresh) {
        out << "montando " << path << " (caixas, vendas, saidas e movimentos de estoque) ...\n";
        out.flush();
        if (!createStoreDatabase(path, &error)) {
            out << error << '\n';
            return false;
        }
    }
    logon.setDatabaseName(path);
    if (!logon.open(&error)) {
        out << "falhou: " << error << '\n';
        return false;
    }
    if (fresh && !detail::load(logon.Logon(), out)) {
        logon.close();
        QFile::remove(path);
        return false;
    }
    QSqlDatabase db = logon.Logon();
    const SchemaUpgrade::Result upgraded = SchemaUpgrade::run(db);
    if (!upgraded.ok) {
        out << "falhou: " << upgraded.error << '\n';
        return false;
    }
    return true;
}

inline QString path() { return BenchStore::path(QStringLiteral("shop-reports.fdb")); }

// The store of a benchmark's cases: the file named on its command line,
// else the default one, built first when missing; empty when it could not be.
inline QString storeFor(const QStringList &args)
{
    const QString db = args.size() > 1 ? args[1] : path();
    TLOGON logon; // let go before the cases open the file
    QTextStream out(stdout);
    return open(logon, db, out) ? db : QString();
}

// One case: the best of runs of the program's way and of the bare one,
// each in a process of its own, printed with their ratio. False when either failed.
inline bool compare(const char *what, const QStringList &engine, const QStringList &straight, int runs,
                    const char *engineLabel = "relatorio -> PDF", const char *straightLabel = "consultas simples, direto no QPdfWriter")
{
    const BenchRun::Result e = BenchRun::bestOf(runs, engine);
    const BenchRun::Result s = BenchRun::bestOf(runs, straight);
    if (!e.ok() || !s.ok()) {
        std::fprintf(stderr, "%s: falhou\n", what);
        return false;
    }
    std::printf("%s\n", what);
    BenchRun::printRow(engineLabel, e);
    BenchRun::printRow(straightLabel, s);
    BenchRun::printRatio("programa / direto", e, s);
    std::fflush(stdout);
    return true;
}

}
