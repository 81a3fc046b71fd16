/*
 * Opens the serial barcode reader when SerialEnabled is "S" and polls it into a code box. Polling
 * runs either on the caller's own timer through poll, or on this object's timer through pollEvery.
 * stop halts the timer and closes the port, and the destructor calls it. Because start calls stop
 * first, reopening after a lost port begins from a closed reader.
 */
#include "sale/BarcodeReader.h"

#include "printing/UnitImprime.h"
#include "shell/SharedState.h"
#include "widgets/Messages.h"

#include <QLineEdit>

BarcodeReader::BarcodeReader(QObject *parent)
    : QObject(parent)
{
    // m_codeBox is a QPointer, so a box destroyed before the timer fires reads as null and poll
    // leaves it alone.
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(m_codeBox); });
    m_reader.setLongestScan(LongestCode);
    // Told after the port's own signal is over, and not at all once the
    // screen has gone.
    connect(&m_reader, &SerialReader::lost, this, [this] {
        m_timer.stop();
        const QString message = unavailableMessage(SerialPortName);
        QMetaObject::invokeMethod(this, [message] { Messages::error(message); }, Qt::QueuedConnection);
    });
}

BarcodeReader::~BarcodeReader() { stop(); }

QString BarcodeReader::settingsText()
{
    return QStringList{SerialBaud, SerialParity, SerialDataBits, SerialStopBits}.join(QLatin1Char(','));
}

QString BarcodeReader::unavailableMessage(const QString &portName)
{
    return QStringLiteral("Porta Serial ") + portName + QStringLiteral(" não disponível. configure os paramentros da porta serial");
}

bool BarcodeReader::start(QString *message)
{
    stop();
    if (SerialEnabled != QLatin1String("S"))
        return true;
    if (m_reader.open(SerialPortName, settingsText(), PrinterDeviceMap()))
        return true;
    if (message)
        *message = unavailableMessage(SerialPortName);
    return false;
}

QString BarcodeReader::poll(QLineEdit *codeBox)
{
    if (SerialEnabled != QLatin1String("S") || !m_reader.isOpen())
        return QString();
    const QString scan = m_reader.read();
    // The scan is returned even when no box was given.
    if (!scan.isEmpty() && codeBox) {
        codeBox->setText(scan);
        codeBox->setFocus();
    }
    return scan;
}

void BarcodeReader::pollEvery(int periodMs, QLineEdit *codeBox)
{
    m_codeBox = codeBox;
    // With the port closed, the box is remembered but no timer starts.
    if (m_reader.isOpen())
        m_timer.start(periodMs);
}

void BarcodeReader::stop()
{
    m_timer.stop();
    m_reader.close();
}

QString BarcodeReader::startPollingOnce(QLineEdit *codeBox)
{
    // m_startedOnce is set before start runs. A port that fails is therefore tried only once, and
    // its message comes back only on that first show.
    if (m_startedOnce)
        return QString();
    m_startedOnce = true;
    QString message;
    if (!start(&message))
        return message;
    pollEvery(1000, codeBox);
    return QString();
}
