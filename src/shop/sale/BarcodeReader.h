#pragma once
#include "ports/SerialReader.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QLineEdit;

// The barcode reader as a shop screen uses it (the product file, the stock
// movements, the sale screen), one per screen: opened when the screen shows
// and the reader is switched on (SerialEnabled "S"), on the port and line
// settings of PORTA.INI; each poll puts a scan into the screen's code box
// in place of what it held and gives that box the focus; closed with the
// screen. A scan longer than any code is dropped, and a port that goes
// away is closed and told once, as one that cannot be opened.
class BarcodeReader : public QObject
{
    Q_OBJECT
public:
    // The longest code a scan brings: product and copy codes.
    static constexpr int LongestCode = 14;

    explicit BarcodeReader(QObject *parent = nullptr);
    ~BarcodeReader() override;

    // The settings text of the reader's line, "2400,0,7,1" by default.
    static QString settingsText();
    // The message a port that cannot be opened gives.
    static QString unavailableMessage(const QString &portName);

    // Opens the reader when it is switched on; with it off nothing is
    // opened and true is returned. False, with the message for the
    // operator, when the port cannot be opened: the screen then works
    // without the reader until it is shown again.
    bool start(QString *message);
    bool isOpen() const { return m_reader.isOpen(); }
    // One poll: the scan read, also put into codeBox with the focus; empty
    // (the box untouched) when nothing came.
    QString poll(QLineEdit *codeBox);
    // Polls into codeBox every periodMs while the reader is open (the
    // screens without a timer of their own).
    void pollEvery(int periodMs, QLineEdit *codeBox);
    // For the screens without a timer of their own, on their first show:
    // starts the reader polling into codeBox every second, once for the
    // screen's life. The message for the operator when the port cannot be
    // opened; empty when there is nothing to tell (and on later shows).
    QString startPollingOnce(QLineEdit *codeBox);
    void stop();

private:
    SerialReader m_reader;
    QTimer m_timer;
    QPointer<QLineEdit> m_codeBox;
    bool m_startedOnce = false;
};
