#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class QFile;

// Raw output to a printer port: lines of plain text go to the device as they
// are, one byte of Windows-1252 per character, each line ending in CR LF.
//
// The store's settings name ports the way its printers were always named
// (LPT1..LPT4, COM1..COM5). Each name stands for a device path; the defaults
// are /dev/lp0.. and /dev/ttyS0.., and a line "NAME=path" of the device map
// (see parseDeviceMap) points a name elsewhere, e.g. LPT1=/dev/usb/lp0.
// Any other name is taken as a path and used as it is.
class PrinterPort
{
public:
    using DeviceMap = QHash<QString, QString>;

    PrinterPort();
    ~PrinterPort();
    PrinterPort(const PrinterPort &) = delete;
    PrinterPort &operator=(const PrinterPort &) = delete;

    static DeviceMap defaultDeviceMap();
    // The defaults, changed by each "NAME=path" line; blank lines, lines
    // starting with "#" or ";" and names that are not ports are ignored.
    static DeviceMap parseDeviceMap(const QStringList &lines);
    // The device path for a port name (case and surrounding spaces do not
    // matter for the port names).
    static QString devicePath(const QString &name, const DeviceMap &map = defaultDeviceMap());
    // The line as it goes out: its bytes and CR LF.
    static QByteArray encodeLine(const QString &line);

    // Opens an existing device (or file) for reading and writing; nothing is
    // ever created. Closes the port that was open before.
    bool open(const QString &name, const DeviceMap &map = defaultDeviceMap(), QString *error = nullptr);
    bool isOpen() const;
    // Writes the line and CR LF in one write; false when the port is not
    // open or took less than the whole line.
    bool writeLine(const QString &line, QString *error = nullptr);
    void close();

private:
    std::unique_ptr<QFile> file;
};
