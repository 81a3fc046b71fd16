// Every screen the program registers, as a new operator meets it at
// 1024x768: it fits, its boxes show their columns whole, and Enter walks
// the fields without confirming anything. A screen is covered from the
// moment its area registers it. Then the traps a clerk falls into that need
// rows or a second window: a code box that closes its registry under a
// click, the searches opened on a row in the middle, the menus' letters,
// the file dialog and the login's help.
#include "../app/AccountsFixture.h"
#include "RentalScreens.h"
#include "ScreenChecks.h"
#include "SqlLog.h"
#include "catalog/UnitCliente.h"
#include "data/DatasetModel.h"
#include "login/UnSenha.h"
#include "login/UnitAjuAcesso.h"
#include "search/UnitBusca.h"
#include "search/UnitBuscaFor.h"
#include "search/UnitFilmeBusca.h"
#include "shell/AppStyle.h"
#include "shell/Screens.h"
#include "shell/SharedState.h"
#include "ShopScreens.h"
#include "shell/UnitPrincipal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Runs act on the modal window formClass shows once it shows, then closes
// whatever is left open.
void onScreen(const QString &formClass, QWidget *parent, const std::function<void(QWidget *)> &act)
{
    QTimer::singleShot(0, [act] {
        QWidget *window = QApplication::activeModalWidget();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPointer<QWidget> alive(window);
        act(window);
        if (alive && alive->isVisible())
            alive->close();
    });
    QVERIFY(Screens::open(formClass, parent));
}

}

class TestScreens : public QObject
{
    Q_OBJECT
    // The pristine database of a new store, questions answered yes and the
    // end of the program only recorded.
    AccountsFixture db;

private slots:
    void initTestCase()
    {
        registerShellScreens();
        registerRentalScreens();
        registerShopScreens();
    }

    // A supervisor at the counter.
    void init()
    {
        QVERIFY(db.setUp());
        OperatorName = LoginUser = QStringLiteral("DRAVUNE");
        OperatorMaster = LoginMaster = QStringLiteral("S");
    }

    void cleanup() { db.tearDown(); }

    void everyRegisteredScreen_data()
    {
        QTest::addColumn<QString>("formClass");
        QStringList screens = Screens::registered();
        std::sort(screens.begin(), screens.end());
        for (const QString &s : std::as_const(screens))
            QTest::newRow(qPrintable(s)) << s;
    }

    void everyRegisteredScreen()
    {
        QFETCH(QString, formClass);
        TForm1 main;
        main.show();
        const QStringList problems = ScreenChecks::checkRegisteredScreen(formClass, &main);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }

    // No to "Cadastra?" for a code no row holds: the customer and supplier
    // registries empty the box, the title registry keeps the code typed.
    void declinedCode_data()
    {
        QTest::addColumn<QString>("formClass");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("customers") << "TFormCliente" << "77" << "";
        QTest::newRow("suppliers") << "TFormForne" << "77" << "";
        QTest::newRow("titles") << "TFormFilme" << "DVD077" << "DVD077";
    }

    void declinedCode()
    {
        QFETCH(QString, formClass);
        QFETCH(QString, typed);
        QFETCH(QString, left);
        db.answer = QMessageBox::No;
        TForm1 main;
        main.show();
        QString shown;
        bool kept = false;
        onScreen(formClass, &main, [&](QWidget *window) {
            auto *code = window->findChild<QLineEdit *>(QStringLiteral("EditCodigo"));
            QVERIFY(code);
            code->setFocus(Qt::TabFocusReason);
            code->selectAll();
            QTest::keyClicks(code, typed);
            QTest::keyClick(code, Qt::Key_Tab);
            shown = code->text();
            kept = code->hasFocus();
        });
        QCOMPARE(db.messages.size(), 1);
        QVERIFY2(db.messages.first().contains(QStringLiteral("Nao Cadastrado")), qPrintable(db.messages.first()));
        QCOMPARE(shown, left);
        QVERIFY(kept);
    }

    // "Novo", Enter, No: the box is empty; a click on "Localizar" then
    // leaves the box, which closes the registry, and opens no search over
    // the main window.
    void clickThatLeavesAClosingBox()
    {
        db.answer = QMessageBox::No;
        TForm1 main;
        main.show();
        std::unique_ptr<ScreenChecks::OthersClosed> watch;
        bool closed = false;
        onScreen(QStringLiteral("TFormCliente"), &main, [&](QWidget *window) {
            auto *registry = qobject_cast<TFormCliente *>(window);
            QVERIFY(registry);
            QTest::mouseClick(registry->BtnNovo, Qt::LeftButton);
            QTest::keyClick(registry->EditCodigo, Qt::Key_Return);
            QCOMPARE(registry->EditCodigo->text(), QString());
            QVERIFY(registry->EditCodigo->hasFocus());
            watch = std::make_unique<ScreenChecks::OthersClosed>(window);
            watch->start();
            QTest::mouseClick(registry->BtnLocalizar, Qt::LeftButton);
            QTest::qWait(50);
            closed = !window->isVisible();
        });
        QVERIFY(closed);
        QVERIFY(watch);
        QCOMPARE(watch->opened, QStringList());
    }

