#include "database/SchemaUpgrade.h"

#include "data/Firebird.h"
#include "database/NewDatabase.h"
#include "login/Passwords.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <iterator>
#include <optional>

namespace SchemaUpgrade {

namespace {

struct ColumnAddition
{
    const char *table;
    const char *column;
    const char *type;
    // Run once, by the start that added the column, to fill it for the
    // rows already there; none when empty is right for them.
    const char *fill = nullptr;
};

// Columns that databases of earlier versions lack.
constexpr ColumnAddition columnAdditions[] = {
    {"SETPROM", "PRINT", "VARCHAR(50)"},
    {"LOCARCC", "LANCAMENTO", "BIGINT"},
    {"FATURA", "LANCAMENTO", "BIGINT"},
    {"PRODUTOS", "ESTMOV", "NUMERIC(18, 3)"},
    {"ESTFIC", "TOTAL", "DOUBLE PRECISION"},
    // The sale exits that earlier versions kept of a deleted product are
    // those of a code no product has: marked, so that a product registered
    // under that code again starts without them.
    {"ESTFIC", "EXCLUIDO", "VARCHAR(1)",
     "UPDATE ESTFIC e SET e.EXCLUIDO = 'S' WHERE e.CAIXA IS NOT NULL "
     "AND NOT EXISTS (SELECT 1 FROM PRODUTOS p WHERE p.CODIGO = e.CODIGO)"},
    {"CONTCAIXA", "MUDANCAS", "INTEGER"},
};

// Firebird's codes in RDB$FIELDS for the text kinds, and WIN1252.
constexpr int FieldTypeChar = 14;
constexpr int FieldTypeVarchar = 37;
constexpr int CodeDomainLength = 14;
constexpr int InitialFotosNumber = 500;

bool exec(QSqlDatabase &db, const QString &statement, QString *error = nullptr)
{
    QSqlQuery q(db);
    if (q.exec(statement))
        return true;
    if (error)
        *error = Firebird::errorText(q.lastError());
    return false;
}

// What the upgrade checks in the catalogue, read in one statement at the
// start (each check a statement of its own cost a start-up a round trip to
// the server or two apiece): which of the columns that databases of earlier
// versions lack are there, the code domain, the control-number trigger and
// the password column's width. Only system tables, which every account may
// read.
struct Catalogue
{
    QList<bool> columns; // in columnAdditions' order
    int codeDomainType = 0;
    int codeDomainLength = 0;
    bool fotosTrigger = false;
    std::optional<int> passwordLength;
};

// The width of a text column; nothing when there is no such column.
const QString ColumnLength = QStringLiteral(
    "SELECT f.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS r JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
    " WHERE r.RDB$RELATION_NAME = ? AND r.RDB$FIELD_NAME = ?");

std::optional<Catalogue> look(QSqlDatabase &db, QString *error)
{
    QStringList parts;
    QVariantList values;
    for (const ColumnAddition &c : columnAdditions) {
        parts << QStringLiteral("(SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?)");
        values << QString::fromLatin1(c.table) << QString::fromLatin1(c.column);
    }
    parts << QStringLiteral("(SELECT FIRST 1 RDB$FIELD_TYPE FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'RDB$199')")
          << QStringLiteral("(SELECT FIRST 1 RDB$CHARACTER_LENGTH FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'RDB$199')")
          << QStringLiteral("(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FOTOS_BI0')")
          << QStringLiteral("(") + ColumnLength + QStringLiteral(")");
    values << QStringLiteral("DRAVUNE") << QStringLiteral("SENHA");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" FROM RDB$DATABASE"));
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        *error = q.lastError().isValid() ? Firebird::errorText(q.lastError()) : QStringLiteral("O catálogo do banco de dados não respondeu.");
        return std::nullopt;
    }
    Catalogue c;
    int at = 0;
    for (qsizetype i = 0; i < qsizetype(std::size(columnAdditions)); ++i)
        c.columns << (q.value(at++).toInt() > 0);
    c.codeDomainType = q.value(at++).toInt();
    c.codeDomainLength = q.value(at++).toInt();
    c.fotosTrigger = q.value(at++).toInt() > 0;
    if (const QVariant length = q.value(at++); !length.isNull())
        c.passwordLength = length.toInt();
    return c;
}

