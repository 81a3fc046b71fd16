#pragma once
#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

// The editor of a ticket message file of the data folder (one message line
// per file line, read and written whole). The tickets print its first four
// lines; the editor takes any number of lines of any length. "Retornar"
// writes the file and closes; the window's close box closes without writing.
class TicketMessageEditor : public QDialog
{
    Q_OBJECT
public:
    TicketMessageEditor(const QString &fileName, const QString &caption, QWidget *parent = nullptr);

    QString filePath() const;

    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "Retornar"

    // Writes the memo's lines over the file; false with the reason shown
    // when the file cannot be written, and the editor stays open.
    bool RetornarClick();

private:
    QString m_fileName;
};
