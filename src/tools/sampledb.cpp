// dravune-sampledb FILE: makes a new store database with a small store in it
// (price tables, types, genres, copies, customers, copies out, an account,
// cash rows, a reservation, a supplier), dated around today, so that every
// screen has something to show when it is looked at or pictured.
#include "database/NewDatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

namespace {

struct Row
{
    const char *sql;
    QVariantList values;
};

QList<Row> sampleRows(const QDate &today)
{
    const QDate lastWeek = today.addDays(-7);
    const QDate yesterday = today.addDays(-1);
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
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("sample"));
        db.setDatabaseName(args.at(1));
        db.setUserName(QStringLiteral("SYSDBA"));
        ok = db.open() && db.transaction();
        if (!ok)
            err << db.lastError().text() << '\n';
        for (const Row &row : sampleRows(QDate::currentDate())) {
            if (!ok)
                break;
            QSqlQuery q(db);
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
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sample"));
    if (!ok)
        QFile::remove(args.at(1));
    return ok ? 0 : 1;
}
