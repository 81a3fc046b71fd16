#pragma once
// The store every benchmark reads: customers, title copies and rental
// history, and the shop's products, stock movements, cash desks and sales
// (booked as the sale closing books them), made up the same way on every run. It is built once, by the
// server itself (one block of statements per table, no row crossing the
// client), with the tables' indexes switched off during the load and built
// afterwards in one sorted pass each: minutes, where row-by-row inserts
// through every index took a quarter of an hour.
#include "BenchData.h"
#include "database/NewDatabase.h"
#include "database/SchemaUpgrade.h"
#include "database/UnitLogon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

namespace BenchStore {

struct Size {
    int customers = 100000;
    int copies = 50000;
    int history = 1000000;
    int products = 50000;
    int movements = 1000000; // stock movements, the sales' exits among them
    int busyProduct = 50000; // movements of product 000001 alone
    int cashes = 1000;       // cash desks opened, the last one closed
    int sales = 200000;      // spread evenly over the cash desks
};

// The folder of the benchmark databases: $DRAVUNE_BENCH_DIR, else a folder
// of its own in the temporary folder.
inline QString folder()
{
    QString dir = qEnvironmentVariable("DRAVUNE_BENCH_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("dravune-bench"));
    QDir().mkpath(dir);
    return dir;
}

inline QString path(const QString &name) { return QDir(folder()).filePath(name); }

namespace detail {

inline bool exec(QSqlDatabase db, const QString &sql, QTextStream &out)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    out << "falhou: " << q.lastError().text() << "\n  em: " << sql.left(300) << '\n';
    out.flush();
    return false;
}

inline QString quotedList(const QStringList &words)
{
    QStringList parts;
    for (int i = 0; i < words.size(); ++i)
        parts << QStringLiteral("%1, '%2'").arg(i).arg(words.at(i));
    return parts.join(QStringLiteral(", "));
}

// One pick from a list, by the next number of the block's own generator.
// The generator is a plain linear congruence, so a run makes the same rows.
inline QString draw(const char *var) { return QStringLiteral("%1 = MOD(%1 * 1103515245 + 12345, 2147483648);\n").arg(QLatin1String(var)); }

inline QString pick(const QStringList &words, const char *var)
{
    return QStringLiteral("DECODE(MOD(%1 / 256, %2), %3)").arg(QLatin1String(var)).arg(words.size()).arg(quotedList(words));
}

inline QString drawName(const char *target)
{
    return draw("s") + QStringLiteral("a = %1;\n").arg(pick(BenchData::firstNames(), "s")) + draw("s")
        + QStringLiteral("b = %1;\n").arg(pick(BenchData::surnames(), "s")) + draw("s")
        + QStringLiteral("%1 = a || ' ' || b || ' ' || %2;\n").arg(QLatin1String(target), pick(BenchData::surnames(), "s"));
}

inline QString block(const QString &declarations, const QString &body, int from, int to, quint32 seed)
{
    return QStringLiteral("EXECUTE BLOCK AS\n"
                          "DECLARE i INTEGER = %1;\n"
                          "DECLARE s BIGINT = %2;\n"
                          "DECLARE a VARCHAR(40);\n"
                          "DECLARE b VARCHAR(40);\n"
                          "%3"
                          "BEGIN\n"
                          "WHILE (i <= %4) DO BEGIN\n"
                          "%5"
                          "i = i + 1;\n"
                          "END\n"
                          "END")
        .arg(from)
        .arg(seed)
        .arg(declarations)
        .arg(to)
        .arg(body);
}

inline QStringList customerBlocks(const Size &size)
{
    const QStringList cities{"SALVADOR", "ILHEUS", "ITABUNA", "FEIRA DE SANTANA", "VITORIA DA CONQUISTA", "JEQUIE"};
    const QString declarations = QStringLiteral(
        "DECLARE nome VARCHAR(40);\nDECLARE mae VARCHAR(40);\nDECLARE d1 VARCHAR(40);\nDECLARE d2 VARCHAR(40);\n"
        "DECLARE d3 VARCHAR(40);\nDECLARE rua VARCHAR(40);\nDECLARE cidade VARCHAR(20);\n");
    QString body = drawName("nome") + drawName("mae") + draw("s")
        + QStringLiteral("rua = %1;\n").arg(pick(BenchData::surnames(), "s")) + draw("s")
        + QStringLiteral("cidade = %1;\n").arg(pick(cities, "s"));
    // About a third of the customers have a first dependant, fewer a second and a third.
    body += draw("s") + QStringLiteral("d1 = NULL; d2 = NULL; d3 = NULL;\n")
        + QStringLiteral("IF (MOD(s / 256, 3) = 0) THEN BEGIN\n") + drawName("d1") + QStringLiteral("END\n") + draw("s")
        + QStringLiteral("IF (MOD(s / 256, 5) = 0) THEN BEGIN\n") + drawName("d2") + QStringLiteral("END\n") + draw("s")
        + QStringLiteral("IF (MOD(s / 256, 9) = 0) THEN BEGIN\n") + drawName("d3") + QStringLiteral("END\n") + draw("s");
    body += QStringLiteral(
        "INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, FONE, LIMITE, CNPJ, OPERADOR, CONSUMO, "
        "BLOQUEIO, NASC, DEPEN1, DEPEN2, DEPEN3, RG, EMAIL, CPF, MAE, BAIRRO, CELULAR, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
        "VALUES (:i, :i, :nome, 'RUA ' || :rua || ', ' || MOD(:s / 256, 2000), :cidade, 'BA', '45600-000', "
        "'(73) 3' || LPAD(CAST(MOD(:s / 7, 10000000) AS VARCHAR(8)), 7, '0'), 100, '', 'BALCAO', 'N', 'N', "
        "DATEADD(MOD(:s / 3, 20000) DAY TO DATE '1950-01-01'), :d1, :d2, :d3, MOD(:s / 11, 99999999), "
        "'cliente' || :i || '@correio.com.br', MOD(:s / 13, 999999999), :mae, 'CENTRO', "
        "'(73) 9' || LPAD(CAST(MOD(:s / 17, 100000000) AS VARCHAR(9)), 8, '0'), 0, 0, 0);\n");
    QStringList out;
    const int chunk = 250000;
    for (int from = 1; from <= size.customers; from += chunk)
        out << block(declarations, body, from, qMin(size.customers, from + chunk - 1), 4242u + quint32(from));
    return out;
}

inline QStringList copyBlocks(const Size &size)
{
    const QString declarations = QStringLiteral("DECLARE titulo VARCHAR(40);\nDECLARE diretor VARCHAR(40);\nDECLARE artista VARCHAR(40);\n");
    QString body = draw("s") + QStringLiteral("a = %1;\n").arg(pick(BenchData::surnames(), "s")) + draw("s")
        + QStringLiteral("titulo = 'O ' || a || ' DE ' || %1;\n").arg(pick(BenchData::firstNames(), "s"))
        + drawName("diretor") + drawName("artista") + draw("s")
        + QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, DIRETOR, ARTISTA, GENERO, LOCACAO, STATUS) "
                         "VALUES (:i, LPAD(CAST(:i AS VARCHAR(14)), 6, '0'), 1 + MOD(:s / 256, 5), :titulo, 1 + MOD(:s / 512, 4), :diretor, "
                         ":artista, 1 + MOD(:s / 1024, 12), 0, 'Disponivel');\n");
    return {block(declarations, body, 1, size.copies, 777u)};
}

