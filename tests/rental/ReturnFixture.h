#pragma once
// A store with rentals out, for the return and cancellation tests: rows are
// inserted as the rental counter writes them (the open rental holds the
// customer code as text without leading zeros), on a copy of the pristine
// database, with the day fixed.
#include "AccountsFixture.h"
#include "base/Clock.h"
#include "print/PrintBuffer.h"
#include "printing/UnitVisao.h"
#include "ViewerWatch.h"

#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>

class ReturnFixture : public AccountsFixture
{
public:
    // Monday 13/07/26, 14:05:33.
    static QDateTime now() { return QDateTime(QDate(2026, 7, 13), QTime(14, 5, 33)); }
    static QDate today() { return now().date(); }

    // database: as AccountsFixture::setUp takes it.
    bool setUp(const QString &database = QString())
    {
        if (!AccountsFixture::setUp(true, database))
            return false;
        Clock::setFixed(now());
        return true;
    }
    void tearDown()
    {
        Clock::setFixed(QDateTime());
        AccountsFixture::tearDown();
    }

    // A window shown and made the active one, as the operator has it.
    static void showActive(QWidget &w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    bool addCustomer(int code, const QString &name)
    {
        return exec(QStringLiteral("INSERT INTO CLIENTES (ID, CODIGO, NOME) VALUES (GEN_ID(CLIENTE, 1), ?, ?)"), {code, name});
    }
    bool addCopy(const QString &code, const QString &name, const QString &status = QStringLiteral("Locado"), int times = 1)
    {
        return exec(QStringLiteral("INSERT INTO LOCACAO (ID, CODIGO, NOME, STATUS, LOCACAO) VALUES (GEN_ID(LOCACAO, 1), ?, ?, ?, ?)"),
                    {code, name, status, times});
    }
    // The open-rental row of a copy; its ID.
    int rentOut(int control, const QString &code, int customer, const QDate &due, double value = 3.5,
                const QDate &rented = QDate(2026, 7, 8))
    {
        const int id = single(QStringLiteral("SELECT GEN_ID(LOCARFIC, 1) FROM RDB$DATABASE")).toInt();
        if (!exec(QStringLiteral("INSERT INTO LOCARFIC (ID, CONTROLE, CODIGO, CLIENTE, DTLOCACAO, DATA, VALOR, TIPO, FORMA) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                  {id, control, code, QString::number(customer), due, rented, value}))
            return 0;
        return id;
    }
    bool addHistory(int control, int customer, const QString &code, const QDate &date = QDate(2026, 7, 8))
    {
        return exec(QStringLiteral("INSERT INTO LOCARHIST (ID, CODIGO, DATA, CODFILME, CONTROLE) VALUES (GEN_ID(LOCARHIST, 1), ?, ?, ?, ?)"),
                    {customer, date, code, control});
    }
    bool addCash(int control, int customer, double cash, double onAccount, const QDate &date = QDate(2026, 7, 8))
    {
        return exec(QStringLiteral("INSERT INTO LOCARCAIXA (ID, DATA, AVISTA, FIADO, CLIENTE, CONTROLE) "
                                   "VALUES (GEN_ID(LOCARCAIXA, 1), ?, ?, ?, ?, ?)"),
                    {date, cash, onAccount, customer, control});
    }
    bool addAccount(int customer, double debit, double credit, const QString &history = QStringLiteral("Debito"))
    {
        return exec(QStringLiteral("INSERT INTO LOCARCC (ID, CODIGO, DATA, DEBITO, CREDITO, HISTORICO) "
                                   "VALUES (GEN_ID(LOCARCC, 1), ?, ?, ?, ?, ?)"),
                    {customer, QDate(2026, 7, 1), debit, credit, history});
    }
    bool notCharged(const QDate &day, const QString &why = QStringLiteral("DOMINGO"))
    {
        return exec(QStringLiteral("INSERT INTO LOCARDATA (ID, DATA, NOME) VALUES (GEN_ID(LOCARDATA, 1), ?, ?)"), {day, why});
    }
    bool setTicket(const QString &print, const QString &tipoCupom = QStringLiteral("N"), int lFinal = 0)
    {
        return exec(QStringLiteral("UPDATE SETPROM SET PRINT = ?, TIPOCUPOM = ?, LFINAL = ?"), {print, tipoCupom, lFinal});
    }

    int count(const QString &table)
    {
        return single(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // Makes the next statement of kind ("DELETE", "UPDATE" or "INSERT") on
    // table fail, as a lost connection or a full disk would.
    // With the engine's words for an update conflict as the reason, every
    // attempt meets another counter's change.
    bool failOn(const QString &table, const QString &kind, const QString &reason = QStringLiteral("forced failure"))
    {
        return exec(QStringLiteral("CREATE EXCEPTION TEST_FAILURE '%1'").arg(reason))
            && exec(QStringLiteral("CREATE TRIGGER TEST_FAIL FOR %1 BEFORE %2 AS BEGIN EXCEPTION TEST_FAILURE; END").arg(table, kind));
    }
};

// What the operator types into a box that has something in it: all of it
// replaced, then Enter.
inline void retypeBox(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Acts on the next modal dialog of class Dialog once it is the active modal
// window, however many windows open and close before it.
template <typename Dialog, typename Act>
void onModal(Act act)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start(5);
}
