#pragma once
#include "ports/PrinterPort.h"

#include <QByteArray>
#include <QTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <memory>
#include <optional>

// What the serial reader logs: a settings item the line could not take, a
// scan dropped for its length, the line lost.
Q_DECLARE_LOGGING_CATEGORY(serialLog)

// A barcode reader on a serial line: the line is only read, never written.
//
// The port is named as the store's settings always named it: COM1..COM5 go
// through the same device map as the printer ports (PrinterPort), anything
// else is taken as a device path. The line settings come as one text in the
// mode-command form "2400,0,7,1": speed, parity, data bits, stop bits. The
// parity is a digit (0 none, 1 odd, 2 even, 3 mark, 4 space) or a letter
// (n, o, e, m, s); stop bits are 1, 1.5 or 2; items left out keep what the
// line had.
//
// Bytes are taken as they come, by the event loop (the window never waits on
// the line), and kept until a scan is whole: up to a carriage return or line
// feed, or until the line has been quiet for QuietGapMs, so a code that
// arrives in two pieces is read as one. Quiet means nothing waits on the
// line either: a window busy for a while finds the rest of a scan there,
// and the scan stays whole.
//
// A scan stands for what the operator last scanned: a newer whole scan
// takes the place of one not read yet, so nothing that came before it (noise
// on the line, a scan nobody read) is handed out after it. A run longer
// than the longest scan is no scan: it is dropped as it comes, up to its end,
// with one log line, and what the line keeps stays within that length.
class SerialReader : public QObject
{
    Q_OBJECT
public:
    // A reader sends a code within a few milliseconds; an operator scans the
    // next one far later than this.
    static constexpr int QuietGapMs = 100;
    // The most one scan holds unless setLongestScan says less.
    static constexpr int MaxScan = 255;

    struct LineSettings
    {
        std::optional<qint32> baud;
        std::optional<QSerialPort::Parity> parity;
        std::optional<QSerialPort::DataBits> dataBits;
        std::optional<QSerialPort::StopBits> stopBits;
    };
    // The settings text item by item; false, with the item that is no
    // setting (e.g. "parity 'x'"), when one is not.
    static bool parseSettings(const QString &text, LineSettings *settings, QString *refused = nullptr);

    explicit SerialReader(QObject *parent = nullptr);
    ~SerialReader() override;
    SerialReader(const SerialReader &) = delete;
    SerialReader &operator=(const SerialReader &) = delete;

    // Opens the line for reading and applies settingsText. False, with the
    // system's reason, when the device cannot be opened. A settings text
    // the line cannot take does not fail the open: the line keeps the
    // settings it had and the log says which item was refused.
    bool open(const QString &portName, const QString &settingsText,
              const PrinterPort::DeviceMap &map = PrinterPort::defaultDeviceMap(), QString *error = nullptr);
    bool isOpen() const;
    // The line's settings as the open port holds them; empty when closed.
    LineSettings lineSettings() const;
    void close();
    // The bytes a scan may hold before its line end (1 to MaxScan).
    void setLongestScan(int bytes);
    int longestScan() const { return m_longest; }
    // The bytes the line brought since it was opened, dropped ones too.
    qint64 received() const { return m_received; }

    // The newest whole scan not read yet, one character per byte
    // (Windows-1252), with the carriage return or line feed it ended in;
    // empty when none is whole yet.
    QString read();

signals:
    // The open line went away (the device unplugged or gone): the port is
    // closed already, and a scan it cut short is dropped. Emitted once.
    void lost(const QString &reason);

private:
    void collect();
    void take(const QByteArray &bytes);
    void quietTimeout();
    bool bytesWaiting() const;
    void finish();
    void forget();
    void portError(QSerialPort::SerialPortError error);

    std::unique_ptr<QSerialPort> m_port;
    QString m_portName;
    int m_longest = MaxScan;
    QByteArray m_pending;  // the run coming in, with the line ends it ended in
    bool m_ended = false;  // m_pending ends in its line end
    bool m_dropping = false; // in a run too long to be a scan, until its end
    QTimer m_quiet; // runs while a run is coming in, restarted by each byte
    std::optional<QByteArray> m_scan;
    qint64 m_received = 0;
};
