/*
 * Drives the reservation screen for one copy against a database that has two customers and two
 * titles added before each test. open() positions the copies table on the chosen code before
 * building the screen, and type() fills a new reservation, using Return to move from box to box.
 * grid() flattens the table view into one text row per reservation, with cells joined by |, so
 * listings compare as plain strings. Invalid input is expected to add nothing and say nothing,
 * while a row the database rejects gets one message.
 */
#include "widgets/Input.h"
#include "shell/SharedState.h"
#include "TitlesFixture.h"
#include "catalog/UnitReserva.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QToolButton>
#include <memory>

// The reservations of one copy: listing, adding, the silent refusals of
// what is not a customer or a date, and deleting.
class TestUnitReserva : public QObject
{
    Q_OBJECT
    TitlesFixture db;

    // The screen on copy code, as the lookup opens it.
    std::unique_ptr<TFormReserva> open(const QString &code = QStringLiteral("000123"))
    {
        TableDataset *copies = Tabela()->TabLocacao;
        copies->open();
        copies->locate(QStringLiteral("CODIGO"), code);
        auto screen = std::make_unique<TFormReserva>();
        ReturnFixture::showActive(*screen);
        return screen;
    }
    static QStringList grid(const TFormReserva &screen)
    {
        const QAbstractItemModel *model = screen.Grid->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Each Return must move on to the next box, ending on BtnConfirma, where Return saves. The two
    // focus checks fail the test early if that chain breaks.
    static void type(TFormReserva &screen, const QString &date, const QString &customer, const QString &note)
    {
        screen.BtnNova->click();
        QCOMPARE(QApplication::focusWidget(), screen.EditData);
        QTest::keyClicks(screen.EditData, date);
        QTest::keyClick(screen.EditData, Qt::Key_Return);
        QTest::keyClicks(screen.EditCliente, customer);
        QTest::keyClick(screen.EditCliente, Qt::Key_Return);
        QTest::keyClicks(screen.EditObs, note);
        QTest::keyClick(screen.EditObs, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen.BtnConfirma);
        QTest::keyClick(screen.BtnConfirma, Qt::Key_Return);
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        QVERIFY(db.addCustomer(12, QStringLiteral("ANA LIMA")));
        QVERIFY(db.addCustomer(7, QStringLiteral("BRUNO COSTA")));
        QVERIFY(db.addTitle(QStringLiteral("000123"), QStringLiteral("PRIMEIRO"), 1));
        QVERIFY(db.addTitle(QStringLiteral("000200"), QStringLiteral("SEGUNDO"), 1));
    }
    void cleanup() { db.tearDown(); }

    void addedReservationListedAtOnce();
    void notAdded_data();
    void notAdded();
    void refusedRowIsShown();
    void deleteAsks_data();
    void deleteAsks();
    void customerSearchFillsTheBox();
};

void TestUnitReserva::addedReservationListedAtOnce()
{
    // Only the open copy's reservations are listed, so the 000200 one stays hidden. The code and
    // title boxes start empty and are filled once a reservation is added, the note is stored
    // upper-cased, and the entry boxes are cleared for the next reservation.
    QVERIFY(db.addReservation(QStringLiteral("000200"), 7, QDate(2026, 7, 1)));
    auto screen = open();
    QCOMPARE(screen->windowTitle(), QStringLiteral("..:: Reserva de Filmes ::.."));
    QCOMPARE(screen->BtnExcluir->text(), QStringLiteral("&Selecione o Filme\nna janela ao lado\ne clck aqui para \nExcluir Reserva"));
    QVERIFY(screen->EditCodigo->text().isEmpty());
    QVERIFY(screen->EditTitulo->text().isEmpty());
    QCOMPARE(grid(*screen), QStringList());

    type(*screen, QStringLiteral("050624"), QStringLiteral("12"), QStringLiteral("ligar antes"));
    QCOMPARE(grid(*screen), QStringList{QStringLiteral("05/06/24|ANA LIMA|LIGAR ANTES")});
    QCOMPARE(screen->EditCodigo->text(), QStringLiteral("000123"));
    QCOMPARE(screen->EditTitulo->text(), QStringLiteral("PRIMEIRO"));
    QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, CODCLI, DATA, OBS FROM RESERVA WHERE ID IS NOT NULL ORDER BY ID")),
             (QStringList{"000200|7|01/07/26|-", "000123|12|05/06/24|LIGAR ANTES"}));
    QVERIFY(screen->EditData->isBlank());
    QVERIFY(screen->EditCliente->text().isEmpty() && screen->EditObs->text().isEmpty());
    QVERIFY(db.messages.isEmpty());

    // Leaving closes the reservations table and clears its filter, so the next screen does not
    // inherit the one-copy listing.
    screen->BtnRetorna->click();
    TTabela *t = Tabela();
    QVERIFY(!t->TabReserva->active() && !t->TabReserva->filtered());
    QVERIFY(t->TabCliente->active() && t->TabLocacao->active()); // the caller's
}

