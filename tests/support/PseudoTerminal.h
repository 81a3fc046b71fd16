#pragma once
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// A serial line as a printer or a barcode reader sees it: a pair of
// pseudo-terminals joined by socat. What the program writes to portEnd() is
// read back from the other end, and what write() sends there the program
// reads from portEnd().
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;
    ~PseudoTerminal()
    {
        if (m_reader >= 0)
            ::close(m_reader);
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished();
        }
    }

    // False with the reason when socat cannot be started (the test skips).
    bool start(QString *why)
    {
        m_socat.setReadChannel(QProcess::StandardError);
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                QStringLiteral("pty,raw,echo=0"), QStringLiteral("pty,raw,echo=0")});
        if (!m_socat.waitForStarted()) {
            *why = QStringLiteral("socat is not installed");
            return false;
        }
        const QRegularExpression re(QStringLiteral("PTY is (\\S+)"));
        QByteArray log;
        while (m_ends.size() < 2 && m_socat.waitForReadyRead(10000)) {
            log += m_socat.readAllStandardError();
            m_ends.clear();
            for (auto it = re.globalMatch(QString::fromUtf8(log)); it.hasNext();)
                m_ends << it.next().captured(1);
        }
        // Both ends exist before the test goes on.
        while (!log.contains("starting data transfer loop") && m_socat.waitForReadyRead(10000))
            log += m_socat.readAllStandardError();
        if (m_ends.size() < 2) {
            *why = QStringLiteral("socat gave no pseudo-terminals");
            return false;
        }
        m_reader = ::open(QFile::encodeName(m_ends[1]).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_reader < 0) {
            *why = QStringLiteral("the reading end cannot be opened");
            return false;
        }
        return true;
    }

    QString portEnd() const { return m_ends.value(0); }

    // What came out at the other end, until size bytes came or nothing more
    // comes for timeoutMs.
    QByteArray read(qsizetype size, int timeoutMs = 10000)
    {
        QByteArray got;
        pollfd pfd{m_reader, POLLIN, 0};
        while (got.size() < size && ::poll(&pfd, 1, timeoutMs) > 0) {
            char buf[256];
            const ssize_t n = ::read(m_reader, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
            else if (n == 0)
                break;
        }
        return got;
    }

    // Sends bytes from the other end, as a reader sends a scan.
    bool write(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::write(m_reader, bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // As much of bytes as the line takes now, without waiting: the count
    // taken, 0 while the line is full (the other end has to read first).
    qsizetype writeSome(const QByteArray &bytes)
    {
        const ssize_t n = ::write(m_reader, bytes.constData(), size_t(bytes.size()));
        return n > 0 ? qsizetype(n) : 0;
    }

    // The line goes away as an unplugged device does: both ends vanish.
    void unplug()
    {
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            m_socat.waitForFinished();
        }
    }

private:
    QProcess m_socat;
    QStringList m_ends;
    int m_reader = -1;
};