inline QStringList historyBlocks(const Size &size)
{
    // Three hundred rentals a day from the first of January 2015, three to a control number.
    const QString body = draw("s")
        + QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (:i, 1 + MOD(:s / 256, %1), "
                         "DATEADD(:i / 300 DAY TO DATE '2015-01-01'), LPAD(CAST(1 + MOD(:s / 7, %2) AS VARCHAR(14)), 6, '0'), :i / 3);\n")
              .arg(size.customers)
              .arg(size.copies);
    QStringList out;
    const int chunk = 250000;
    for (int from = 1; from <= size.history; from += chunk)
        out << block(QString(), body, from, qMin(size.history, from + chunk - 1), 99u + quint32(from));
    return out;
}

// A product's price in cents, from its number alone, so that the sales can
// price their lines without reading the products back.
inline QString productCents(const char *var) { return QStringLiteral("(100 + MOD(:%1 * 7919, 9900))").arg(QLatin1String(var)); }

inline QStringList productWords()
{
    return {"CHOCOLATE", "BALA", "PIPOCA", "REFRIGERANTE", "AGUA", "SUCO", "DVD", "CD", "CAPA", "CONTROLE",
            "BISCOITO", "SALGADINHO", "CHICLETE", "PIRULITO", "CERVEJA", "ENERGETICO", "JOGO", "FONE", "CABO", "PILHA"};
}

