#include "ports/SerialReader.h"

#include "base/Windows1252.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(serialLog, "dravune.serial", QtInfoMsg)

namespace {

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// What one read of the port takes, and the most the port keeps unread.
constexpr qint64 ReadChunk = 4096;

// The parity codes in the order of their digits (0 none .. 4 space) and of
// the mode command's letters.
std::optional<QSerialPort::Parity> parityOf(const QString &item)
{
    static const QSerialPort::Parity codes[] = {QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity,
                                                QSerialPort::MarkParity, QSerialPort::SpaceParity};
    if (item.size() != 1)
        return std::nullopt;
    const QChar c = item.at(0).toLower();
    qsizetype at = QStringLiteral("01234").indexOf(c);
    if (at < 0)
        at = QStringLiteral("noems").indexOf(c);
    if (at < 0)
        return std::nullopt;
    return codes[at];
}

// What the line is set to before it is opened: opening resets it, and a
// settings text with a wrong item, or items left out, must leave the line
// (or those items) as they were.
SerialReader::LineSettings lineNow(const QString &path)
{
    SerialReader::LineSettings s;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return s;
    termios tio;
    if (::isatty(fd) && ::tcgetattr(fd, &tio) == 0) {
        static const std::pair<speed_t, qint32> speeds[] = {
            {B50, 50},       {B75, 75},       {B110, 110},     {B134, 134},       {B150, 150},       {B200, 200},
            {B300, 300},     {B600, 600},     {B1200, 1200},   {B1800, 1800},     {B2400, 2400},     {B4800, 4800},
            {B9600, 9600},   {B19200, 19200}, {B38400, 38400}, {B57600, 57600},   {B115200, 115200}, {B230400, 230400},
            {B460800, 460800}, {B921600, 921600}};
        const speed_t speed = ::cfgetispeed(&tio);
        for (const auto &[code, baud] : speeds)
            if (code == speed)
                s.baud = baud;
        if (!(tio.c_cflag & PARENB))
            s.parity = QSerialPort::NoParity;
        else if (tio.c_cflag & CMSPAR)
            s.parity = (tio.c_cflag & PARODD) ? QSerialPort::MarkParity : QSerialPort::SpaceParity;
        else
            s.parity = (tio.c_cflag & PARODD) ? QSerialPort::OddParity : QSerialPort::EvenParity;
        switch (tio.c_cflag & CSIZE) {
        case CS5: s.dataBits = QSerialPort::Data5; break;
        case CS6: s.dataBits = QSerialPort::Data6; break;
        case CS7: s.dataBits = QSerialPort::Data7; break;
        default: s.dataBits = QSerialPort::Data8; break;
        }
        s.stopBits = (tio.c_cflag & CSTOPB) ? QSerialPort::TwoStop : QSerialPort::OneStop;
    }
    ::close(fd);
    return s;
}

}

bool SerialReader::parseSettings(const QString &text, LineSettings *settings, QString *refused)
{
    *settings = LineSettings();
    auto refuse = [&](const char *what, const QString &item) {
        if (refused)
            *refused = QStringLiteral("%1 '%2'").arg(QLatin1String(what), item);
        return false;
    };
    const QStringList items = text.split(QLatin1Char(','));
    if (items.size() > 4)
        return refuse("item a mais", items.mid(4).join(QLatin1Char(',')));
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items.at(i).trimmed();
        if (item.isEmpty())
            continue; // left out: the line keeps what it had
        bool ok = false;
        switch (i) {
        case 0: {
            const qint32 baud = item.toInt(&ok);
            if (!ok || baud <= 0)
                return refuse("velocidade", item);
            settings->baud = baud;
            break;
        }
        case 1:
            settings->parity = parityOf(item);
            if (!settings->parity)
                return refuse("paridade", item);
            break;
        case 2: {
            const int bits = item.toInt(&ok);
            if (!ok || bits < 5 || bits > 8)
                return refuse("bits de dados", item);
            settings->dataBits = QSerialPort::DataBits(bits);
            break;
        }
        case 3:
            if (item == QLatin1String("1"))
                settings->stopBits = QSerialPort::OneStop;
            else if (item == QLatin1String("1.5") || item == QLatin1String("1,5"))
                settings->stopBits = QSerialPort::OneAndHalfStop;
            else if (item == QLatin1String("2"))
                settings->stopBits = QSerialPort::TwoStop;
            else
                return refuse("bits de parada", item);
            break;
        }
    }
    return true;
}

SerialReader::SerialReader(QObject *parent)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(QuietGapMs);
    connect(&m_quiet, &QTimer::timeout, this, &SerialReader::quietTimeout);
}

SerialReader::~SerialReader() { close(); }