// Whether table has column; nullopt when the system table could not be read.
std::optional<bool> hasColumn(QSqlDatabase &db, const QString &table, const QString &column, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select * from rdb$relation_fields where RDB$RELATION_FIELDS.rdb$relation_name = ?"
                             " AND RDB$RELATION_FIELDS.RDB$FIELD_NAME = ?"));
    q.addBindValue(table);
    q.addBindValue(column);
    if (!q.exec()) {
        *error = Firebird::errorText(q.lastError());
        return std::nullopt;
    }
    return q.next();
}

bool addMissingColumns(QSqlDatabase &db, const Catalogue &catalogue, QString *error)
{
    for (qsizetype i = 0; i < qsizetype(std::size(columnAdditions)); ++i) {
        const ColumnAddition &c = columnAdditions[i];
        const QString table = QString::fromLatin1(c.table);
        const QString column = QString::fromLatin1(c.column);
        if (catalogue.columns.value(i))
            continue;
        if (exec(db, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(table, column, QString::fromLatin1(c.type)), error)) {
            if (c.fill && !exec(db, QString::fromLatin1(c.fill), error)) {
                // The column goes again, so that the next start adds it and
                // fills it: one that stayed would never be filled.
                QString ignored;
                exec(db, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column), &ignored);
                return false;
            }
            continue;
        }
        // Another counter starting at the same time may have added it
        // between the check and the addition: then all is as it should be.
        QString recheck;
        if (hasColumn(db, table, column, &recheck).value_or(false))
            continue;
        return false;
    }
    return true;
}

// The code domain of earlier versions becomes a 14-character text. In a
// database made by this version the name RDB$199 belongs to whatever column
// Firebird numbered so (an integer column, as it happens), so only a text
// domain narrower than that is touched.
void widenCodeDomain(QSqlDatabase &db, const Catalogue &catalogue)
{
    const int type = catalogue.codeDomainType;
    const bool narrowText = (type == FieldTypeChar || type == FieldTypeVarchar) && catalogue.codeDomainLength < CodeDomainLength;
    if (narrowText)
        exec(db, QStringLiteral("ALTER DOMAIN RDB$199 TYPE VARCHAR(%1) CHARACTER SET WIN1252").arg(CodeDomainLength));
}

std::optional<qint64> fotosValue(QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (q.exec(QStringLiteral("SELECT GEN_ID(FOTOS, 0) FROM RDB$DATABASE")) && q.next())
        return q.value(0).toLongLong();
    return std::nullopt;
}

// The control numbers of rentals and returns start at 500 on a database that
// never had the trigger. One whose FOTOS is already past that keeps it:
// lowering it would hand out numbers again, and a cancellation deletes the
// rows of a control number.
void createFotosTrigger(QSqlDatabase &db, const Catalogue &catalogue)
{
    if (catalogue.fotosTrigger)
        return;
    const QString trigger = QStringLiteral("CREATE trigger fotos_bi0 for Fotos \n"
                                           " ACTIVE BEFORE INSERT POSITION 0\n"
                                           " AS \n"
                                           " BEGIN\n"
                                           " NEW.ID=Gen_ID(FOTOS,1);\n"
                                           " END");
    if (!exec(db, trigger))
        return;
    const std::optional<qint64> current = fotosValue(db);
    if (current && *current < InitialFotosNumber)
        exec(db, QStringLiteral("SET GENERATOR FOTOS TO %1").arg(InitialFotosNumber));
}

std::optional<int> columnLength(QSqlDatabase &db, const QString &table, const QString &column)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(ColumnLength);
    q.addBindValue(table);
    q.addBindValue(column);
    if (q.exec() && q.next())
        return q.value(0).toInt();
    return std::nullopt;
}

