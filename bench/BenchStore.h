#pragma once
// The store every benchmark reads: customers, title copies and rental
// history made up the same way on every run. It is built once, by the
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

inline bool load(QSqlDatabase db, const Size &size, QTextStream &out)
{
    QElapsedTimer t;
    t.start();
    const QStringList tables{"CLIENTES", "LOCACAO", "LOCARHIST"};
    const QStringList indexes = indexesOf(db, tables);
    for (const QString &ix : indexes)
        if (!exec(db, QStringLiteral("ALTER INDEX %1 INACTIVE").arg(ix), out))
            return false;
    for (const QString &sql : customerBlocks(size) + copyBlocks(size) + historyBlocks(size))
        if (!exec(db, sql, out))
            return false;
    out << QString::asprintf("  linhas gravadas em %.1f s\n", t.elapsed() / 1000.0);
    out.flush();
    for (const QString &ix : indexes)
        if (!exec(db, QStringLiteral("ALTER INDEX %1 ACTIVE").arg(ix), out))
            return false;
    exec(db, QStringLiteral("ALTER SEQUENCE CLIENTE RESTART WITH %1").arg(size.customers), out);
    exec(db, QStringLiteral("ALTER SEQUENCE LOCACAO RESTART WITH %1").arg(size.copies), out);
    exec(db, QStringLiteral("ALTER SEQUENCE LOCARHIST RESTART WITH %1").arg(size.history), out);
    out << QString::asprintf("  banco montado em %.1f s (indices incluidos)\n", t.elapsed() / 1000.0);
    out.flush();
    return true;
}

} // namespace detail

// Opens the store at path on logon, building it first when the file is missing.
inline bool open(TLOGON &logon, const QString &path, const Size &size, QTextStream &out)
{
    QString error;
    const bool fresh = !QFile::exists(path);
    if (fresh) {
        out << "montando " << path << " (" << size.customers << " clientes, " << size.copies << " copias, "
            << size.history << " linhas de historico) ...\n";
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
    // A store built by an earlier version gets what the program's start-up gives it.
    QElapsedTimer t;
    t.start();
    QSqlDatabase db = logon.Logon();
    const SchemaUpgrade::Result upgraded = SchemaUpgrade::run(db);
    if (!upgraded.ok) {
        out << "falhou: " << upgraded.error << '\n';
        return false;
    }
    for (const QString &w : upgraded.warnings)
        out << w << '\n';
    if (t.elapsed() > 1000)
        out << QString::asprintf("  banco atualizado na abertura em %.1f s\n", t.elapsed() / 1000.0);
    return true;
}

}