bool SerialReader::open(const QString &portName, const QString &settingsText, const PrinterPort::DeviceMap &map,
                        QString *error)
{
    close();
    const QString path = PrinterPort::devicePath(portName, map).trimmed();
    // Read before the port is opened: opening sets the line to the port's
    // defaults, and shuts other openers out.
    const LineSettings before = path.isEmpty() ? LineSettings() : lineNow(path);
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(path);
    // Read and write, as the line was always opened, though nothing is written.
    if (path.isEmpty() || !port->open(QIODevice::ReadWrite)) {
        if (error)
            *error = path.isEmpty() ? QStringLiteral("Porta não informada") : port->errorString();
        return false;
    }
    // Settings are applied whole or not at all, so that a text with one
    // wrong item does not leave the line half changed.
    LineSettings s;
    QString refused;
    if (!parseSettings(settingsText, &s, &refused)) {
        qCWarning(serialLog, "%s: configuração \"%s\" recusada (%s); a porta fica como estava", qPrintable(portName),
                  qPrintable(settingsText), qPrintable(refused));
        s = LineSettings();
    }
    auto apply = [&](bool ok, const char *what, const QString &value) {
        if (!ok)
            qCWarning(serialLog, "%s: a porta não aceitou %s '%s' de \"%s\": %s", qPrintable(portName), what,
                      qPrintable(value), qPrintable(settingsText), qPrintable(port->errorString()));
    };
    const QStringList items = settingsText.split(QLatin1Char(','));
    if (const auto baud = s.baud ? s.baud : before.baud)
        apply(port->setBaudRate(*baud), "velocidade", items.value(0).trimmed());
    if (const auto parity = s.parity ? s.parity : before.parity)
        apply(port->setParity(*parity), "paridade", items.value(1).trimmed());
    if (const auto bits = s.dataBits ? s.dataBits : before.dataBits)
        apply(port->setDataBits(*bits), "bits de dados", items.value(2).trimmed());
    if (const auto stops = s.stopBits ? s.stopBits : before.stopBits)
        apply(port->setStopBits(*stops), "bits de parada", items.value(3).trimmed());
    port->clearError();
    // What waits unread in the port stays small whatever the line sends.
    port->setReadBufferSize(ReadChunk);
    connect(port.get(), &QSerialPort::readyRead, this, &SerialReader::collect);
    connect(port.get(), &QSerialPort::errorOccurred, this, &SerialReader::portError);
    m_port = std::move(port);
    m_portName = portName;
    m_received = 0;
    forget();
    return true;
}

bool SerialReader::isOpen() const { return m_port && m_port->isOpen(); }

SerialReader::LineSettings SerialReader::lineSettings() const
{
    LineSettings s;
    if (isOpen()) {
        s.baud = m_port->baudRate();
        s.parity = m_port->parity();
        s.dataBits = m_port->dataBits();
        s.stopBits = m_port->stopBits();
    }
    return s;
}

void SerialReader::close()
{
    if (m_port) {
        m_port->disconnect(this);
        m_port->close();
        m_port.reset();
    }
    forget();
}

void SerialReader::forget()
{
    m_pending.clear();
    m_ended = m_dropping = false;
    m_quiet.stop();
    m_scan.reset();
}

void SerialReader::setLongestScan(int bytes) { m_longest = std::clamp(bytes, 1, int(MaxScan)); }

// A port whose device went away is closed and told once, and nothing of
// what it held is handed out. Qt tells a device removed as a resource
// error, and a line hung up (its other end gone) as a read error, again on
// every turn of the event loop: either way nothing will come from it.
void SerialReader::portError(QSerialPort::SerialPortError error)
{
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !m_port)
        return;
    const QString reason = m_port->errorString();
    qCWarning(serialLog, "%s: a porta deixou de responder (%s) depois de %lld bytes e foi fechada", qPrintable(m_portName),
              qPrintable(reason), m_received);
    // The port is the sender: it goes once its signal is over.
    QSerialPort *port = m_port.release();
    port->disconnect(this);
    port->close();
    port->deleteLater();
    forget();
    emit lost(reason);
}

void SerialReader::collect()
{
    while (isOpen()) {
        const QByteArray bytes = m_port->read(ReadChunk);
        if (bytes.isEmpty())
            return;
        m_received += bytes.size();
        take(bytes);
        if (m_dropping || !m_pending.isEmpty())
            m_quiet.start();
    }
}

// Runs of bytes into scans: each up to its line end, the line ends that
// follow it kept with it (CR LF is one end); a line end alone belongs to the
// scan before it, read already.
void SerialReader::take(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (isLineEnd(c)) {
            if (m_dropping) {
                m_dropping = false; // the end of the run too long, dropped with it
            } else if (!m_pending.isEmpty() && m_pending.size() < m_longest + 2) {
                m_pending += c;
                m_ended = true;
            }
            continue;
        }
        if (m_ended)
            finish();
        if (m_dropping)
            continue;
        if (m_pending.size() >= m_longest) {
            qCWarning(serialLog, "%s: leitura de mais de %d bytes sem fim de linha descartada", qPrintable(m_portName), m_longest);
            m_pending.clear();
            m_dropping = true;
            continue;
        }
        m_pending += c;
    }
    if (m_ended)
        finish();
}

// The run taken so far is a scan, in place of any not read yet.
void SerialReader::finish()
{
    m_scan = m_pending;
    m_pending.clear();
    m_ended = false;
}

// Bytes the port or the line holds that were not taken yet.
bool SerialReader::bytesWaiting() const
{
    if (!isOpen())
        return false;
    if (m_port->bytesAvailable() > 0)
        return true;
    int waiting = 0;
    return ::ioctl(m_port->handle(), FIONREAD, &waiting) == 0 && waiting > 0;
}

// A run the line has been quiet after is over: a scan without a line end,
// or the end of one too long. Bytes still waiting (the window was busy)
// belong to the run.
void SerialReader::quietTimeout()
{
    if (bytesWaiting()) {
        collect();
        m_quiet.start();
        return;
    }
    if (m_dropping)
        m_dropping = false;
    else if (!m_pending.isEmpty())
        finish();
}

QString SerialReader::read()
{
    if (!isOpen())
        return QString();
    collect();
    if (!m_scan)
        return QString();
    const QByteArray scan = *m_scan;
    m_scan.reset();
    return Windows1252::decode(scan);
}
