// dravune-sampledb FILE: makes a new store database with a small store in it
// (price tables, types, genres, copies, customers, copies out, an account,
// cash rows, a reservation, a supplier; and for the shop: products in their
// groups with their initial stock, two cash desks, the second one open, and
// a few sales on each, and the supplier's payable titles), dated around today, so that every screen has
// something to show when it is looked at or pictured.
#include "database/NewDatabase.h"
#include "base/Format.h"
#include "data/FirebirdDriver.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

namespace {

// One statement to run on the new database: the SQL text, and the values bound in order to its
// question marks. When there are no values, main runs the text directly without preparing it.
struct Row
{
    const char *sql;
    QVariantList values;
};

// Builds the rental side of the sample with every date relative to today, so one copy is overdue
// and one is still out whenever the tool runs. Each ID comes from its table's generator through
// GEN_ID, so no row needs a fixed key.
QList<Row> sampleRows(const QDate &today)
{
    const QDate lastWeek = today.addDays(-7);
    const QDate yesterday = today.addDays(-1);
    // The first customer's birth date takes today's month and a day capped at 28, so the date
    // exists in every month, February included. Control numbers 501 and 502 tie each copy's
    // LOCARFIC, LOCARHIST and LOCARCAIXA rows together.
    return {
        {"INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), ?, ?, ?, ?)", {1, "LANCAMENTO", 5.5, 1}},
        {"INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), ?, ?, ?, ?)", {2, "CATALOGO", 3.5, 2}},
        {"INSERT INTO LOCARTAB (ID, CODIGO, NOME, VALOR, DIA) VALUES (GEN_ID(LOCARTAB, 1), ?, ?, ?, ?)", {3, "INFANTIL", 2.0, 3}},
        {"INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (GEN_ID(LOCARTIP, 1), ?, ?)", {1, "DVD"}},
        {"INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (GEN_ID(LOCARTIP, 1), ?, ?)", {2, "BLU-RAY"}},
        {"INSERT INTO LOCARTIP (ID, CODIGO, NOME) VALUES (GEN_ID(LOCARTIP, 1), ?, ?)", {3, "GAME"}},
        {"INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), ?, ?)", {1, "DRAMA"}},
        {"INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), ?, ?)", {2, "COMÉDIA"}},
        {"INSERT INTO GENERO (ID, CODIGO, GENERO) VALUES (GEN_ID(GENERO, 1), ?, ?)", {3, "AÇÃO"}},
        {"INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, LOCACAO, STATUS, DIRETOR) "
         "VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, ?, ?, ?, ?, ?)", {"000101", 1, "O PODEROSO CHEFÃO", 2, 1, 5, "Disponivel", "F. COPPOLA"}},
        {"INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, LOCACAO, STATUS, DIRETOR) "
         "VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, ?, ?, ?, ?, ?)", {"000102", 1, "CENTRAL DO BRASIL", 2, 1, 9, "Disponivel", "W. SALLES"}},
        {"INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, LOCACAO, STATUS, DIRETOR) "
         "VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, ?, ?, ?, ?, ?)", {"000103", 2, "CIDADE DE DEUS", 1, 3, 3, "Locado", "F. MEIRELLES"}},
        {"INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, LOCACAO, STATUS, DIRETOR) "
         "VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, ?, ?, ?, ?, ?)", {"000104", 2, "O AUTO DA COMPADECIDA", 1, 2, 12, "Locado", "G. ARRAES"}},
        {"INSERT INTO LOCACAO (ID, CODIGO, TIPO, NOME, VALOR, GENERO, LOCACAO, STATUS, DIRETOR) "
         "VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, ?, ?, ?, ?, ?)", {"000105", 3, "CORRIDA MALUCA", 3, 2, 0, "Disponivel", ""}},
        {"INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, FONE, BLOQUEIO, LIMITE, CAPITAL, NASC, DEPEN1, "
         "PROMOCAO1, PROMOCAO2, PROMOCAO3) VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)",
         {1, "MARIA DA SILVA", "RUA DAS FLORES, 12", "CENTRO", "SÃO PAULO", "SP", "01001-000", "(11) 3333-4444", "N", 100.0, 100.0,
          QDate(1980, today.month(), qMin(today.day(), 28)), "JOÃO DA SILVA"}},
        {"INSERT INTO CLIENTES (ID, CODIGO, NOME, ENDERECO, CIDADE, ESTADO, BLOQUEIO, LIMITE, CAPITAL, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
         "VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)", {2, "PEDRO ALVES", "AV. BRASIL, 400", "CAMPINAS", "SP", "N", 50.0, 50.0}},
        {"INSERT INTO CLIENTES (ID, CODIGO, NOME, CIDADE, ESTADO, BLOQUEIO, PROMOCAO1, PROMOCAO2, PROMOCAO3) "
         "VALUES (GEN_ID(CLIENTE, 1), ?, ?, ?, ?, ?, 0, 0, 0)", {3, "JOSÉ BLOQUEADO", "SANTOS", "SP", "S"}},
        // Customer 1 holds 000103, due yesterday; customer 2 holds 000104, due in a week.
        {"INSERT INTO LOCARFIC (ID, CODIGO, CONTROLE, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
         "VALUES (GEN_ID(LOCARFIC, 1), ?, ?, ?, ?, ?, ?, 0, 0)", {"000103", 501, "1", yesterday, lastWeek, 5.5}},
        {"INSERT INTO LOCARFIC (ID, CODIGO, CONTROLE, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
         "VALUES (GEN_ID(LOCARFIC, 1), ?, ?, ?, ?, ?, ?, 0, 0)", {"000104", 502, "2", today.addDays(7), today, 5.5}},
        {"INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (GEN_ID(LOCARHIST, 1), ?, ?, ?, ?)", {1, lastWeek, "000103", 501}},
        {"INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (GEN_ID(LOCARHIST, 1), ?, ?, ?, ?)", {2, today, "000104", 502}},
        {"INSERT INTO LOCARCAIXA (ID, DATA, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DEVOLUCAO, DESCONTO, ACRESCIMO, CLIENTE, CONTROLE) "
         "VALUES (GEN_ID(LOCARCAIXA, 1), ?, ?, 0, 0, 0, ?, 0, 0, 0, ?, ?)", {lastWeek, 0.0, 5.5, 1, 501}},
        {"INSERT INTO LOCARCAIXA (ID, DATA, AVISTA, TICKET, CARTAO, CDEBITO, FIADO, DEVOLUCAO, DESCONTO, ACRESCIMO, CLIENTE, CONTROLE) "
         "VALUES (GEN_ID(LOCARCAIXA, 1), ?, ?, 0, 0, 0, ?, 0, 0, 0, ?, ?)", {today, 5.5, 0.0, 2, 502}},
        {"INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, ?)",
         {1, lastWeek, "Locacao", 5.5, 0.0}},
        {"INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO, CREDITO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, ?)",
         {1, yesterday, "Pagamento", 0.0, 2.0}},
        {"INSERT INTO RESERVA (ID, CODIGO, DATA, CODCLI, OBS) VALUES (GEN_ID(RESERVA, 1), ?, ?, ?, ?)", {"000104", today, 1, "LIGAR ANTES"}},
        {"INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (GEN_ID(LOCARDATA, 1), ?, ?)", {QDate(today.year(), 12, 25), "NATAL"}},
        {"INSERT INTO FORNECEDOR (ID, CODIGO, NOME, CIDADE, ESTADO, FONE) VALUES (GEN_ID(FORNECEDOR, 1), ?, ?, ?, ?, ?)",
         {1, "DISTRIBUIDORA CINE SUL", "PORTO ALEGRE", "RS", "(51) 3222-1000"}},
        // Rentals and returns number from after the rows above.
        {"ALTER SEQUENCE FOTOS RESTART WITH 502", {}},
    };
}

// A shop product as the sample lays it out. Its position in products() is the index a SaleLine
// uses.
struct Product
{
    const char *code, *name;
    int group; // a TIPOS code
    // Price and cost are in reais. Stock may be fractional, as product 000011, sold by KG with 2.5
    // in stock, shows.
    double price, cost, stock;
    const char *unit;
};

// Built once on first call and returned by reference, so shopRows and addSaleRows index the same
// list: index 0 is 000001 and index 10 is 000011.
const QList<Product> &products()
{
    static const QList<Product> all = {
        {"000001", "CHOCOLATE AO LEITE 90G", 2, 6.5, 3.2, 40, "UN"},
        {"000002", "BALA DE GOMA 100G", 2, 3.9, 1.5, 60, "UN"},
        {"000003", "PIPOCA DE MICROONDAS", 2, 4.75, 2.1, 35, "UN"},
        {"000004", "REFRIGERANTE LATA 350ML", 3, 5.0, 2.4, 96, "UN"},
        {"000005", "AGUA MINERAL 500ML", 3, 2.5, 0.9, 48, "UN"},
        {"000006", "SUCO DE UVA 1L", 3, 8.9, 4.3, 12, "UN"},
        {"000007", "DVD O PODEROSO CHEFAO", 4, 29.9, 15.0, 3, "UN"},
        {"000008", "CD SAMBAS DE ENREDO", 4, 19.9, 9.0, 5, "UN"},
        {"000009", "CAPA PARA DVD", 5, 1.5, 0.4, 200, "UN"},
        {"000010", "CONTROLE PARA VIDEOGAME", 5, 89.9, 55.0, 4, "UN"},
        {"000011", "CASTANHA DE CAJU A GRANEL", 1, 59.9, 30.0, 2.5, "KG"},
    };
    return all;
}

struct SaleLine
{
    int product; // into products()
    double quantity;
};

// One coupon at one cash desk. Cash and coupon together make the sale number that addSaleRows
// derives.
struct Sale
{
    int cash, coupon;
    QDate date;
    int kind; // 0 cash, 5 debit card, 3 customer account
    int customer; // 0 for a passer-by
    const char *customerName;
    // The discount is in reais. It comes off the gross in FATURA and in the account debit, but
    // RECARQ keeps the gross.
    double discount;
    QList<SaleLine> lines;
};

// A sale as the sale closing books it: the discount as a cash-desk expense,
// the settled receivable, the sale, one stock exit per line (the product's
// stock lowered), the debit of a sale on account; saleCounter is the
// company's sale counter before the sale.
void addSaleRows(QList<Row> *rows, const Sale &s, int saleCounter)
{
    // Gross is summed line by line, each line rounded half away from zero to the cent first. For
    // the second sale, 1 × 8.90 + 2 × 1.50 gives 11.90, and its 3.00 discount leaves 8.90 for
    // FATURA.
    double gross = 0;
    for (const SaleLine &l : s.lines)
        gross += Format::roundHalfAway(l.quantity * products().at(l.product).price, 2);
    // The sale number is the cash desk in two digits followed by the coupon in five, both
    // zero-padded. Cash 2, coupon 3 gives "0200003", and its integer 200003 becomes the NFISCAL of
    // every row of that sale.
    const QString cashText = QStringLiteral("%1").arg(s.cash, 2, 10, QLatin1Char('0'));
    const QString saleNumber = cashText + QStringLiteral("%1").arg(s.coupon, 5, 10, QLatin1Char('0'));
    const int nfiscal = saleNumber.toInt();
    // The label is cut to 30 characters for RECARQ and to 25 for FATURA.
    const QString label = s.customer ? QStringLiteral("Cliente: ") + QString::fromUtf8(s.customerName) : QStringLiteral("Consumidor");
    // Only a nonzero discount writes a DESPLOJA row. Its history carries saleCounter, the
    // company's counter before this sale.
    if (s.discount != 0)
        rows->append({"INSERT INTO DESPLOJA (ID, DATA, HISTORICO, VALOR, CAIXA) VALUES (GEN_ID(DESPLOJA, 1), ?, ?, ?, ?)",
                      {s.date, QStringLiteral("Desconto Compra / Cupom %1").arg(saleCounter), s.discount, s.cash}});
    // The account debit is the net amount, gross less discount. No account row is written for any
    // other kind.
    if (s.kind == 3)
        rows->append({"INSERT INTO LOCARCC (ID, CODIGO, DATA, HISTORICO, DEBITO) VALUES (GEN_ID(LOCARCC, 1), ?, ?, 'Debito', ?)",
                      {s.customer, s.date, gross - s.discount}});
    // DUPLICATA is the kind, a dash and the sale number, as in "3-0200002". Issue, due and
    // settlement dates are all the sale date, so the receivable goes in already settled.
    rows->append({"INSERT INTO RECARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VENDEDOR, NFISCAL, VALOR, CAIXA) "
                  "VALUES (GEN_ID(RECARQ, 1), ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)",
                  {QStringLiteral("%1-").arg(s.kind) + saleNumber, s.customer, label.left(30), s.date, s.date, s.date, nfiscal, gross, s.cash}});
    rows->append({"INSERT INTO FATURA (ID, NOTA, DATA, CLIENTE, VALOR, VENDEDOR, CAIXA) VALUES (GEN_ID(FATURA, 1), ?, ?, ?, ?, 1, ?)",
                  {nfiscal, s.date, label.left(25), gross - s.discount, s.cash}});
    // Each line adds a stock exit at the product's price and lowers ESTGERAL by the quantity. The
    // SQL rounds the result to three decimals, so fractional kilos stay at the thousandth.
    for (const SaleLine &l : s.lines) {
        const Product &p = products().at(l.product);
        rows->append({"INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, SAIDA, NFISCAL, CAIXA, VENDEDOR, VALOR, CLIENTE) "
                      "VALUES (GEN_ID(ESTFIC, 1), ?, ?, ?, ?, ?, ?, 1, ?, ?)",
                      {p.code, s.date, (QStringLiteral("Cli: %1   Valor: ").arg(s.customer) + Format::shortest(p.price)).left(30),
                       l.quantity, nfiscal, s.cash, p.price, s.customer}});
        rows->append({"UPDATE PRODUTOS SET ESTGERAL = ROUND(ESTGERAL - ?, 3) WHERE CODIGO = ?", {l.quantity, p.code}});
    }
    // Both counters step by one: the desk's CONTDATA row and the company's EMPRESA row. COALESCE
    // starts an unset counter from 0. The desks' CONTDATA rows are inserted in shopRows before any
    // sale, which this update needs.
    rows->append({"UPDATE CONTDATA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1 WHERE CAIXA = ?", {s.cash}});
    rows->append(Row{"UPDATE EMPRESA SET NUMERADOR = COALESCE(NUMERADOR, 0) + 1", {}});
}

// Builds the shop side, which runs after sampleRows: products with their initial stock, the two
// cash desks, five sales, and the supplier's payable titles. Every product names supplier 1 and
// the sale on account names customer 2, both inserted by sampleRows.
QList<Row> shopRows(const QDate &today)
{
    const QDate yesterday = today.addDays(-1);
    QList<Row> rows;
    // Each product starts with MEDIO equal to its cost and an initial-stock ESTFIC entry dated
    // thirty days back. The later sale exits then leave ESTGERAL equal to entries less exits.
    for (const Product &p : products()) {
        rows.append({"INSERT INTO PRODUTOS (ID, CODIGO, NOME, CLASSE, VALOR, CUSTO, MEDIO, UNIDADE, ESTGERAL, FORNECEDOR, MINIMO) "
                     "VALUES (GEN_ID(PRODUTOS, 1), ?, ?, ?, ?, ?, ?, ?, ?, 1, 1)",
                     {p.code, p.name, p.group, p.price, p.cost, p.cost, p.unit, p.stock}});
        rows.append({"INSERT INTO ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA) VALUES (GEN_ID(ESTFIC, 1), ?, ?, 'Estoque Inicial', ?)",
                     {p.code, today.addDays(-30), p.stock}});
    }
    // Cash 1 was opened and closed yesterday; cash 2 is open today.
    rows.append(Row{"UPDATE CONTCAIXA SET CAIXA = 2, NUMEDADOR = 2", {}});
    // Cash 1 opens with 50 and cash 2 with 100.
    rows.append({"INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), 1, ?, 50)", {yesterday}});
    rows.append({"INSERT INTO CONTDATA (ID, CAIXA, DATA, ABERTURA) VALUES (GEN_ID(CONTDATA, 1), 2, ?, 100)", {today}});
    // Fields in order: cash, coupon, date, kind, customer, customer name, discount, and lines of
    // (product index, quantity). The second sale takes a 3.00 discount, the fourth is on account
    // for customer 2, and the fifth takes 1.50 off.
    const QList<Sale> sales = {
        {1, 1, yesterday, 0, 0, "", 0, {{0, 2}, {3, 2}}},
        {1, 2, yesterday, 5, 0, "", 3, {{6, 1}, {8, 2}}},
        {2, 1, today, 0, 0, "", 0, {{2, 1}, {4, 3}, {10, 0.35}}},
        {2, 2, today, 3, 2, "PEDRO ALVES", 0, {{4, 2}, {8, 1}}},
        {2, 3, today, 0, 0, "", 1.5, {{1, 4}, {3, 1}}},
    };
    // The list index is passed as saleCounter, so the sales count 0 to 4 in list order.
    for (int i = 0; i < sales.size(); ++i)
        addSaleRows(&rows, sales.at(i), i);
    // The supplier's titles: one settled last week, one due next week, one overdue.
    struct Title
    {
        const char *number;
        QDate issue, due, settled;
        double value;
    };
    const QList<Title> titles = {
        {"NF-1020", today.addDays(-40), today.addDays(-10), today.addDays(-7), 480.0},
        {"NF-1187", today.addDays(-5), today.addDays(7), QDate(), 1250.75},
        {"NF-1190", today.addDays(-35), today.addDays(-2), QDate(), 86.4},
    };
    // A null QVariant of date type, so an unsettled title binds NULL to BAIXA as a date rather
    // than as an untyped null.
    const QVariant noDate(QMetaType::fromType<QDate>());
    for (const Title &t : titles) {
        const QVariant settled = t.settled.isValid() ? QVariant(t.settled) : noDate;
        rows.append({"INSERT INTO PAGARQ (ID, DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR) "
                     "VALUES (GEN_ID(PAGARQ, 1), ?, 1, 'DISTRIBUIDORA CINE SUL', ?, ?, ?, ?)",
                     {t.number, t.issue, t.due, settled, t.value}});
        // Every title books a debit 'D' in PAGFIC on its issue date. Only a settled title adds a
        // credit 'C' for the same value on its settlement date.
        rows.append({"INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC) VALUES (GEN_ID(PAGFIC, 1), ?, 1, ?, ?, ?, 'D')",
                     {t.number, t.issue, t.due, t.value}});
        if (t.settled.isValid())
            rows.append({"INSERT INTO PAGFIC (ID, DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, DC) VALUES (GEN_ID(PAGFIC, 1), ?, 1, ?, ?, ?, 'C')",
                         {t.number, t.settled, t.due, t.value}});
    }
    return rows;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "uso: dravune-sampledb ARQUIVO.FDB\n";
        return 2;
    }
    QString error;
    if (!createStoreDatabase(args.at(1), &error)) {
        err << error << '\n';
        return 1;
    }
    // The database is created first. The sample rows then go in within one transaction, and any
    // failure deletes the file, so no half-filled database is left behind.
    bool ok = true;
    {
        // The connection lives in its own scope, so every QSqlDatabase handle is gone before
        // removeDatabase is called below, as Qt expects.
        QSqlDatabase db = Firebird::addDatabase(QStringLiteral("sample"));
        db.setDatabaseName(args.at(1));
        db.setUserName(QStringLiteral("SYSDBA"));
        ok = db.open() && db.transaction();
        if (!ok)
            err << db.lastError().text() << '\n';
        // The rental rows run before the shop rows, the order this concatenation gives.
        for (const Row &row : sampleRows(QDate::currentDate()) + shopRows(QDate::currentDate())) {
            // After the first failure the remaining rows are skipped. The failing statement's
            // error and its SQL text go to stderr.
            if (!ok)
                break;
            QSqlQuery q(db);
            // A row without values runs as plain text, as the ALTER SEQUENCE and the unconditioned
            // UPDATEs do. A failed prepare keeps ok false even though binding still goes on.
            if (row.values.isEmpty()) {
                ok = q.exec(QString::fromUtf8(row.sql));
            } else {
                ok = q.prepare(QString::fromUtf8(row.sql));
                for (const QVariant &v : row.values)
                    q.addBindValue(v);
                ok = ok && q.exec();
            }
            if (!ok)
                err << q.lastError().text() << '\n' << row.sql << '\n';
        }
        // Commit happens only when every row went in. Otherwise nothing is committed and the file
        // is removed below.
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample"));
    if (!ok)
        QFile::remove(args.at(1));
    return ok ? 0 : 1;
}
