#include "base/AppError.h"
#include "widgets/Application.h"
#include "widgets/Messages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <stdexcept>

// An exception that escapes a slot or an event handler is told to the
// operator and the program goes on; it never ends the program.
class TestApplication : public QObject
{
    Q_OBJECT
    QStringList told;

private slots:
    void init()
    {
        told.clear();
        Messages::setResponder([this](const Messages::Request &r) {
            told << r.text;
            return QMessageBox::Ok;
        });
    }
    void cleanup() { Messages::setResponder({}); }

    void fromASlot()
    {
        QPushButton button;
        connect(&button, &QPushButton::clicked, [] { throw ConversionError(QStringLiteral("'32/13/24' não é uma data válida")); });
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::mouseClick(&button, Qt::LeftButton);
        QTRY_COMPARE(told, QStringList{"'32/13/24' não é uma data válida"});
        // The program goes on: the same button works the next time.
        QTest::mouseClick(&button, Qt::LeftButton);
        QTRY_COMPARE(told.size(), 2);
    }

    void fromAKeyHandlerAndATimer()
    {
        QLineEdit edit;
        struct Thrower : QObject
        {
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    throw std::runtime_error("falha");
                return false;
            }
        } thrower;
        edit.installEventFilter(&thrower);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QTest::keyClick(&edit, Qt::Key_A);
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(QStringLiteral("Erro inesperado")) && told.first().contains(QStringLiteral("falha")),
                 qPrintable(told.first()));
        QTimer::singleShot(0, [] { throw 7; });
        QTRY_COMPARE(told.size(), 2);
        QVERIFY(told.last().contains(QStringLiteral("Erro inesperado")));
    }

    // Failures that come together give one box, not a pile of them.
    void oneBoxAtATime()
    {
        for (int i = 0; i < 5; ++i)
            QTimer::singleShot(0, [] { throw AppError(QStringLiteral("de novo")); });
        QTest::qWait(50);
        QCOMPARE(told, QStringList{"de novo"});
    }
};

int main(int argc, char **argv)
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Application.moc"
