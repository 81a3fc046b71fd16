// The boxes of the registries that are bound to a money column or hold a
// code, in both areas, each typed into as a clerk does and confirmed with a
// click on the screen's button, and the row read back from the database:
// what the box refuses is told naming the box, and the row keeps what it
// held (a new row: nothing); no row gets an amount or a code that was not
// typed, neither the refused text read another way (1e308 as 1308, -5 as
// 5) nor an amount the keys passed through on the way to it (99999999 on
// the way to 999999999,99, 12 on the way to 12a).
#include "../rental/TitlesFixture.h"
#include "catalog/UnitCliente.h"
#include "catalog/UnitFilme.h"
#include "catalog/UnitGenero.h"
#include "catalog/UnitTabLocar.h"
#include "catalog/UnitTipos.h"
#include "catalog/Unitforne.h"
#include "shell/SharedState.h"
#include "stock/UnitEstIni.h"
#include "stock/UnitProd.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// Every text of the table, each typed over what the box holds.
const QStringList Typed = {"1e308", "-5", "999999999,99", "12a", "5x", "", "12"};

void typeOver(QLineEdit *box, const QString &text)
{
    box->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), box);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

void typeAndEnter(const QString &text)
{
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(box);
    typeOver(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A click takes the focus to the button before it presses it, so the box
// the clerk was in is left first.
void click(QPushButton *button)
{
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::mouseRelease(button, Qt::LeftButton);
}

QString notANumber(const QString &box) { return QStringLiteral("O valor de \"%1\" não é um número válido.").arg(box); }
QString notValid(const QString &text, const QString &box)
{
    return QStringLiteral("** \"%1\" não é um valor válido para %2").arg(text, box);
}
const QString NoCode = QStringLiteral("** O registro não foi gravado\nO campo \"Codigo\" precisa ser preenchido.");

} // namespace

class TestRegistryBoxes : public QObject
{
    Q_OBJECT
    TitlesFixture db;

    QString stored(const QString &sql) { return db.rows(sql).join(QLatin1Char(',')); }

    // A registry shown on the row of code, found as the clerk finds it (the
    // product file opens on it), typed into at box and confirmed.
    QString edited(QWidget &screen, QLineEdit *codeBox, const QString &code, QLineEdit *box, const QString &typed,
                   QPushButton *confirm, const QString &sql)
    {
        ReturnFixture::showActive(screen);
        if (!code.isEmpty())
            typeOver(codeBox, code);
        QTest::keyClick(codeBox, Qt::Key_Return);
        db.messages.clear();
        typeOver(box, typed);
        click(confirm);
        return stored(sql);
    }

    // Types into the box of a screen and confirms; what the row holds then.
    QString confirmed(const QString &box, const QString &typed)
    {
        if (box.startsWith(QLatin1String("customer"))) {
            TFormCliente s;
            return edited(s, s.EditCodigo, QStringLiteral("42"), s.EditLimite, typed, s.BtnConfirma,
                          QStringLiteral("SELECT CAPITAL FROM CLIENTES WHERE CODIGO = 42"));
        }
        if (box.startsWith(QLatin1String("copy"))) {
            TFormFilme s;
            return edited(s, s.EditCodigo, QStringLiteral("A1"), s.EditCusto, typed, s.BtnConfirme,
                          QStringLiteral("SELECT CUSTO FROM LOCACAO WHERE CODIGO = 'A1'"));
        }
        if (box.startsWith(QLatin1String("product"))) {
            TFormProd s;
            const QString column = box.endsWith(QLatin1String("cost"))    ? QStringLiteral("CUSTO")
                                   : box.endsWith(QLatin1String("price")) ? QStringLiteral("VALOR")
                                                                          : QStringLiteral("FORNECEDOR");
            QLineEdit *edit = column == QLatin1String("CUSTO")   ? s.EditCusto
                              : column == QLatin1String("VALOR") ? s.EditVenda
                                                                 : s.EditFornecedor;
            return edited(s, s.Edit1, QString(), edit, typed, s.BtnConfirme,
                          QStringLiteral("SELECT %1 FROM PRODUTOS WHERE CODIGO = '000001'").arg(column));
        }
        if (box == QLatin1String("price table value, row altered")) {
            TFormTabLocar screen;
            ReturnFixture::showActive(screen);
            click(screen.BtnAlterar);
            typeOver(screen.Boxes.at(2), typed);
            click(screen.BtnConfirmar);
            return stored(QStringLiteral("SELECT VALOR FROM LOCARTAB WHERE CODIGO = 1"));
        }
        // A new row of a code table, typed box by box.
        std::unique_ptr<CodeTableEditor> screen;
        QStringList boxes;
        QString sql;
        if (box.startsWith(QLatin1String("genre"))) {
            screen = std::make_unique<TFormGenero>();
            boxes = QStringList{typed, QStringLiteral("NOVELA")};
            sql = QStringLiteral("SELECT CODIGO, GENERO FROM GENERO WHERE GENERO = 'NOVELA'");
        } else if (box.startsWith(QLatin1String("type"))) {
            screen = std::make_unique<TFormTipos>();
            boxes = QStringList{typed, QStringLiteral("VINIL")};
            sql = QStringLiteral("SELECT CODIGO, NOME FROM LOCARTIP WHERE NOME = 'VINIL'");
        } else {
            screen = std::make_unique<TFormTabLocar>();
            const bool code = box.endsWith(QLatin1String("code"));
            boxes = QStringList{code ? typed : QStringLiteral("5"), QStringLiteral("SEMANAL"),
                                code ? QStringLiteral("2,50") : typed, QStringLiteral("7")};
            sql = QStringLiteral("SELECT CODIGO, NOME, VALOR, DIA FROM LOCARTAB WHERE NOME = 'SEMANAL'");
        }
        ReturnFixture::showActive(*screen);
        click(screen->BtnInserir);
        for (const QString &text : std::as_const(boxes))
            typeAndEnter(text);
        click(screen->BtnConfirmar);
        return stored(sql);
    }

private slots:
    void init()
    {
        QVERIFY(db.setUp());
        OperatorName = QStringLiteral("MARIA");
        QVERIFY(db.addCustomer(42, QStringLiteral("FULANO DE TAL")));
        QVERIFY(db.exec(QStringLiteral("UPDATE CLIENTES SET CAPITAL = 100 WHERE CODIGO = 42")));
        QVERIFY(db.addTitle(QStringLiteral("A1"), QStringLiteral("ALIEN"), 1));
        QVERIFY(db.exec(QStringLiteral("UPDATE LOCACAO SET CUSTO = 20 WHERE CODIGO = 'A1'")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNECEDOR (ID, CODIGO, NOME) VALUES (GEN_ID(FORNECEDOR, 1), 5, 'DISTRIBUIDORA SOL')")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PRODUTOS (ID, CODIGO, NOME, CUSTO, VALOR, FORNECEDOR, ESTGERAL) "
                                       "VALUES (GEN_ID(PRODUTOS, 1), '000001', 'CHOCOLATE', 1.5, 3, 7, 10)")));
        db.answer = QMessageBox::Yes;
    }
    void cleanup() { db.tearDown(); }

    void boundBoxes_data();
    void boundBoxes();
    void registryCodeBoxes_data();
    void registryCodeBoxes();
};