inline QStringList productBlocks(const Size &size)
{
    const QString body = draw("s") + QStringLiteral("a = %1;\n").arg(pick(productWords(), "s")) + draw("s")
        + QStringLiteral("b = %1;\n").arg(pick(BenchData::surnames(), "s")) + draw("s")
        + QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, VALOR, CUSTO, MEDIO, UNIDADE, ESTGERAL, MINIMO) "
                         "VALUES (:i, LPAD(CAST(:i AS VARCHAR(14)), 6, '0'), :a || ' ' || :b || ' ' || MOD(:s / 256, 1000), "
                         "1 + MOD(:s / 512, 5), %1 / 100.00, %1 / 200.000, %1 / 200.000, 'UN', 0, 5);\n")
              .arg(productCents("i"));
    return {block(QString(), body, 1, size.products, 3131u)};
}

// One opening a day from the first of January 2022; each cash desk holds
// its share of the sales in its coupon counter.
inline QStringList cashBlocks(const Size &size)
{
    const QString body = QStringLiteral("INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA, NUMERADOR) VALUES (:i, :i, "
                                        "DATEADD(:i - 1 DAY TO DATE '2022-01-01'), 50 + MOD(:i, 5) * 10, %1);\n")
                             .arg(size.sales / size.cashes);
    return {block(QString(), body, 1, size.cashes, 1u)};
}

// Exits the sales make: sale j has 1 + j mod 3 lines.
inline int saleLines(const Size &size)
{
    int lines = 0;
    for (int j = 1; j <= size.sales; ++j)
        lines += 1 + j % 3;
    return lines;
}

// Movements that are no sale: the busy product's purchases and adjustments
// first, then each other product's initial stock and purchases.
inline QStringList movementBlocks(const Size &size)
{
    const QString busy = draw("s")
        + QStringLiteral("IF (MOD(:i, 3) = 0) THEN\n"
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, NFISCAL, VALOR) VALUES (:i, '000001', "
                         "DATEADD(:i / 20 DAY TO DATE '2015-01-01'), 'Compra NF ' || :i, 10 + MOD(:s / 256, 40), :i, 3.25);\n"
                         "ELSE\n"
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, VALOR) VALUES (:i, '000001', "
                         "DATEADD(:i / 20 DAY TO DATE '2015-01-01'), 'Ajuste de estoque', 1 + MOD(:s / 256, 5), 3.25);\n");
    const int others = size.movements - size.busyProduct - saleLines(size);
    const int firstOther = size.busyProduct + 1;
    const QString other = draw("s")
        + QStringLiteral("p = IIF(:i - %1 < %2, 2 + :i - %1, 2 + MOD(:s / 256, %2));\n"
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, NFISCAL, VALOR) VALUES (:i, "
                         "LPAD(CAST(:p AS VARCHAR(14)), 6, '0'), DATEADD(MOD(:i, 3650) DAY TO DATE '2015-01-01'), "
                         "IIF(:i - %1 < %2, 'Estoque Inicial', 'Compra NF ' || :i), 20 + MOD(:s / 512, 200), "
                         "IIF(:i - %1 < %2, NULL, :i), %3 / 200.000);\n")
              .arg(firstOther)
              .arg(size.products - 1)
              .arg(productCents("p"));
    QStringList out{block(QString(), busy, 1, size.busyProduct, 55u)};
    const int chunk = 250000;
    const int last = size.busyProduct + others;
    for (int from = firstOther; from <= last; from += chunk)
        out << block(QStringLiteral("DECLARE p INTEGER;\n"), other, from, qMin(last, from + chunk - 1), 66u + quint32(from));
    return out;
}

