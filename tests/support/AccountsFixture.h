#pragma once
// A store database of its own for each test of a screen over the data
// module (login, users, company, registries): the connection module and the
// data module of a run over a copy of the pristine database, message boxes
// answered and recorded, and the end of the program recorded instead of done.
#include "widgets/Messages.h"
#include "login/Passwords.h"
#include "base/ProgramExit.h"
#include "TestDb.h"
#include "database/UnitLogon.h"
#include "database/UnitTabela.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

class AccountsFixture
{
public:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TLOGON> logon;
    std::unique_ptr<TTabela> tabela;
    QStringList messages;                            // texts of the boxes shown, in order
    QList<Messages::Request> requests;               // the same boxes as asked
    QMessageBox::StandardButton answer = QMessageBox::Yes; // to questions

    // False (with a test failure recorded) when the database could not be
    // set up. database names a copy of the pristine database on a server
    // ("host/port:path"); empty, a copy of its own in a local file.
    bool setUp(bool widenPasswordColumn = true, const QString &database = QString())
    {
        Passwords::setCost(Passwords::Cost::Minimal);
        dir = std::make_unique<QTemporaryDir>();
        TestDb::useDataFolder(*dir);
        const QString path = database.isEmpty() ? TestDb::copyPristine(*dir) : database;
        logon = std::make_unique<TLOGON>();
        logon->setDatabaseName(path);
        QString error;
        if (!logon->open(&error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return false;
        }
        // What the start-up upgrade does on a database of an earlier version.
        if (widenPasswordColumn
            && !exec(QStringLiteral("ALTER TABLE DRAVUNE ALTER COLUMN SENHA TYPE VARCHAR(%1)")
                         .arg(Passwords::PasswordColumnWidth)))
            return false;
        tabela = std::make_unique<TTabela>(*logon);
        messages.clear();
        requests.clear();
        Messages::setResponder([this](const Messages::Request &r) {
            messages << r.text;
            requests << r;
            return r.buttons.testFlag(QMessageBox::Yes) ? answer : QMessageBox::Ok;
        });
        ProgramExit::reset();
        ProgramExit::setHandler([](int) {});
        return true;
    }

    void tearDown()
    {
        // A failed test may leave a dialog open over the next one.
        while (QWidget *w = QApplication::activeModalWidget())
            w->close();
        Messages::setResponder({});
        ProgramExit::setHandler({});
        ProgramExit::reset();
        tabela.reset();
        logon.reset();
        dir.reset();
    }

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QString error;
        if (!TestDb::exec(logon->Logon(), sql, values, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // Adds a user row after the others; password is stored as given.
    bool addUser(const QString &name, const QString &stored, const QString &master)
    {
        return exec(QStringLiteral("INSERT INTO DRAVUNE (ID, NOME, SENHA, MASTER) VALUES (GEN_ID(DRAVUNE, 1), ?, ?, ?)"),
                    {name, stored, master});
    }

    QVariant single(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(logon->Logon());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return QVariant();
        return q.value(0);
    }

    // The rows a query gives, each as its columns joined by "|" (numbers in
    // their shortest form, dates dd/mm/yy, null as "-").
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        return TestDb::rows(logon->Logon(), sql, values);
    }
    QString storedPassword(const QString &name)
    {
        return single(QStringLiteral("SELECT SENHA FROM DRAVUNE WHERE NOME = ?"), {name}).toString();
    }
};

// Runs act on the modal dialog that exec() is about to show, once it shows.
template <typename Dialog, typename Act>
void whenModal(Act act)
{
    QTimer::singleShot(0, [act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTest::qFail("the dialog did not open", __FILE__, __LINE__);
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        act(dialog);
    });
}