void TestRegistryBoxes::boundBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // the row's column(s) afterwards; empty: no row

    // The money boxes, and what the row held before.
    const struct { const char *box; const char *label; const char *held; const char *typedTwelve; } money[] = {
        {"customer limit", "Limite crédito", "100", "12"},
        {"copy cost", "Valor da Aquisição", "20", "12"},
        {"product cost", "Custo", "1.5", "12"},
        {"product price", "Venda ", "3", "12"},
        {"price table value, row altered", "Valor", "3.5", "12"},
        {"price table value, new row", "Valor", "5|SEMANAL|-|7", "5|SEMANAL|12|7"},
    };
    for (const auto &m : money) {
        const QString box = QString::fromUtf8(m.box);
        const QString label = QString::fromUtf8(m.label);
        const QString held = QString::fromUtf8(m.held);
        const bool newRow = held.contains(QLatin1Char('|'));
        const QString expected[][2] = {
            {notANumber(label), held},
            {QStringLiteral("O valor de \"%1\" não pode ser negativo.").arg(label), held},
            {QStringLiteral("O valor de \"%1\" passa do limite de 99999999,99.").arg(label), held},
            {notANumber(label), held},
            {notANumber(label), held},
            // An emptied box holds no amount, and the row none.
            {QString(), newRow ? held : QStringLiteral("-")},
            {QString(), QString::fromUtf8(m.typedTwelve)},
        };
        for (int i = 0; i < Typed.size(); ++i)
            QTest::addRow("%s: \"%s\"", m.box, qPrintable(Typed.at(i))) << box << Typed.at(i) << expected[i][0] << expected[i][1];
    }

    // The code box of the code tables: a new row stores the code typed, a
    // minus sign included, and none without one.
    const struct { const char *box; const char *row; } codes[] = {
        {"genre code", "%1|NOVELA"},
        {"type code", "%1|VINIL"},
        {"price table code", "%1|SEMANAL|2.5|7"},
    };
    for (const auto &c : codes) {
        const QString row = QString::fromUtf8(c.row);
        const QString expected[][2] = {
            {notValid(QStringLiteral("1e308"), QStringLiteral("Codigo")) + QLatin1Char('\n') + NoCode, QString()},
            {QString(), row.arg(QStringLiteral("-5"))},
            {notValid(QStringLiteral("999999999,99"), QStringLiteral("Codigo")) + QLatin1Char('\n') + NoCode, QString()},
            {notValid(QStringLiteral("12a"), QStringLiteral("Codigo")) + QLatin1Char('\n') + NoCode, QString()},
            {notValid(QStringLiteral("5x"), QStringLiteral("Codigo")) + QLatin1Char('\n') + NoCode, QString()},
            {NoCode, QString()},
            {QString(), row.arg(QStringLiteral("12"))},
        };
        for (int i = 0; i < Typed.size(); ++i)
            QTest::addRow("%s: \"%s\"", c.box, qPrintable(Typed.at(i)))
                << QString::fromUtf8(c.box) << Typed.at(i) << expected[i][0] << expected[i][1];
    }

    // The product's supplier is a code of no sign; the product keeps its 7.
    const QString fornecedor = QStringLiteral("Fornecedor");
    const QString expected[][2] = {
        {notValid(QStringLiteral("1e308"), fornecedor), QStringLiteral("7")},
        {notValid(QStringLiteral("-5"), fornecedor), QStringLiteral("7")},
        {notValid(QStringLiteral("999999999,99"), fornecedor), QStringLiteral("7")},
        {notValid(QStringLiteral("12a"), fornecedor), QStringLiteral("7")},
        {notValid(QStringLiteral("5x"), fornecedor), QStringLiteral("7")},
        {QString(), QStringLiteral("-")},
        {QString(), QStringLiteral("12")},
    };
    for (int i = 0; i < Typed.size(); ++i)
        QTest::addRow("product supplier: \"%s\"", qPrintable(Typed.at(i)))
            << QStringLiteral("product supplier") << Typed.at(i) << expected[i][0] << expected[i][1];
}

