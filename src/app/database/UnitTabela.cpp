/*
 * Owns the program's table datasets on the single "Logon" connection, and the functions that draw
 * numbers from database generators. Generator reads and moves all share the connection module's
 * QGeraId query, and a name goes into SQL text only after it matches the fixed list. The TTabela
 * constructor builds each table dataset and makes new rows of numbered tables take their ID from a
 * generator. It also adds lookup fields and money formats, and creates the in-memory datasets. It
 * follows the connection module's closing and opening signals: it closes every table, and reopens
 * those that were active only when the open is a reconnect.
 */
#include "database/UnitTabela.h"

#include "data/Firebird.h"
#include "data/Transaction.h"
#include "database/UnitLogon.h"

#include <QSqlError>
#include <QSqlQuery>
#include <limits>
#include <utility>

namespace {

// The last constructed TTabela, returned by Tabela(). The destructor clears it only if it still
// points at that instance, so it is null before construction and after destruction.
TTabela *current = nullptr;

// The generators of the database; the only names that go into a statement.
const char *const generators[] = {
    "DRAVUNE", "LOCACAO", "GENERO", "LOCARTIP", "LOCARTAB", "LOCARFIC", "CLIENTE", "LOCARHIST", "RESERVA",
    "LOCARCAIXA", "LOCARDATA", "FORNECEDOR", "LOCARCC", "PAGARQ", "PAGFIC", "TIPOS", "PRODUTOS", "ESTFIC",
    "VENDEDOR", "CONTCAIXA", "CONTDATA", "RECARQ", "FATURA", "DESPLOJA", "PROMOCAO", "FOTOS",
};

// Trims and upper-cases the name and returns it only when it equals an entry of generators. For
// example, " cliente " gives "CLIENTE". Any other name, the empty one included, gives an empty
// string, which every caller treats as an unknown generator.
QString canonical(const QString &generator)
{
    const QString upper = generator.trimmed().toUpper();
    for (const char *g : generators)
        if (upper == QLatin1String(g))
            return upper;
    return QString();
}

// Writes text into error only when the caller passed one, and returns false, so each failure path
// is a single return statement.
bool failWith(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Reads GEN_ID(generator, step) through the connection module's query.
bool readGenerator(const QString &generator, int step, qint64 *value, QString *error)
{
    // The name is checked before anything else, so only a listed generator name is ever formatted
    // into the SQL text below.
    const QString name = canonical(generator);
    if (name.isEmpty())
        return failWith(error, QStringLiteral("Gerador desconhecido: %1").arg(generator));
    TLOGON *logon = TLOGON::instance();
    if (!logon || !logon->isOpen())
        return failWith(error, QStringLiteral("Banco de dados não está aberto."));
    // This one query is shared by every generator read and by SetGeneratorValue, so finish() drops
    // any result left from an earlier use before its text is replaced.
    QSqlQuery &q = logon->QGeraId();
    q.finish();
    // A step of 1 advances the generator and returns the new value; a step of 0 returns the
    // current value without moving it.
    if (!TransactionScope::exec(q, QStringLiteral("SELECT GEN_ID(%1,%2) AS teste FROM GeraID").arg(name).arg(step)))
        return failWith(error, Firebird::errorText(q.lastError()));
    // An empty GeraID table yields no row, so there is no value to read. The query is finished
    // before failing so it holds no open result.
    if (!q.next()) {
        q.finish();
        return failWith(error, QStringLiteral("A tabela GeraID está vazia."));
    }
    *value = q.value(QStringLiteral("teste")).toLongLong();
    // The result is released before returning, leaving the shared query idle for the next reader.
    q.finish();
    return true;
}

}

// Returns the constructed instance, or null when none exists.
TTabela *Tabela() { return current; }

// A name is known exactly when canonical() accepts it, so surrounding spaces and letter case do
// not matter.
bool isKnownGenerator(const QString &generator) { return !canonical(generator).isEmpty(); }

// Advances the generator by one and returns the new value as an int. On any failure it returns 0
// and sets error. A value outside the int range, such as 2147483648, fails instead of wrapping to
// a negative identifier, although the generator has already moved.
int NextGeneratorValue(const QString &generator, QString *error)
{
    qint64 v = 0;
    if (!readGenerator(generator, 1, &v, error))
        return 0;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
        failWith(error, QStringLiteral("O gerador %1 passou do maior identificador.").arg(generator));
        return 0;
    }
    // Success clears error, so callers such as the afterInsert hook in table() decide by
    // error.isEmpty(), not by the returned value.
    if (error)
        error->clear();
    return int(v);
}