// The sales, as the sale closing books each: the discount of one sale in ten
// as a cash-desk expense (DESPLOJA), a sale on account's debit (LOCARCC), the
// settled receivable (RECARQ) whose DUPLICATA starts with the payment kind,
// the sale (FATURA) and one exit per line (ESTFIC); sale number = cash
// number (at least two digits) followed by the coupon in five. The customers
// are read by ID, so their indexes must be on.
inline QStringList saleBlocks(const Size &size)
{
    const int perCash = size.sales / size.cashes;
    const int firstExit = size.movements - saleLines(size) + 1;
    const QString declarations = QStringLiteral(
        "DECLARE c INTEGER;\nDECLARE k INTEGER;\nDECLARE kind INTEGER;\nDECLARE cust INTEGER;\nDECLARE n INTEGER;\n"
        "DECLARE l INTEGER;\nDECLARE p INTEGER;\nDECLARE q INTEGER;\nDECLARE pc INTEGER;\nDECLARE gross NUMERIC(18, 2);\n"
        "DECLARE disc NUMERIC(18, 2);\nDECLARE dia DATE;\nDECLARE num VARCHAR(20);\nDECLARE nome VARCHAR(40);\n"
        "DECLARE label VARCHAR(60);\nDECLARE e INTEGER = %1;\nDECLARE d INTEGER = 0;\nDECLARE cc INTEGER = 0;\n")
                                     .arg(firstExit);
    QString body = QStringLiteral("c = (:i - 1) / %1 + 1;\nk = MOD(:i - 1, %1) + 1;\n"
                                  "dia = DATEADD(:c - 1 DAY TO DATE '2022-01-01');\n"
                                  "num = IIF(:c < 10, '0' || :c, CAST(:c AS VARCHAR(10))) || LPAD(CAST(:k AS VARCHAR(5)), 5, '0');\n")
                       .arg(perCash)
        + draw("s")
        + QStringLiteral("kind = IIF(MOD(:s / 256, 20) < 12, 0, IIF(MOD(:s / 256, 20) < 17, 5, 3));\n"
                         "cust = 0; label = 'Consumidor';\n"
                         "IF (kind = 3) THEN BEGIN\n")
        + draw("s")
        + QStringLiteral("cust = 1 + MOD(:s / 256, %1);\n"
                         "SELECT NOME FROM CLIENTES WHERE ID = :cust INTO :nome;\n"
                         "label = 'Cliente: ' || COALESCE(:nome, '');\n"
                         "END\n"
                         "n = 1 + MOD(:i, 3);\nl = 0;\ngross = 0;\n"
                         "WHILE (l < n) DO BEGIN\n")
              .arg(size.customers)
        + draw("s")
        + QStringLiteral("p = 2 + MOD(:s / 256, %1);\nq = 1 + MOD(:s / 65536, 3);\npc = %2;\ngross = gross + :q * :pc / 100.00;\n"
                         "INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, CAIXA, VENDEDOR, VALOR, CLIENTE) VALUES "
                         "(:e, LPAD(CAST(:p AS VARCHAR(14)), 6, '0'), :dia, LEFT('Cli: ' || :cust || '   Valor: ' || "
                         "IIF(MOD(:pc, 100) = 0, CAST(:pc / 100 AS VARCHAR(10)), IIF(MOD(:pc, 10) = 0, (:pc / 100) || ',' || (MOD(:pc, 100) / 10), "
                         "(:pc / 100) || ',' || LPAD(CAST(MOD(:pc, 100) AS VARCHAR(2)), 2, '0'))), 30), :q, CAST(:num AS INTEGER), "
                         ":c, 1, :pc / 100.00, :cust);\n"
                         "e = e + 1;\nl = l + 1;\n"
                         "END\n")
              .arg(size.products - 1)
              .arg(productCents("p"))
        + draw("s")
        + QStringLiteral("disc = IIF(MOD(:s / 256, 10) = 0, ROUND(:gross * 0.05, 2), 0);\n"
                         "IF (disc <> 0) THEN BEGIN\n"
                         "d = d + 1;\n"
                         "INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (:d, :dia, "
                         "'Desconto Compra / Cupom ' || (:i - 1), :disc, :c);\n"
                         "END\n"
                         "IF (kind = 3) THEN BEGIN\n"
                         "cc = cc + 1;\n"
                         "INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (:cc, :cust, :dia, 'Debito', :gross - :disc);\n"
                         "END\n"
                         "INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA) "
                         "VALUES (:i, :kind || '-' || :num, :cust, LEFT(:label, 30), :dia, :dia, :dia, 1, CAST(:num AS INTEGER), :gross, :c);\n"
                         "INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA) "
                         "VALUES (:i, CAST(:num AS INTEGER), :dia, LEFT(:label, 25), :gross - :disc, 1, :c);\n");
    return {block(declarations, body, 1, size.sales, 2024u)};
}