void TestRegistryBoxes::boundBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    QCOMPARE(confirmed(box, typed), stored);
    QCOMPARE(db.messages.join(QLatin1Char('\n')), message);
}

// The plain code boxes of the registries, bound to nothing: leaving one
// looks the code up, and an unknown one is registered at the question's
// Yes, as typed (in capitals for text codes, padded for numeric product
// codes); a text that is no code of a numeric registry registers nothing.
void TestRegistryBoxes::registryCodeBoxes_data()
{
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("codes"); // the registry's codes afterwards

    const struct { const char *registry; const char *codes[7]; } registries[] = {
        // Letters, or no text, close the customer registry before its button.
        {"customer", {"42", "-5,42", "42", "42", "42", "42", "12,42"}},
        {"supplier", {"5", "-5,5", "5", "5", "5", "5", "5,12"}},
        // An empty code box closes the title registry too.
        {"copy", {"1E308,A1", "-5,A1", "999999999,99,A1", "12A,A1", "5X,A1", "A1", "12,A1"}},
        {"product", {"000001,1E308", "-000005,000001", "000001,999999999,99", "000001,12A", "000001,5X", "000001",
                     "000001,000012"}},
    };
    for (const auto &r : registries)
        for (int i = 0; i < Typed.size(); ++i)
            QTest::addRow("%s: \"%s\"", r.registry, qPrintable(Typed.at(i)))
                << QString::fromLatin1(r.registry) << Typed.at(i) << QString::fromLatin1(r.codes[i]);
}

void TestRegistryBoxes::registryCodeBoxes()
{
    QFETCH(QString, registry);
    QFETCH(QString, typed);
    QFETCH(QString, codes);
    std::unique_ptr<QDialog> screen;
    QLineEdit *code = nullptr;
    QPushButton *confirm = nullptr;
    QString table;
    const auto use = [&](QDialog *s, QLineEdit *codeBox, QPushButton *button, const char *name) {
        screen.reset(s);
        code = codeBox;
        confirm = button;
        table = QString::fromLatin1(name);
    };
    if (registry == QLatin1String("customer")) {
        auto *s = new TFormCliente;
        use(s, s->EditCodigo, s->BtnConfirma, "CLIENTES");
    } else if (registry == QLatin1String("supplier")) {
        auto *s = new TFormForne;
        use(s, s->EditCodigo, s->BtnConfirme, "FORNECEDOR");
    } else if (registry == QLatin1String("copy")) {
        auto *s = new TFormFilme;
        use(s, s->EditCodigo, s->BtnConfirme, "LOCACAO");
    } else {
        auto *s = new TFormProd;
        use(s, s->Edit1, s->BtnConfirme, "PRODUTOS");
    }
    // A new product's confirmation asks its first stock, not given here.
    QTimer noStock;
    connect(&noStock, &QTimer::timeout, this, [] {
        if (auto *initial = qobject_cast<TFormEstIni *>(QApplication::activeModalWidget()))
            initial->reject();
    });
    noStock.start(5);
    ReturnFixture::showActive(*screen);
    typeOver(code, typed);
    QTest::keyClick(code, Qt::Key_Return);
    QTest::qWait(0); // a screen closes itself once the look-up has returned
    // A code box left holding no code keeps the focus, so the button is
    // pressed without taking it.
    if (screen->isVisible())
        confirm->click();
    QCOMPARE(stored(QStringLiteral("SELECT CODIGO FROM %1 ORDER BY CODIGO").arg(table)), codes);
}

QTEST_MAIN(TestRegistryBoxes)
#include "tst_registry_boxes.moc"
