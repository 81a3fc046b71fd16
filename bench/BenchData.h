#pragma once
// What the benchmarks share: the same made-up names on every run, and the
// columns a table dataset reads with its rows.
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QElapsedTimer>
#include <QTextStream>
#include <QVariant>
#include <functional>
#include <algorithm>
#include <vector>

namespace BenchData {

inline quint32 &seed()
{
    static quint32 s = 12345;
    return s;
}

inline quint32 random(quint32 n)
{
    seed() = seed() * 1664525u + 1013904223u;
    return (seed() >> 8) % n;
}

inline const QStringList &firstNames()
{
    static const QStringList names{"MARIA", "JOSE", "ANA", "JOAO", "ANTONIO", "FRANCISCO", "CARLOS", "PAULO", "PEDRO",
                                   "LUCAS", "LUIZ", "MARCOS", "LUIS", "GABRIEL", "RAFAEL", "DANIEL", "MARCELO", "BRUNO",
                                   "EDUARDO", "FELIPE", "RAIMUNDO", "RODRIGO", "MANOEL", "MATEUS", "ANDRE", "FERNANDA",
                                   "PATRICIA", "ALINE", "SANDRA", "CAMILA", "AMANDA", "BRUNA", "JESSICA", "LETICIA",
                                   "JULIANA", "LUCIANA", "VANESSA", "MARIANA", "GABRIELA", "VERA", "VITORIA", "LARISSA"};
    return names;
}

inline const QStringList &surnames()
{
    static const QStringList names{"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                                   "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES", "SOARES",
                                   "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE", "MOREIRA",
                                   "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS", "CARDOSO", "RAMOS", "GONCALVES"};
    return names;
}

// The median and the 90th percentile of times taken.
struct Spread {
    double median = 0;
    double p90 = 0;
};

inline Spread spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return {};
    return {v[v.size() / 2], v[v.size() * 9 / 10]};
}

// Both sides in turn on each input, so that caches favour neither; prints
// their medians, 90th percentiles and ratio, the measured side named side.
inline void compare(QTextStream &out, const char *what, const char *side, const QStringList &inputs,
                    const std::function<void(const QString &)> &bare, const std::function<void(const QString &)> &measured,
                    const std::function<void()> &untimed = {})
{
    std::vector<double> tb, tm;
    for (const QString &input : inputs) {
        QElapsedTimer t;
        t.start();
        bare(input);
        tb.push_back(t.nsecsElapsed() / 1e6);
        if (untimed)
            untimed();
        t.restart();
        measured(input);
        tm.push_back(t.nsecsElapsed() / 1e6);
    }
    const Spread b = spread(tb), m = spread(tm);
    out << QString::asprintf("  %-42s bare %7.3f ms (p90 %7.3f)   %s %7.3f ms (p90 %7.3f)   ratio %5.2f\n", what, b.median,
                             b.p90, side, m.median, m.p90, b.median > 0 ? m.median / b.median : 0.0);
    out.flush();
}

inline QString pick(const QStringList &list) { return list.at(int(random(quint32(list.size())))); }

inline QString personName()
{
    return pick(firstNames()) + QLatin1Char(' ') + pick(surnames()) + QLatin1Char(' ') + pick(surnames());
}

// The columns a table dataset reads with its rows: all but the large ones.
inline QString rowColumns(QSqlDatabase db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS rf "
                             "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                             "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"));
    q.addBindValue(table);
    q.exec();
    QStringList columns;
    while (q.next())
        if (q.value(1).toInt() != 261) // blobs
            columns << q.value(0).toString();
    return columns.join(QStringLiteral(", "));
}

// A value of this process's status in kB ("VmRSS:" resident, "VmHWM:" its peak).
inline qint64 memoryKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Widgets drawn without a screen unless one is asked for.
inline void offscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}
