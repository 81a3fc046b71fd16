#include "files/Jpeg.h"
#include "files/LineFile.h"
#include "files/Picture.h"
#include "files/SafeFile.h"
#include "print/Printing.h"
#include "report/ReportDocument.h"
#include "report/ReportExporter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using Writer = std::function<bool(const QString &path, QString *error)>;
Q_DECLARE_METATYPE(Writer)

// Every whole-file writer on a full disk: the old file stays as it was and
// the writer says why. Run on a small file system of its own, filled up
// (a tmpfs mounted for the test, where the test may mount one), and, so that
// it runs everywhere, under a limit on the size of the files this process
// writes: a write past it fails as one on a full disk does.
class TestSafeFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString mountPoint;
    bool mounted = false;
    const QByteArray old = QByteArrayLiteral("conteudo anterior\r\n");

    static ReportDocument sampleReport()
    {
        ReportDocument doc;
        doc.title = QStringLiteral("Relatorio");
        ReportPage page;
        for (int i = 0; i < 200; ++i) {
            ReportItem item;
            item.rect = QRectF(10, 10 + i, 150, 5);
            item.text = QStringLiteral("Linha %1 do relatório com algum texto para ocupar espaço").arg(i);
            page.items << item;
        }
        doc.pages << page;
        return doc;
    }

    static QImage sampleImage()
    {
        QImage image(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, ((x ^ y) * 5) % 256));
        return image;
    }

    void fillUp()
    {
        QFile filler(mountPoint + QStringLiteral("/enchimento"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        const QByteArray byte(1, 'x');
        while (filler.write(byte) == 1) {
        }
    }

private slots:
    void initTestCase()
    {
        mountPoint = dir.filePath(QStringLiteral("cheio"));
        QVERIFY(QDir().mkpath(mountPoint));
        mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                              QStringLiteral("-o"), QStringLiteral("size=256k"),
                                                              QStringLiteral("tmpfs"), mountPoint}) == 0;
        // Past the file size limit a write fails (EFBIG) instead of ending
        // the process.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void cleanupTestCase()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {mountPoint});
    }

    void init()
    {
        for (const QString &f : QDir(mountPoint).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(mountPoint + QLatin1Char('/') + f);
    }

    static QString writeOld(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return f.errorString();
        return QString();
    }

    static QByteArray contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArrayLiteral("<unreadable>");
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<Writer>("write");
        const QImage image = sampleImage();
        QTest::newRow("line file") << Writer([](const QString &p, QString *e) {
            return LineFile::save(p, QStringList(400, QStringLiteral("uma linha de configuração")), e);
        });
        QTest::newRow("JPEG") << Writer([image](const QString &p, QString *e) { return Jpeg::write(image, p, 95, e); });
        QTest::newRow("picture") << Writer([image](const QString &p, QString *e) {
            return Picture::fromImage(image, PictureKind::Bitmap).save(p, e);
        });
        // The text viewer printing to a PDF file.
        QTest::newRow("printed PDF") << Writer([](const QString &p, QString *e) {
            QTextDocument doc;
            doc.setPlainText(QStringList(300, QStringLiteral("Linha do relatório com algum texto para ocupar espaço")).join(QLatin1Char('\n')));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(p);
            return Printing::printDocument(doc, printer, QStringLiteral("Relatorio"), e);
        });
        for (const auto &[name, format] : {std::pair{"report PDF", ExportFormat::Pdf}, std::pair{"report text", ExportFormat::Text},
                                           std::pair{"report HTML", ExportFormat::Html},
                                           std::pair{"report spreadsheet", ExportFormat::Spreadsheet},
                                           std::pair{"report rich text", ExportFormat::RichText}}) {
            QTest::newRow(name) << Writer([format](const QString &p, QString *e) {
                return ReportExporter::write(sampleReport(), format, p, e);
            });
        }
    }

    void fullDiskKeepsTheOldFile()
    {
        if (!mounted)
            QSKIP("no small file system can be mounted here; the file size limit stands in for it");
        QFETCH(Writer, write);
        const QString path = mountPoint + QStringLiteral("/alvo");
        QCOMPARE(writeOld(path, old), QString());
        fillUp();
        QString error;
        QVERIFY(!write(path, &error));
        QVERIFY2(error.contains(u"espaço"), qPrintable(error));
        QCOMPARE(contents(path), old);
        // Nothing of the attempt is left beside it.
        QCOMPARE(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("alvo"), QStringLiteral("enchimento")}));
    }

    void sizeLimitKeepsTheOldFile_data() { fullDiskKeepsTheOldFile_data(); }

    // Every writer's output is far past the limit, the old file well within it.
    void sizeLimitKeepsTheOldFile()
    {
        QFETCH(Writer, write);
        QTemporaryDir own;
        const QString path = own.filePath(QStringLiteral("alvo"));
        QCOMPARE(writeOld(path, old), QString());
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        small.rlim_cur = 2048;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        QString error;
        const bool written = write(path, &error);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &saved), 0);
        QVERIFY(!written);
        // A writer that failed in a working file of its own says so in its
        // own words; either way there is a reason.
        QVERIFY2(!error.trimmed().isEmpty(), "the failure was given without a reason");
        QCOMPARE(contents(path), old);
        QCOMPARE(QDir(own.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("alvo")});
    }

    // With room, the same writer replaces the file whole.
    void roomReplacesTheFile()
    {
        const QString path = dir.filePath(QStringLiteral("telefone.INI"));
        QVERIFY(LineFile::save(path, {QStringLiteral("1111")}));
        QString error;
        QVERIFY2(SafeFile::write(path, QByteArrayLiteral("2222\r\n"), &error), qPrintable(error));
        QCOMPARE(LineFile::read(path, 0), QStringLiteral("2222"));
        // A filler that fails leaves the old file and gives its own reason.
        QVERIFY(!SafeFile::write(path, [](QIODevice &d, QString *e) {
            d.write("meio");
            *e = QStringLiteral("o desenho falhou");
            return false;
        }, &error));
        QCOMPARE(error, QStringLiteral("o desenho falhou"));
        QCOMPARE(LineFile::read(path, 0), QStringLiteral("2222"));
    }
};

QTEST_MAIN(TestSafeFile)
#include "tst_safefile.moc"
