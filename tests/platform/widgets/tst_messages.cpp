/*
 * Tests Messages::askYesNo, first through a responder installed with setResponder and then through
 * the real QMessageBox. With a responder, each request's text, title, buttons, default button and
 * icon are recorded, and the button the responder returns decides the result. Without one, a
 * zero-delay timer finds the modal box while askYesNo is blocked in it, reads the box's captions,
 * default button, icon, text and title, and then presses a key to close it. cleanup clears the
 * responder after every row, so realBox always meets a real box.
 */
#include "widgets/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString caption(const QAbstractButton *button)
{
    // Removes '&' mnemonic markers, so a button captioned with one compares equal to its plain
    // text. A missing button gives an empty string, which then fails the caption compare.
    return button ? button->text().remove(QLatin1Char('&')) : QString();
}

} // namespace

class TestMessages : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { Messages::setResponder({}); }

    void responderAnswers_data();
    void responderAnswers();
    void realBox_data();
    void realBox();
};

void TestMessages::responderAnswers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("defaultYes");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("yes");

    // Padding, frame characters and newlines check that the text reaches the request unchanged.
    QTest::newRow("yes to a framed text") << "|       CPF/CNPJ ja Cadastrado no sistema...       |" << false << int(QMessageBox::Yes) << true;
    QTest::newRow("no, spaces at both ends") << "    Deseja Excluir Este Registro ?    " << false << int(QMessageBox::No) << false;
    QTest::newRow("default yes, answered no") << "** Confirma a locação?\n** Segunda linha" << true << int(QMessageBox::No) << false;
    // Only Yes counts as yes: NoButton returns false even when the default is Yes.
    QTest::newRow("no button is no yes") << "Excluir Usuario?" << true << int(QMessageBox::NoButton) << false;
}

void TestMessages::responderAnswers()
{
    QFETCH(QString, text);
    QFETCH(bool, defaultYes);
    QFETCH(int, answer);
    QFETCH(bool, yes);

    QList<Messages::Request> seen;
    // The lambda captures answer and seen by reference, and converts the int column back to a
    // StandardButton.
    Messages::setResponder([&](const Messages::Request &request) {
        seen.append(request);
        return QMessageBox::StandardButton(answer);
    });
    QCOMPARE(Messages::askYesNo(text, QStringLiteral("Confirma"), defaultYes), yes);

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).text, text);
    QCOMPARE(seen.at(0).title, QStringLiteral("Confirma"));
    // The buttons are always Yes and No; only the default follows defaultYes.
    QCOMPARE(seen.at(0).buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(seen.at(0).defaultButton, defaultYes ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(seen.at(0).icon, Messages::Icon::Question);
}

void TestMessages::realBox_data()
{
    QTest::addColumn<bool>("defaultYes");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("yes");

    // Return picks whichever button is default. Escape gives No even when Yes is the default. The
    // letter keys pick their buttons whatever the default is.
    QTest::newRow("Enter takes the default No") << false << int(Qt::Key_Return) << false;
    QTest::newRow("Enter takes the default Sim") << true << int(Qt::Key_Return) << true;
    QTest::newRow("Escape is Não") << true << int(Qt::Key_Escape) << false;
    QTest::newRow("S answers Sim") << false << int(Qt::Key_S) << true;
    QTest::newRow("N answers Não") << true << int(Qt::Key_N) << false;
}

void TestMessages::realBox()
{
    QFETCH(bool, defaultYes);
    QFETCH(int, key);
    QFETCH(bool, yes);

    const QString text = QStringLiteral("      Cliente Nao Cadastrado      ");
    QString shownText, title, yesCaption, noCaption;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // A zero-delay timer can only fire once askYesNo enters the box's modal event loop. If the
    // active modal widget is not a QMessageBox, nothing is captured and the compares below fail.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        shownText = box->text();
        title = box->windowTitle();
        yesCaption = caption(box->button(QMessageBox::Yes));
        noCaption = caption(box->button(QMessageBox::No));
        // Converts the default push button back to its StandardButton, so it can be compared with
        // the enum.
        defaultButton = box->standardButton(box->defaultButton());
        icon = box->icon();
        // The key ends the box's event loop, which lets askYesNo return its answer.
        QTest::keyClick(box, Qt::Key(key));
    });
    const bool answer = Messages::askYesNo(text, QStringLiteral("Cadastra?"), defaultYes);

    QCOMPARE(yesCaption, QStringLiteral("Sim"));
    QCOMPARE(noCaption, QStringLiteral("Não"));
    QCOMPARE(defaultButton, defaultYes ? QMessageBox::Yes : QMessageBox::No);
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(shownText, text);
    QCOMPARE(title, QStringLiteral("Cadastra?"));
    QCOMPARE(answer, yes);
}

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