// Reads with step 0, so the generator is not moved. It returns -1 on failure, with error set by
// readGenerator.
qint64 CurrentGeneratorValue(const QString &generator, QString *error)
{
    qint64 v = 0;
    return readGenerator(generator, 0, &v, error) ? v : -1;
}

// Moves the generator by value minus seen in one statement, where seen is the value the caller
// read earlier. It fails when the name is unknown, the database is closed, the statement fails, or
// a move down is refused.
bool SetGeneratorValue(const QString &generator, qint64 value, qint64 seen, QString *error)
{
    const QString name = canonical(generator);
    if (name.isEmpty())
        return failWith(error, QStringLiteral("Gerador desconhecido: %1").arg(generator));
    TLOGON *logon = TLOGON::instance();
    if (!logon || !logon->isOpen())
        return failWith(error, QStringLiteral("Banco de dados não está aberto."));
    // One statement that adds the difference: a generator is never read back
    // and corrected, because a correction would undo the draw of a counter
    // that took a number in between. Going down is done only while nobody
    // drew since seen; otherwise those numbers are in use and it stays.
    // The name is from the list; the numbers are bound.
    QSqlQuery &q = logon->QGeraId();
    q.finish();
    // Traced: with seen 100 and target 150 the generator moves by +50, ending at 153 if another
    // terminal drew three numbers meanwhile. With target 90 it moves by -10 only while the
    // generator still reads 100. At 103 it stays, and MOVED comes back 0.
    q.prepare(QStringLiteral("EXECUTE BLOCK (TARGET BIGINT = ?, SEEN BIGINT = ?) RETURNS (NOW BIGINT, MOVED SMALLINT) AS\n"
                             "BEGIN\n"
                             "  NOW = GEN_ID(%1, 0);\n"
                             "  MOVED = 0;\n"
                             "  IF (TARGET >= SEEN OR NOW = SEEN) THEN\n"
                             "  BEGIN\n"
                             "    NOW = GEN_ID(%1, TARGET - SEEN);\n"
                             "    MOVED = 1;\n"
                             "  END\n"
                             "  SUSPEND;\n"
                             "END")
                  .arg(name));
    // The values are bound in the order of the block's parameters: TARGET first, then SEEN.
    q.addBindValue(value);
    q.addBindValue(seen);
    if (!TransactionScope::exec(q))
        return failWith(error, Firebird::errorText(q.lastError()));
    // SUSPEND returns exactly one row of NOW and MOVED, so a missing row means the block did not
    // run as expected.
    if (!q.next()) {
        q.finish();
        return failWith(error, QStringLiteral("O gerador %1 não respondeu.").arg(name));
    }
    const qint64 now = q.value(0).toLongLong();
    const bool moved = q.value(1).toInt() == 1;
    q.finish();
    // A refused move down is reported with the generator's current value and the value that was
    // asked for, so the operator sees both numbers.
    if (!moved)
        return failWith(error, QStringLiteral("O numerador %1 foi usado por outro terminal enquanto era alterado"
                                              " (está em %2) e não foi diminuído para %3.")
                                   .arg(name)
                                   .arg(now)
                                   .arg(value));
    // As in NextGeneratorValue, success leaves error empty so callers can test it.
    if (error)
        error->clear();
    return true;
}

// Forwards to the free function of the same name, so a screen holding the TTabela pointer draws
// from the same generators.
int TTabela::NextGeneratorValue(const QString &generator, QString *error) { return ::NextGeneratorValue(generator, error); }