inline QStringList indexesOf(QSqlDatabase db, const QStringList &tables)
{
    QStringList names;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                          "AND TRIM(RDB$RELATION_NAME) IN ('%1')")
               .arg(tables.join(QStringLiteral("', '"))));
    while (q.next())
        names << q.value(0).toString();
    return names;
}

inline bool setIndexes(QSqlDatabase db, const QStringList &indexes, bool active, QTextStream &out)
{
    for (const QString &ix : indexes)
        if (!exec(db, QStringLiteral("ALTER INDEX %1 %2").arg(ix, active ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE")), out))
            return false;
    return true;
}

inline QStringList shopTables() { return {"PRODUTOS", "ESTFIC", "CONTDATA", "RECARQ", "FATURA", "DESPLOJA", "LOCARCC"}; }

// The shop's rows, on a store whose customers are in and indexed.
inline bool loadShop(QSqlDatabase db, const Size &size, QTextStream &out)
{
    const QStringList indexes = indexesOf(db, shopTables());
    if (!setIndexes(db, indexes, false, out))
        return false;
    for (const QString &sql : productBlocks(size) + cashBlocks(size) + movementBlocks(size) + saleBlocks(size))
        if (!exec(db, sql, out))
            return false;
    if (!setIndexes(db, indexes, true, out))
        return false;
    // Stock on hand as the movements leave it; the desk closed after the last
    // cash number; the sale counter past the last sale.
    const QStringList after{
        QStringLiteral("UPDATE PRODUTOS p SET ESTGERAL = (SELECT COALESCE(SUM(COALESCE(e.ENTRADA, 0) - COALESCE(e.SAIDA, 0)), 0) "
                       "FROM ESTFIC e WHERE e.CODIGO = p.CODIGO)"),
        QStringLiteral("UPDATE CONTCAIXA SET CAIXA = 0, NUMEDADOR = %1").arg(size.cashes),
        QStringLiteral("UPDATE EMPRESA SET NUMERADOR = %1").arg(size.sales),
        QStringLiteral("ALTER SEQUENCE PRODUTOS RESTART WITH %1").arg(size.products),
        QStringLiteral("ALTER SEQUENCE ESTFIC RESTART WITH %1").arg(size.movements),
        QStringLiteral("ALTER SEQUENCE CONTDATA RESTART WITH %1").arg(size.cashes),
        QStringLiteral("ALTER SEQUENCE RECARQ RESTART WITH %1").arg(size.sales),
        QStringLiteral("ALTER SEQUENCE FATURA RESTART WITH %1").arg(size.sales),
    };
    for (const QString &sql : after)
        if (!exec(db, sql, out))
            return false;
    // The generators of the tables whose rows came in by a count of their own.
    for (const char *table : {"DESPLOJA", "LOCARCC"}) {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(table))) && q.next())
            exec(db, QStringLiteral("ALTER SEQUENCE %1 RESTART WITH %2").arg(QLatin1String(table)).arg(q.value(0).toLongLong()), out);
    }
    return true;
}

