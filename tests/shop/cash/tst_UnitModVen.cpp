/*
 * Checks the menu TFormModVen: each plain button opens the screen of its entry, and the cash-desk
 * button first asks for a supervisor. In init, Screens::add registers a recorder for every entry's
 * form class, so a click only appends that class name to opened. cleanup removes the recorders
 * before the fixture is torn down.
 */
#include "../app/AccountsFixture.h"
#include "cash/UnitModVen.h"
#include "login/UnitAcessos.h"
#include "shell/AppSettings.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"

#include <QLineEdit>
#include <QPushButton>

class TestUnitModVen : public QObject
{
    Q_OBJECT
    AccountsFixture db;
    QStringList opened; // the screens the menu opened, by form class

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        opened.clear();
        for (const TFormModVen::Entry &e : TFormModVen::entries())
            if (!e.formClass.isEmpty())
                Screens::add(e.formClass, [this, name = e.formClass](QWidget *) { opened << name; });
    }
    void cleanup()
    {
        for (const TFormModVen::Entry &e : TFormModVen::entries())
            if (!e.formClass.isEmpty())
                Screens::remove(e.formClass);
        db.tearDown();
    }

    void buttonsOpenTheirScreens_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("formClass");
        const QList<TFormModVen::Entry> &all = TFormModVen::entries();
        const QStringList captions{"&1-Vendas/Cupom",      "&2-Abrir e Fechar Baixa", "&3-Rel. Cx do Dia",
                                   "&4-Rel Venda do dia",  "&5-Cadastro Produto",     "&6-Movimenta Estoque",
                                   "&7-Ficha do Produto",  "&8-Balancete Estoque",    "&9-Retornar"};
        // The captions are listed in the menu's order, so this count check catches an entry that
        // was added or dropped.
        QCOMPARE(all.size(), captions.size());
        // Entries marked supervisor are left to cashDeskAsksForASupervisor.
        for (int i = 0; i < all.size(); ++i)
            if (!all.at(i).supervisor)
                QTest::newRow(qPrintable(captions.at(i))) << i << captions.at(i) << all.at(i).formClass;
    }

    void buttonsOpenTheirScreens()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QFETCH(QString, formClass);
        TFormModVen menu;
        QCOMPARE(menu.windowTitle(), QStringLiteral(".: Sistema de Venda / Cupom :. "));
        QCOMPARE(menu.Buttons.at(button)->text(), caption);
        menu.Buttons.at(button)->click();
        // An entry without a form class opens nothing.
        QCOMPARE(opened, formClass.isEmpty() ? QStringList{} : QStringList{formClass});
        QCOMPARE(menu.result(), formClass.isEmpty() ? int(QDialog::Rejected) : 0);
        QVERIFY(db.messages.isEmpty());
    }

    // The cash desk only after a supervisor's name and password; a
    // cancelled confirmation, or an account that is no supervisor, opens nothing.
    void cashDeskAsksForASupervisor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("opens");
        QTest::newRow("supervisor") << AppSettings::initialAccountName() << false << true;
        QTest::newRow("ordinary user") << QStringLiteral("CAIXA1") << false << false;
        QTest::newRow("cancelled") << QString() << true << false;
    }

    void cashDeskAsksForASupervisor()
    {
        QFETCH(QString, name);
        QFETCH(bool, cancel);
        QFETCH(bool, opens);
        // CAIXA1 gets the initial account's password but "N", so the ordinary-user row differs
        // from the supervisor row only in the account.
        QVERIFY(db.addUser(QStringLiteral("CAIXA1"), Passwords::hash(AppSettings::initialAccountPassword()), QStringLiteral("N")));
        SupervisorOk = QStringLiteral("S");
        TFormModVen menu;
        whenModal<TFormAcessos>([=](TFormAcessos *confirm) {
            if (cancel) {
                confirm->BtnCancela->click();
                return;
            }
            confirm->EditNome->setText(name);
            confirm->EditSenha->setText(AppSettings::initialAccountPassword());
            confirm->BtnOk->click();
            // If OK leaves the confirmation open, as it does for a refused account, the
            // confirmation is rejected so the click below can return.
            if (QApplication::activeModalWidget() == confirm)
                confirm->reject();
        });
        // Button 1 is "&2-Abrir e Fechar Baixa", the entry expected to open TFormAbrFec.
        menu.Buttons.at(1)->click();
        QCOMPARE(opened, opens ? QStringList{QStringLiteral("TFormAbrFec")} : QStringList{});
        // Both a refused account and a cancelled confirmation give this message, padding included.
        QCOMPARE(db.messages.contains(QStringLiteral("       Acesso não autorizado         ")), !opens);
    }
};

QTEST_MAIN(TestUnitModVen)
#include "tst_UnitModVen.moc"