// A column too narrow for the hashed form would make every later password
// change fail; better to say so once, now.
void widenPasswordColumn(QSqlDatabase &db, const Catalogue &catalogue, QStringList *warnings)
{
    const int width = passwordColumnWidth();
    const std::optional<int> length = catalogue.passwordLength;
    if (length && *length >= width)
        return;
    QString error;
    if (length && exec(db, QStringLiteral("ALTER TABLE DRAVUNE ALTER COLUMN SENHA TYPE VARCHAR(%1)").arg(width), &error))
        return;
    // Another counter starting at the same time may have widened it first.
    if (const std::optional<int> now = columnLength(db, QStringLiteral("DRAVUNE"), QStringLiteral("SENHA")); now && *now >= width)
        return;
    if (!length)
        error = QStringLiteral("a coluna não foi encontrada");
    warnings->append(QStringLiteral("** A coluna SENHA da tabela DRAVUNE não pôde ser alargada para %1 caracteres:\n"
                                    "%2\n"
                                    "** Enquanto isso não for corrigido, nenhuma senha nova poderá ser gravada.")
                         .arg(width)
                         .arg(error));
}

QSet<QString> indexNames(QSqlDatabase &db, QString *error)
{
    QSet<QString> names;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES"))) {
        *error = Firebird::errorText(q.lastError());
        return names;
    }
    while (q.next())
        names.insert(q.value(0).toString().toUpper());
    // A list cut short would have every index after the cut built again.
    if (q.lastError().isValid())
        *error = Firebird::errorText(q.lastError());
    return names;
}

// A database of an earlier version lacks indexes that the screens' orders
// and filters read through: each one missing is built once (a big table
// takes some seconds, the first time only). A failure costs speed, not data:
// start-up goes on with a warning, and the next start tries again. An index
// another counter has just built is no failure.
void addMissingIndexes(QSqlDatabase &db, QStringList *warnings)
{
    static const QRegularExpression nameOf(QStringLiteral("^CREATE (?:DESCENDING )?INDEX (\\S+) ON "),
                                           QRegularExpression::CaseInsensitiveOption);
    QString error;
    QSet<QString> present = indexNames(db, &error);
    if (!error.isEmpty()) {
        warnings->append(QStringLiteral("** Os índices do banco de dados não puderam ser conferidos:\n%1").arg(error));
        return;
    }
    QStringList failed;
    for (const QString &statement : schemaIndexStatements()) {
        const QString name = nameOf.match(statement).captured(1).toUpper();
        if (name.isEmpty() || present.contains(name))
            continue;
        if (exec(db, statement, &error) || indexNames(db, &error).contains(name)) {
            present.insert(name);
            continue;
        }
        failed << QStringLiteral("%1: %2").arg(name, error);
    }
    if (!failed.isEmpty())
        warnings->append(QStringLiteral("** Índices não criados; as buscas e listagens ficam mais lentas até que sejam:\n%1")
                             .arg(failed.join(QLatin1Char('\n'))));
}

// The shop's cash desk lives in the one row of CONTCAIXA, which every
// change updates and none inserts: a database of an earlier version that
// never opened a cash desk gets it here, closed. A database that holds two
// rows keeps them; the screens work on the first.
bool addCashDeskRow(QSqlDatabase &db, QString *error)
{
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT FIRST 1 1 FROM CONTCAIXA"))) {
            *error = Firebird::errorText(q.lastError());
            return false;
        }
        if (q.next())
            return true;
    }
    // Another counter starting at the same time may add one too: the
    // screens then work on the first.
    return exec(db, QStringLiteral("INSERT INTO CONTCAIXA (ID, CAIXA, NUMEDADOR) "
                                   "SELECT GEN_ID(CONTCAIXA, 1), 0, 0 FROM RDB$DATABASE "
                                   "WHERE NOT EXISTS (SELECT 1 FROM CONTCAIXA)"),
                error);
}

} // namespace

int passwordColumnWidth() { return Passwords::PasswordColumnWidth; }

Result run(QSqlDatabase &db)
{
    Result result;
    const std::optional<Catalogue> catalogue = look(db, &result.error);
    if (!catalogue || !addMissingColumns(db, *catalogue, &result.error)) {
        result.ok = false;
        return result;
    }
    widenCodeDomain(db, *catalogue);
    createFotosTrigger(db, *catalogue);
    widenPasswordColumn(db, *catalogue, &result.warnings);
    addMissingIndexes(db, &result.warnings);
    // Without it the cash-desk screen says so when it is used; the next start tries again.
    QString rowError;
    addCashDeskRow(db, &rowError);
    return result;
}

}