    // A search opened on a row in the middle shows rows on both sides of
    // it, with the scroll bar reaching the ones before, without counting
    // the table; its columns show their fields and captions whole.
    void searchOpenedInTheMiddle_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("search");
        QTest::newRow("customers") << "CLIENTES" << "TFormBusca";
        QTest::newRow("titles") << "LOCACAO" << "TFormFilmeBusca";
        QTest::newRow("suppliers") << "FORNECEDOR" << "TFormBuscaFor";
    }

    void searchOpenedInTheMiddle()
    {
        QFETCH(QString, table);
        QFETCH(QString, search);
        for (int i = 1; i <= 300; ++i)
            QVERIFY(db.exec(QStringLiteral("INSERT INTO %1 (ID, CODIGO, NOME) VALUES (?, ?, ?)").arg(table),
                            {i, table == QLatin1String("LOCACAO") ? QVariant(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))) : QVariant(i),
                             QStringLiteral("NOME %1 CENTRAL DO BRASIL").arg(i, 3, 10, QLatin1Char('0'))}));
        TTabela &t = *db.tabela;
        TableDataset *rows = table == QLatin1String("CLIENTES") ? t.TabCliente : table == QLatin1String("LOCACAO") ? t.TabLocacao : t.TabForne;
        QVERIFY(rows->open());
        // As a caller leaves it: in code order, on the customer at the counter.
        rows->setIndexFieldNames(QStringLiteral("CODIGO"));
        const QString middle = QStringLiteral("NOME 200 CENTRAL DO BRASIL");
        QVERIFY(rows->locate(QStringLiteral("NOME"), middle));
        SqlLog log;
        std::unique_ptr<QDialog> dialog;
        if (search == QLatin1String("TFormBusca"))
            dialog = std::make_unique<TFormBusca>(*rows);
        else if (search == QLatin1String("TFormFilmeBusca"))
            dialog = std::make_unique<TFormFilmeBusca>(*rows);
        else
            dialog = std::make_unique<TFormBuscaFor>(*rows);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *grid = dialog->findChild<QTableView *>();
        QVERIFY(grid);
        auto *model = qobject_cast<DatasetModel *>(grid->model());
        QVERIFY(model);
        const int current = grid->currentIndex().row();
        const int name = 1; // CODIGO, NOME, ...
        QCOMPARE(model->data(model->index(current, name)).toString(), middle);
        QVERIFY2(current > 0, "no row read before the current one");
        QCOMPARE(model->data(model->index(current - 1, name)).toString(), QStringLiteral("NOME 199 CENTRAL DO BRASIL"));
        const QRect shown = grid->viewport()->rect();
        const QRect at = grid->visualRect(model->index(current, name));
        QVERIFY2(shown.contains(at), "the current row is out of view");
        QVERIFY2(at.top() > shown.top() + at.height(), "no row shown above the current one");
        QVERIFY2(at.bottom() < shown.bottom() - at.height(), "no row shown below the current one");
        QVERIFY(grid->verticalScrollBar()->value() > grid->verticalScrollBar()->minimum());
        QCOMPARE(log.counts(), 0);
        for (int c = 0; c < model->columnCount(); ++c)
            QVERIFY2(grid->columnWidth(c) >= model->neededWidth(grid, c),
                     qPrintable(model->headerData(c, Qt::Horizontal).toString()));
        QVERIFY(!grid->wordWrap());
        QVERIFY(grid->horizontalHeader()->stretchLastSection());
    }

    // Every underlined letter of the main window's menus: Alt and the
    // letter opens its menu; in an open menu the letter runs its entry, or
    // moves among the entries that share it (Z in "Relatorios").
    void menuLetters()
    {
        TForm1 main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QStringList problems;
        const QList<QAction *> titles = main.menuBar()->actions();
        for (QAction *title : titles) {
            QMenu *menu = title->menu();
            if (!menu || !title->isVisible())
                continue;
            const QKeySequence alt = QKeySequence::mnemonic(title->text());
            if (alt.isEmpty()) {
                problems << QStringLiteral("the menu %1 has no letter").arg(title->text());
            } else {
                QTest::keyClick(&main, alt[0].key(), alt[0].keyboardModifiers());
                QTest::qWait(20);
                if (QApplication::activePopupWidget() != menu)
                    problems << QStringLiteral("%1 does not open the menu %2").arg(alt.toString(), title->text());
                if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
            }
            QMap<int, QList<QAction *>> byLetter;
            for (QAction *entry : menu->actions()) {
                // What the entry runs is not run here: this window's commands go.
                QObject::disconnect(entry, &QAction::triggered, &main, nullptr);
                const QKeySequence key = QKeySequence::mnemonic(entry->text());
                if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled() && !key.isEmpty())
                    byLetter[key[0].key()] << entry;
            }
            for (auto it = byLetter.cbegin(); it != byLetter.cend(); ++it) {
                QList<QAction *> triggered;
                const auto noted = QObject::connect(menu, &QMenu::triggered, [&triggered](QAction *a) { triggered << a; });
                menu->popup(main.mapToGlobal(QPoint(0, 0)));
                QVERIFY(QTest::qWaitForWindowExposed(menu));
                menu->setActiveAction(nullptr);
                QTest::keyClick(menu, Qt::Key(it.key()));
                const QString letter = QKeySequence(it.key()).toString();
                if (it.value().size() == 1 && triggered != it.value())
                    problems << QStringLiteral("%1 in the menu %2 does not run %3").arg(letter, title->text(), it.value().first()->text());
                if (it.value().size() > 1 && (!triggered.isEmpty() || !it.value().contains(menu->activeAction())))
                    problems << QStringLiteral("%1 in the menu %2 does not move among its entries").arg(letter, title->text());
                QObject::disconnect(noted);
                menu->close();
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n"))));
    }

    // The file dialog speaks Portuguese: no caption, button, column or kind
    // of entry of it in English.
    void fileDialogInPortuguese()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("imagens")));
        QFile file(dir.filePath(QStringLiteral("logo.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QFileDialog dialog(nullptr, QString(), dir.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(300); // the folder is read in the background
        QStringList texts;
        for (const QLabel *l : dialog.findChildren<QLabel *>())
            texts << l->text();
        for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
            texts << b->text() << b->toolTip();
        for (const QComboBox *c : dialog.findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i)
                texts << c->itemText(i);
        for (const QTreeView *view : dialog.findChildren<QTreeView *>()) {
            const QAbstractItemModel *m = view->model();
            for (int c = 0; c < m->columnCount(view->rootIndex()); ++c) {
                texts << m->headerData(c, Qt::Horizontal).toString();
                for (int r = 0; r < m->rowCount(view->rootIndex()); ++r)
                    texts << m->index(r, c, view->rootIndex()).data().toString();
            }
        }
        static const QStringList english{
            "Folder", "File", "Drive", "Shortcut", "Look in:", "File name:", "Files of type:", "Open", "Cancel",
            "Name", "Size", "Type", "Kind", "Date Modified", "Back", "Forward", "Parent Directory",
            "Create New Folder", "List View", "Detail View", "All Files (*)"};
        QStringList found;
        for (const QString &t : std::as_const(texts))
            if (english.contains(QString(t).remove(QLatin1Char('&')).trimmed()))
                found << t;
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral(", "))));
    }

    // After the login's first-access help closes, typing goes to the name.
    void loginHelpGivesBackTheName()
    {
        TFormProtecao login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QVERIFY(login.BtnAjuda->isVisible());
        QTimer::singleShot(0, [] {
            auto *help = qobject_cast<TFormAjuAcesso *>(QApplication::activeModalWidget());
            QVERIFY(help);
            QTest::mouseClick(help->BtnFechar, Qt::LeftButton);
        });
        QTest::mouseClick(login.BtnAjuda, Qt::LeftButton);
        // The window's own focus: the offscreen screen may leave no window active.
        QTRY_COMPARE(login.focusWidget(), static_cast<QWidget *>(login.EditNome));
    }

    // The ten pictures all stay on the screen at their size.
    void mainWindowPictures()
    {
        TForm1 main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QCOMPARE(main.frameGeometry().size(), ScreenChecks::ScreenSize); // maximised
        QCOMPARE(main.Figuras.size(), 10);
        for (QAbstractButton *picture : std::as_const(main.Figuras)) {
            QVERIFY2(picture->isVisible(), qPrintable(picture->objectName()));
            const QRect where(picture->mapTo(&main, QPoint(0, 0)), picture->size());
            QVERIFY2(main.rect().contains(where), qPrintable(picture->objectName()));
            QCOMPARE(picture->size(), QSize(102, 105));
        }
    }
};

int main(int argc, char **argv)
{
    ScreenChecks::useScreenSize();
    QApplication app(argc, argv);
    installAppLanguageAndStyle(app); // the program's own look and language
    TestScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
