#pragma once
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QtGlobal>

// The program's Firebird connection. Qt's own driver ties every prepared
// statement to the transaction it was prepared in, so no statement outlived
// its transaction and each one was prepared again, a round trip to the
// server each time. This driver keeps the statements it prepared for as long
// as the connection lasts (closing it, as connecting again does, forgets
// them) and runs each one in the transaction in force when it runs. For the
// rest it answers as Qt's driver did: the same value types (typed nulls
// included), the same error texts and codes, and a statement run outside a
// transaction runs in one of its own, committed as soon as it is done;
// except a plain SELECT (no lock taken, no monitoring table, nothing asked
// about its transaction), which runs in one read-only, read-committed
// transaction kept for the connection's life: it sees what was committed
// when it runs, at no transaction's start and end of its own.
// Unlike Qt's, it passes the client library a connect timeout, taken among
// its options ("ISC_DPB_CONNECT_TIMEOUT=10").
class FirebirdDriver : public QSqlDriver
{
    Q_OBJECT
public:
    explicit FirebirdDriver(QObject *parent = nullptr);
    ~FirebirdDriver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password, const QString &host, int port,
              const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType type) const override;
    QSqlRecord record(const QString &tableName) const override;
    QString escapeIdentifier(const QString &identifier, IdentifierType type) const override;
    QString formatValue(const QSqlField &field, bool trimStrings = false) const override;
    // The attachment's isc_db_handle, as Qt's driver hands it out.
    QVariant handle() const override;

    // How many statements were prepared on the server, and how many runs
    // took one kept from before, since the connection opened.
    quint64 prepared() const;
    quint64 reused() const;

    struct Private;

private:
    friend class FirebirdResult;
    Private *d;
};

namespace Firebird {
// A connection of that name on this driver (in place of Qt's "QIBASE").
QSqlDatabase addDatabase(const QString &connectionName);
}
