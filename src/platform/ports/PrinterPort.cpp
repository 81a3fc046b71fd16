#include "ports/PrinterPort.h"

#include "base/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PrinterPort::PrinterPort() = default;

PrinterPort::~PrinterPort() { close(); }

PrinterPort::DeviceMap PrinterPort::defaultDeviceMap()
{
    DeviceMap map;
    for (int i = 1; i <= 4; ++i)
        map.insert(QStringLiteral("LPT%1").arg(i), QStringLiteral("/dev/lp%1").arg(i - 1));
    for (int i = 1; i <= 5; ++i)
        map.insert(QStringLiteral("COM%1").arg(i), QStringLiteral("/dev/ttyS%1").arg(i - 1));
    return map;
}

PrinterPort::DeviceMap PrinterPort::parseDeviceMap(const QStringList &lines)
{
    DeviceMap map = defaultDeviceMap();
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed().toUpper();
        const QString path = line.mid(eq + 1).trimmed();
        if (map.contains(name) && !path.isEmpty())
            map.insert(name, path);
    }
    return map;
}

QString PrinterPort::devicePath(const QString &name, const DeviceMap &map)
{
    const QString key = name.trimmed().toUpper();
    const auto it = map.constFind(key);
    return it != map.constEnd() ? *it : name;
}

QByteArray PrinterPort::encodeLine(const QString &line)
{
    return Windows1252::encode(line) + QByteArrayLiteral("\r\n");
}

bool PrinterPort::open(const QString &name, const DeviceMap &map, QString *error)
{
    close();
    const QString path = devicePath(name, map);
    if (path.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("Porta não informada");
        return false;
    }
    // Never O_CREAT: a port name that means nothing here must not leave a
    // file behind. O_NONBLOCK only for the open itself, which on a serial
    // line would otherwise wait for a carrier the printer may never raise.
    int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    // A plain file standing for the printer holds one printout, not the tail
    // of a longer one before it.
    if (QFileInfo(path).isFile())
        flags |= O_TRUNC;
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    termios tio;
    if (::isatty(fd) && ::tcgetattr(fd, &tio) == 0) {
        // A terminal line would otherwise turn our LF into CR LF, and wait on
        // modem lines a printer does not drive: the printer must get exactly
        // the bytes of the line.
        tio.c_oflag &= ~OPOST;
        tio.c_cflag |= CLOCAL;
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    auto f = std::make_unique<QFile>(path);
    if (!f->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        if (error)
            *error = f->errorString();
        ::close(fd);
        return false;
    }
    file = std::move(f);
    return true;
}

bool PrinterPort::isOpen() const { return file && file->isOpen(); }

bool PrinterPort::writeLine(const QString &line, QString *error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("Porta não aberta");
        return false;
    }
    const QByteArray bytes = encodeLine(line);
    if (file->write(bytes) != bytes.size()) {
        if (error)
            *error = file->errorString();
        return false;
    }
    return true;
}

void PrinterPort::close()
{
    if (file) {
        file->close();
        file.reset();
    }
}