void TestUnitReserva::notAdded_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("customer");
    QTest::newRow("no such customer") << "050624" << "99";
    QTest::newRow("customer code in letters") << "050624" << "AB";
    QTest::newRow("half a date") << "0506" << "12";
    QTest::newRow("no date") << "" << "12";
    QTest::newRow("not a day") << "310224" << "12";
}

void TestUnitReserva::notAdded()
{
    // An unknown customer, letters for a customer code, a short or empty date, and a day the month
    // does not have all leave RESERVA empty with no message. The typed customer and the
    // upper-cased note stay in their boxes.
    QFETCH(QString, date);
    QFETCH(QString, customer);
    auto screen = open();
    type(*screen, date, customer, QStringLiteral("nota"));
    QCOMPARE(db.count(QStringLiteral("RESERVA")), 0);
    QVERIFY(db.messages.isEmpty());
    QCOMPARE(screen->EditCliente->text(), customer);
    QCOMPARE(screen->EditObs->text(), QStringLiteral("NOTA"));
}

void TestUnitReserva::refusedRowIsShown()
{
    // The CHECK constraint makes the database reject a note of RECUSADA. One message is shown, and
    // nothing is stored or listed.
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE RESERVA ADD CONSTRAINT RESERVA_RECUSADA CHECK (OBS <> 'RECUSADA')")));
    auto screen = open();
    type(*screen, QStringLiteral("050624"), QStringLiteral("12"), QStringLiteral("recusada"));
    QCOMPARE(db.messages.size(), 1);
    QVERIFY2(db.messages.first().startsWith(QStringLiteral("** A reserva não foi gravada")), qPrintable(db.messages.first()));
    QCOMPARE(db.count(QStringLiteral("RESERVA")), 0);
    QCOMPARE(grid(*screen), QStringList());
    QCOMPARE(screen->EditCliente->text(), QStringLiteral("12")); // kept to be mended
}

void TestUnitReserva::deleteAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Sim") << true << QStringList{"000123|12", "000200|12"};
    QTest::newRow("Nao") << false << QStringList{"000123|12", "000123|7", "000200|12"};
}

void TestUnitReserva::deleteAsks()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, left);
    // Two reservations are on 000123, and the grid shows just those two. Row 1 is the second
    // customer's, so Yes deletes only that one. ORDER BY CODIGO, CODCLI DESC gives the expected
    // lists a fixed order, with 12 before 7.
    QVERIFY(db.addReservation(QStringLiteral("000123"), 12, QDate(2026, 7, 1)));
    QVERIFY(db.addReservation(QStringLiteral("000123"), 7, QDate(2026, 7, 2)));
    QVERIFY(db.addReservation(QStringLiteral("000200"), 12, QDate(2026, 7, 3)));
    auto screen = open();
    QCOMPARE(grid(*screen), (QStringList{"01/07/26|ANA LIMA|", "02/07/26|BRUNO COSTA|"}));
    screen->Grid->setCurrentIndex(screen->Grid->model()->index(1, 0));
    db.answer = yes ? QMessageBox::Yes : QMessageBox::No;
    screen->BtnExcluir->click();
    QCOMPARE(db.messages, QStringList{QStringLiteral("Excluir essa reserva ?")});
    QCOMPARE(db.requests.first().title, QStringLiteral("Excluir"));
    QCOMPARE(db.requests.first().defaultButton, QMessageBox::No);
    QCOMPARE(db.rows(QStringLiteral("SELECT CODIGO, CODCLI FROM RESERVA ORDER BY CODIGO, CODCLI DESC")), left);
}

void TestUnitReserva::customerSearchFillsTheBox()
{
    // Replacing openSearch sets SelectedCustomerCode without a window. The screen pads the code to
    // six digits, so 7 gives 000007, puts focus in the box and positions the customers table on
    // that customer.
    auto screen = open();
    screen->openSearch = [] { SelectedCustomerCode = QStringLiteral("7"); };
    screen->BtnBusca->click();
    QCOMPARE(screen->EditCliente->text(), QStringLiteral("000007"));
    QCOMPARE(QApplication::focusWidget(), screen->EditCliente);
    QCOMPARE(Tabela()->TabCliente->text(QStringLiteral("NOME")), QStringLiteral("BRUNO COSTA"));
    // The padded code reads as the customer's.
    screen->EditData->setText(QStringLiteral("01/08/26"));
    screen->BtnConfirma->click();
    QCOMPARE(db.rows(QStringLiteral("SELECT CODCLI FROM RESERVA")), QStringList{QStringLiteral("7")});
}

QTEST_MAIN(TestUnitReserva)
#include "tst_UnitReserva.moc"
