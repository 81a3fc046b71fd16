// bench_serial_reader: how long the window's event loop waits while a
// barcode reader is polled on an idle line (a pseudo-terminal nobody writes
// to), against the same loop without a reader, in the same run: how late a
// 5 ms timer fires, while a poll timer reads the line every 20 ms (thirty times as often as
// the sale screen does). Prints the median and the 90th percentile of the
// delay (goal: under 2 ms at the 90th percentile) and the time one poll takes.
#include "BenchData.h"
#include "ports/SerialReader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

QTextStream out(stdout);

using BenchData::Spread;
using BenchData::spread;

// How late a 5 ms timer fires, tick after tick, for ms milliseconds: what
// a window waits for anything else to happen.
std::vector<double> loopDelays(int ms)
{
    const double period = 5;
    std::vector<double> delays;
    QElapsedTimer total, since;
    total.start();
    since.start();
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        delays.push_back(std::max(0.0, since.nsecsElapsed() / 1e6 - period));
        since.restart();
        if (total.elapsed() >= ms)
            loop.quit();
    });
    tick.start(int(period));
    loop.exec();
    return delays;
}
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        out << "falhou: sem pseudo-terminal\n";
        return 1;
    }
    const QString device = QString::fromLocal8Bit(::ptsname(master));

    SerialReader reader;
    QString error;
    if (!reader.open(device, QStringLiteral("2400,0,8,1"), PrinterPort::defaultDeviceMap(), &error)) {
        out << "falhou: " << error << '\n';
        return 1;
    }
    std::vector<double> polls;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        reader.read();
        polls.push_back(t.nsecsElapsed() / 1e6);
    });
    // Half a second each way in turns, so that what else the machine does
    // falls on both sides alike.
    std::vector<double> without, with;
    for (int round = 0; round < 8; ++round) {
        const std::vector<double> a = loopDelays(500);
        without.insert(without.end(), a.begin(), a.end());
        poll.start(20);
        const std::vector<double> b = loopDelays(500);
        poll.stop();
        with.insert(with.end(), b.begin(), b.end());
    }
    const Spread bare = spread(without), reading = spread(with);
    const Spread read = spread(polls);
    out << QString::asprintf("  atraso do laco de eventos   sem leitor %6.3f ms (p90 %6.3f)   com leitor %6.3f ms (p90 %6.3f)\n",
                             bare.median, bare.p90, reading.median, reading.p90);
    out << QString::asprintf("  uma leitura da porta ociosa %6.3f ms (p90 %6.3f), %zu leituras\n", read.median, read.p90, polls.size());
    out.flush();
    ::close(master);
    return 0;
}
