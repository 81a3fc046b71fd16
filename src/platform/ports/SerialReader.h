#pragma once
#include "ports/PrinterPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <memory>
#include <optional>

// What the serial reader logs: a settings item the line could not take.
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
// arrives in two pieces is read as one.
class SerialReader : public QObject
{
    Q_OBJECT
public:
    // A reader sends a code within a few milliseconds; an operator scans the
    // next one far later than this.
    static constexpr int QuietGapMs = 100;
    // The most one scan holds; a longer run of bytes without an end is cut.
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
    // Drops what came in and was not read yet.
    void flush();

    // The oldest whole scan, one character per byte (Windows-1252), with the
    // carriage return or line feed it ended in; empty when none is whole yet.
    QString read();

private:
    void collect();
    void cutScans();

    std::unique_ptr<QSerialPort> m_port;
    QByteArray m_pending;
    QElapsedTimer m_lastByte;
    QList<QByteArray> m_scans;
};