inline bool load(QSqlDatabase db, const Size &size, QTextStream &out)
{
    QElapsedTimer t;
    t.start();
    const QStringList tables{"CLIENTES", "LOCACAO", "LOCARHIST"};
    const QStringList indexes = indexesOf(db, tables);
    if (!setIndexes(db, indexes, false, out))
        return false;
    for (const QString &sql : customerBlocks(size) + copyBlocks(size) + historyBlocks(size))
        if (!exec(db, sql, out))
            return false;
    out << QString::asprintf("  linhas gravadas em %.1f s\n", t.elapsed() / 1000.0);
    out.flush();
    if (!setIndexes(db, indexes, true, out))
        return false;
    exec(db, QStringLiteral("ALTER SEQUENCE CLIENTE RESTART WITH %1").arg(size.customers), out);
    exec(db, QStringLiteral("ALTER SEQUENCE LOCACAO RESTART WITH %1").arg(size.copies), out);
    exec(db, QStringLiteral("ALTER SEQUENCE LOCARHIST RESTART WITH %1").arg(size.history), out);
    if (!loadShop(db, size, out))
        return false;
    out << QString::asprintf("  banco montado em %.1f s (indices incluidos)\n", t.elapsed() / 1000.0);
    out.flush();
    return true;
}

inline bool hasProducts(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT FIRST 1 1 FROM PRODUTOS")) && q.next();
}

} // namespace detail

// Opens the store at path on logon, building it first when the file is missing.
inline bool open(TLOGON &logon, const QString &path, const Size &size, QTextStream &out)
{
    QString error;
    const bool fresh = !QFile::exists(path);
    if (fresh) {
        out << "montando " << path << " (" << size.customers << " clientes, " << size.copies << " copias, "
            << size.history << " linhas de historico, " << size.products << " produtos, " << size.movements
            << " movimentos de estoque, " << size.sales << " vendas) ...\n";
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
    if (fresh && !detail::load(logon.Logon(), size, out)) {
        logon.close();
        QFile::remove(path);
        return false;
    }
    // A store built by an earlier version gets what the program's start-up
    // gives it, and the shop's rows when it was built without them.
    QElapsedTimer t;
    t.start();
    QSqlDatabase db = logon.Logon();
    const SchemaUpgrade::Result upgraded = SchemaUpgrade::run(db);
    if (!upgraded.ok) {
        out << "falhou: " << upgraded.error << '\n';
        return false;
    }
    if (!detail::hasProducts(db)) {
        out << "  acrescentando as linhas da loja ...\n";
        out.flush();
        if (!detail::loadShop(db, size, out))
            return false;
    }
    for (const QString &w : upgraded.warnings)
        out << w << '\n';
    if (t.elapsed() > 1000)
        out << QString::asprintf("  banco atualizado na abertura em %.1f s\n", t.elapsed() / 1000.0);
    return true;
}

}