// Creates a dataset for tableName on the "Logon" connection, with this object as its parent, and
// records it in m_tables so that closeAll and connectionClosing reach it. An empty order sets no
// index fields; an empty generator leaves new rows without a drawn ID.
TableDataset *TTabela::table(const QString &name, const QString &tableName, const QString &order, const QString &generator)
{
    auto *ds = new TableDataset(name, tableName, QString::fromLatin1(TLOGON::ConnectionName), this);
    if (!order.isEmpty())
        ds->setIndexFieldNames(order);
    if (!generator.isEmpty()) {
        // The generator name is captured by value, so the hook keeps it after table() returns.
        // Each inserted row draws the next number into its ID field. A failed draw sets the
        // dataset's last error and returns false, and the row gets no ID.
        ds->afterInsert = [generator](Dataset &d) {
            QString error;
            const int id = ::NextGeneratorValue(generator, &error);
            if (!error.isEmpty()) {
                d.setLastError(error);
                return false;
            }
            d.setValue(QStringLiteral("ID"), id);
            return true;
        };
    }
    m_tables.append(ds);
    return ds;
}

TTabela::TTabela(TLOGON &logon, QObject *parent)
    : QObject(parent)
    , m_logon(logon)
{
    const QString none;
    // The arguments are the dataset name, the database table, the index fields and the generator.
    // Here the table DRAVUNE draws its IDs from the generator DRAVUNE.
    Tabsenha = table(QStringLiteral("Tabsenha"), QStringLiteral("DRAVUNE"), none, QStringLiteral("DRAVUNE"));
    TabEmpresa = table(QStringLiteral("TabEmpresa"), QStringLiteral("EMPRESA"), none, none);
    TabLocacao = table(QStringLiteral("TabLocacao"), QStringLiteral("LOCACAO"), none, QStringLiteral("LOCACAO"));
    TabGenero = table(QStringLiteral("TabGenero"), QStringLiteral("GENERO"), none, QStringLiteral("GENERO"));
    TabLocarTip = table(QStringLiteral("TabLocarTip"), QStringLiteral("LOCARTIP"), none, QStringLiteral("LOCARTIP"));
    TabLocarTab = table(QStringLiteral("TabLocarTab"), QStringLiteral("LOCARTAB"), none, QStringLiteral("LOCARTAB"));
    TabLocarFic = table(QStringLiteral("TabLocarFic"), QStringLiteral("LOCARFIC"), none, QStringLiteral("LOCARFIC"));
    // The table CLIENTES draws from the generator CLIENTE: the generator name is passed apart from
    // the table name and need not match it.
    TabCliente = table(QStringLiteral("TabCliente"), QStringLiteral("CLIENTES"), none, QStringLiteral("CLIENTE"));
    TabLocarHist = table(QStringLiteral("TabLocarHist"), QStringLiteral("LOCARHIST"), none, QStringLiteral("LOCARHIST"));
    TabLocarCC = table(QStringLiteral("TabLocarCC"), QStringLiteral("LOCARCC"), none, QStringLiteral("LOCARCC"));
    TabReserva = table(QStringLiteral("TabReserva"), QStringLiteral("RESERVA"), none, QStringLiteral("RESERVA"));
    TabCaixa = table(QStringLiteral("TabCaixa"), QStringLiteral("LOCARCAIXA"), none, QStringLiteral("LOCARCAIXA"));
    TabData = table(QStringLiteral("TabData"), QStringLiteral("LOCARDATA"), QStringLiteral("DATA"), QStringLiteral("LOCARDATA"));
    TabProd = table(QStringLiteral("TabProd"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), QStringLiteral("PRODUTOS"));
    TabEstFic = table(QStringLiteral("TabEstFic"), QStringLiteral("ESTFIC"), QStringLiteral("CODIGO"), QStringLiteral("ESTFIC"));
    TabDespesas = table(QStringLiteral("TabDespesas"), QStringLiteral("DESPLOJA"), QStringLiteral("CAIXA"), QStringLiteral("DESPLOJA"));
    TabContCaixa = table(QStringLiteral("TabContCaixa"), QStringLiteral("CONTCAIXA"), none, QStringLiteral("CONTCAIXA"));
    TabContData = table(QStringLiteral("TabContData"), QStringLiteral("CONTDATA"), QStringLiteral("CAIXA"), QStringLiteral("CONTDATA"));
    TabVendedor = table(QStringLiteral("TabVendedor"), QStringLiteral("VENDEDOR"), QStringLiteral("CODIGO"), QStringLiteral("VENDEDOR"));
    TabTipos = table(QStringLiteral("TabTipos"), QStringLiteral("TIPOS"), QStringLiteral("CODIGO"), QStringLiteral("TIPOS"));
    TabForne = table(QStringLiteral("TabForne"), QStringLiteral("FORNECEDOR"), none, QStringLiteral("FORNECEDOR"));
    TabPagArq = table(QStringLiteral("TabPagArq"), QStringLiteral("PAGARQ"), QStringLiteral("DUPLICATA"), QStringLiteral("PAGARQ"));
    TabPagFic = table(QStringLiteral("TabPagFic"), QStringLiteral("PAGFIC"), QStringLiteral("CODIGO"), QStringLiteral("PAGFIC"));
    TabRecArq = table(QStringLiteral("TabRecArq"), QStringLiteral("RECARQ"), QStringLiteral("DUPLICATA"), QStringLiteral("RECARQ"));
    // EMPRESA, TIPBAIXA, AJUDA and SETPROM are given no generator, so rows inserted into them get
    // no ID from the hook.
    TabTipBaixa = table(QStringLiteral("TabTipBaixa"), QStringLiteral("TIPBAIXA"), none, none);
    TabFatura = table(QStringLiteral("TabFatura"), QStringLiteral("FATURA"), QStringLiteral("CAIXA"), QStringLiteral("FATURA"));
    TabAjuda = table(QStringLiteral("TabAjuda"), QStringLiteral("AJUDA"), none, none);
    TabPromocao = table(QStringLiteral("TabPromocao"), QStringLiteral("PROMOCAO"), none, QStringLiteral("PROMOCAO"));
    TabSetProm = table(QStringLiteral("TabSetProm"), QStringLiteral("SETPROM"), none, none);

    // TIPOS keeps its changes in a change log, applied after each post and delete.
    TabTipos->setCachedUpdates(true);
    // With cached updates on, a post only records the change. This hook applies the log at once,
    // and afterDelete shares the same function so a delete is sent just as immediately. The cast
    // holds because TabTipos was made by table().
    TabTipos->afterPost = [](Dataset &d) { return static_cast<TableDataset &>(d).applyUpdates(); };
    TabTipos->afterDelete = TabTipos->afterPost;
    // TIPBAIXA and AJUDA are set read-only after creation.
    TabTipBaixa->setReadOnly(true);
    TabAjuda->setReadOnly(true);

    const auto text = QMetaType::QString;
    // Traced for NomeTipo below: it shows the NOME of the LOCARTIP row whose CODIGO equals this
    // row's TIPO. VLR takes VALOR the same way from LOCARTAB, through this row's VALOR code.
    TabLocacao->addLookupField(QStringLiteral("VLR"), QMetaType::Double, 0, QStringLiteral("VALOR"), TabLocarTab, QStringLiteral("CODIGO"), QStringLiteral("VALOR"));
    TabLocacao->addLookupField(QStringLiteral("NomeTipo"), text, 30, QStringLiteral("TIPO"), TabLocarTip, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabLocacao->addLookupField(QStringLiteral("NomeValor"), text, 20, QStringLiteral("VALOR"), TabLocarTab, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabLocacao->addLookupField(QStringLiteral("NomeGenero"), text, 25, QStringLiteral("GENERO"), TabGenero, QStringLiteral("CODIGO"), QStringLiteral("GENERO"));
    TabLocarFic->addLookupField(QStringLiteral("CliNome"), text, 20, QStringLiteral("CLIENTE"), TabCliente, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabLocarFic->addLookupField(QStringLiteral("NomeFilme"), text, 30, QStringLiteral("CODIGO"), TabLocacao, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabLocarHist->addLookupField(QStringLiteral("Nome"), text, 30, QStringLiteral("CODFILME"), TabLocacao, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabReserva->addLookupField(QStringLiteral("Cliente"), text, 30, QStringLiteral("CODCLI"), TabCliente, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabReserva->addLookupField(QStringLiteral("Nome"), text, 30, QStringLiteral("CODIGO"), TabLocacao, QStringLiteral("CODIGO"), QStringLiteral("NOME"));
    TabProd->addLookupField(QStringLiteral("NomeForne"), text, 30, QStringLiteral("FORNECEDOR"), TabForne, QStringLiteral("CODIGO"), QStringLiteral("NOME"));

    // Money shows its two decimals wherever a screen or a grid shows the
    // column as it is ("3,50", not "3,5").
    const QString cents = QStringLiteral("0.00");
    // Pairs each dataset with the columns that get the "0.00" format. VLR here is TabLocacao's
    // lookup field added above.
    const struct {
        TableDataset *rows;
        QStringList fields;
    } money[] = {
        {TabLocacao, {"CUSTO", "VLR"}},
        {TabLocarTab, {"VALOR"}},
        {TabLocarFic, {"VALOR"}},
        {TabCliente, {"LIMITE", "CAPITAL"}},
        {TabLocarCC, {"DEBITO", "CREDITO"}},
        {TabCaixa, {"AVISTA", "TICKET", "CARTAO", "OUTROS", "FIADO", "DEVOLUCAO", "MULTA", "ACRESCIMO", "DESCONTO", "CDEBITO"}},
        {TabProd, {"VALOR", "CUSTO", "MEDIO", "VALOR1", "VALOR2"}},
        {TabEstFic, {"VALOR"}},
        {TabDespesas, {"VALOR"}},
        {TabContData, {"ABERTURA"}},
        {TabPagArq, {"VALOR", "JUROS", "TOTAL"}},
        {TabPagFic, {"VALOR", "JUROS"}},
        {TabRecArq, {"VALOR", "JUROS", "TOTAL", "VALOR1", "VALOR2", "VALOR3"}},
        {TabFatura, {"VALOR"}},
        {TabSetProm, {"VALOR"}},
    };
    // Every listed field of every listed dataset receives the same cents format.
    for (const auto &m : money)
        for (const QString &field : m.fields)
            m.rows->setDisplayFormat(field, cents);
    // A product's commission is a percentage shown as money is; its minimum
    // stock a quantity in thousandths, as the stock (1,250 kg).
    TabProd->setDisplayFormat(QStringLiteral("COMISSAO"), cents);
    // Three decimals, so a minimum of 1.25 shows as 1,250.
    TabProd->setDisplayFormat(QStringLiteral("MINIMO"), QStringLiteral("0.000"));

    // The in-memory datasets are children of this object but are not in m_tables, so closing or
    // reopening the connection leaves their rows untouched.
    TabLocPedido = new MemDataset(QStringLiteral("TabLocPedido"), this);
    TabLocPedido->addField(QStringLiteral("CODIGO"), text, 14);
    TabLocPedido->addField(QStringLiteral("DEVOLUCAO"), QMetaType::QDate);
    TabLocPedido->addField(QStringLiteral("FILME"), text, 20);
    // The fourth argument is the display format, so TABELA shows cents as the table money columns
    // do.
    TabLocPedido->addField(QStringLiteral("TABELA"), QMetaType::Double, 0, cents);

    TabPedido = new MemDataset(QStringLiteral("TabPedido"), this);
    TabPedido->addField(QStringLiteral("ID"), QMetaType::Int);
    TabPedido->addField(QStringLiteral("Codigo"), text, 14);
    TabPedido->addField(QStringLiteral("Nome"), text, 40);
    TabPedido->addField(QStringLiteral("Quantidade"), QMetaType::Double);
    TabPedido->addField(QStringLiteral("Valor"), QMetaType::Double, 0, cents);
    TabPedido->addField(QStringLiteral("Vendedor"), QMetaType::Int);
    TabPedido->addField(QStringLiteral("Linha"), QMetaType::Int);
    // Tot is a calculated field of the order, shown with the same cents format as Valor.
    TabPedido->addCalculatedField(QStringLiteral("Tot"), QMetaType::Double, 0, cents);
    // Indexing on Linha keeps the order's items in their line sequence.
    TabPedido->setIndexFieldNames(QStringLiteral("Linha"));

    TabBalancete = new MemDataset(QStringLiteral("TabBalancete"), this);
    // 15 wide: it receives PAGARQ.DUPLICATA, which is 15.
    TabBalancete->addField(QStringLiteral("Duplicata"), text, 15);
    TabBalancete->addField(QStringLiteral("Codigo"), QMetaType::Int);
    TabBalancete->addField(QStringLiteral("Cliente"), text, 30);
    TabBalancete->addField(QStringLiteral("Emissao"), QMetaType::QDate);
    TabBalancete->addField(QStringLiteral("Vencimento"), QMetaType::QDate);
    TabBalancete->addField(QStringLiteral("baixa"), QMetaType::QDate);
    TabBalancete->addField(QStringLiteral("Valor"), QMetaType::Double, 0, cents);
    TabBalancete->addField(QStringLiteral("Juros"), QMetaType::Double, 0, cents);
    TabBalancete->addField(QStringLiteral("Custo"), QMetaType::Double, 0, cents);
    TabBalancete->addField(QStringLiteral("Ent"), QMetaType::Double);
    TabBalancete->addField(QStringLiteral("Sai"), QMetaType::Double);
    TabBalancete->addField(QStringLiteral("Saida"), QMetaType::Double);
    TabBalancete->addField(QStringLiteral("Entrada"), QMetaType::Double);
    TabBalancete->addField(QStringLiteral("DATA"), QMetaType::QDate);
    TabBalancete->addField(QStringLiteral("Historico"), text, 25);
    TabBalancete->addField(QStringLiteral("Anterior"), QMetaType::Double);
    TabBalancete->addField(QStringLiteral("Nome"), text, 25);
    TabBalancete->addField(QStringLiteral("Classe"), text, 20);
    TabBalancete->addField(QStringLiteral("Unidade"), text, 3);
    TabBalancete->addField(QStringLiteral("Tipo"), text, 5);
    // The balance rows are kept ordered by Codigo.
    TabBalancete->setIndexFieldNames(QStringLiteral("Codigo"));

    // Closing the connection closes every table dataset; reopening opens
    // none, unless it connects again after a lost connection.
    connect(&logon, &TLOGON::connectionClosing, this, &TTabela::connectionClosing);
    // Both handlers run inside TLOGON's close() and open(), before those return to their caller.
    connect(&logon, &TLOGON::connectionOpened, this, &TTabela::connectionOpened);
    // The instance becomes reachable through Tabela() only after every dataset and connection is
    // in place.
    current = this;
}

// Closes every table dataset before the children are destroyed, then clears current only if it
// still names this instance.
TTabela::~TTabela()
{
    closeAll();
    if (current == this)
        current = nullptr;
}

// Calls forgetStructure on each table dataset; the in-memory datasets are not in m_tables and keep
// their rows.
void TTabela::closeAll()
{
    for (TableDataset *ds : std::as_const(m_tables))
        ds->forgetStructure();
}

// Records each active table before closing them all. The contains check keeps a dataset from being
// listed twice if closing is signalled again before an open.
void TTabela::connectionClosing()
{
    for (TableDataset *ds : std::as_const(m_tables))
        if (ds->active() && !m_toRestore.contains(ds))
            m_toRestore.append(ds);
    closeAll();
}

void TTabela::connectionOpened()
{
    // Every open empties the list, even a plain reopen. Datasets recorded before that reopen are
    // never restored by a later reconnect.
    const QList<TableDataset *> restore = std::exchange(m_toRestore, {});
    // restoring() is true only while TLOGON::reconnect runs, so a start-up open or a plain reopen
    // restores nothing.
    if (!m_logon.restoring())
        return;
    // A dataset that does not open now fails as the screen next reads it.
    for (TableDataset *ds : restore)
        ds->open();
}
