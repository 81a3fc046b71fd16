#pragma once
#include "data/MemDataset.h"
#include "data/TableDataset.h"

#include <QList>
#include <QObject>
#include <QString>

class TLOGON;

// The table data module: one dataset per shared table, all on the connection
// of the run, and the in-memory work tables. Created right after the
// connection module and alive for the run; every new row of a table with a
// generator takes its ID from it as soon as it is inserted.
class TTabela : public QObject
{
    Q_OBJECT
public:
    explicit TTabela(TLOGON &logon, QObject *parent = nullptr);
    ~TTabela() override;

    TableDataset *Tabsenha;
    TableDataset *TabEmpresa;
    TableDataset *TabLocacao;
    TableDataset *TabGenero;
    TableDataset *TabLocarTip;
    TableDataset *TabLocarTab;
    TableDataset *TabLocarFic;
    TableDataset *TabCliente;
    TableDataset *TabLocarHist;
    TableDataset *TabLocarCC;
    TableDataset *TabReserva;
    TableDataset *TabCaixa;
    TableDataset *TabData;
    TableDataset *TabProd;
    TableDataset *TabEstFic;
    TableDataset *TabDespesas;
    TableDataset *TabContCaixa;
    TableDataset *TabContData;
    TableDataset *TabVendedor;
    TableDataset *TabTipos;
    TableDataset *TabForne;
    TableDataset *TabPagArq;
    TableDataset *TabPagFic;
    TableDataset *TabRecArq;
    TableDataset *TabTipBaixa;
    TableDataset *TabFatura;
    TableDataset *TabAjuda;
    TableDataset *TabPromocao;
    TableDataset *TabSetProm;

    MemDataset *TabLocPedido; // the rental cart
    MemDataset *TabPedido;    // the open shop sale
    MemDataset *TabBalancete; // work table of statements and reports

    QList<TableDataset *> tableDatasets() const { return m_tables; }

    // The next value of a generator; each call advances it. Only the
    // generators of the database are accepted. 0 on failure, with error set.
    int NextGeneratorValue(const QString &generator, QString *error = nullptr);

private:
    TableDataset *table(const QString &name, const QString &tableName, const QString &order, const QString &generator);
    void closeAll();
    void connectionClosing();
    void connectionOpened();
    TLOGON &m_logon;
    QList<TableDataset *> m_tables;
    // The datasets open when the connection was lost, to be opened again
    // once it is back (several tries to connect may come between).
    QList<TableDataset *> m_toRestore;
};

// The data module of this run, or null before it is created.
TTabela *Tabela();

// Generators, read through the one-row table GeraID. Names outside the
// database's list of generators are refused and never reach a statement.
bool isKnownGenerator(const QString &generator);
int NextGeneratorValue(const QString &generator, QString *error = nullptr);
// The generator's value without advancing it; -1 on failure.
qint64 CurrentGeneratorValue(const QString &generator, QString *error = nullptr);
// Makes value the generator's current value, so the next draw gives value + 1,
// where seen is the current value the caller read (and showed) before. The
// change is one step of value - seen: numbers other counters drew since seen
// stay counted on top (the next draw is then above value + 1), so no number
// is handed out twice. Going below seen is refused, with error set, when
// the generator moved since seen: the numbers in between are in use.
bool SetGeneratorValue(const QString &generator, qint64 value, qint64 seen, QString *error = nullptr);
