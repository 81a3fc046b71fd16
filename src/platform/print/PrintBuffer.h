#pragma once
#include <QFont>
#include <QStringList>
#include <QTextEdit>

// The hidden rich-text box in which a printing screen builds a ticket, receipt
// or text report line by line before it goes to the viewer, a printer or a
// port. Columns are lined up with spaces, so the font is always fixed-pitch.
class PrintBuffer : public QTextEdit
{
    Q_OBJECT
public:
    static constexpr int DefaultFontSize = 7;

    explicit PrintBuffer(QWidget *parent = nullptr);

    // A fixed-pitch font installed on this computer, at the given size.
    static QFont fixedPitchFont(int pointSize = DefaultFontSize);

    void setFontSize(int pointSize);
    int fontSize() const;

    // Appends one line of plain text; markup in it is kept as typed.
    void addLine(const QString &line);
    // The lines added so far (or set as text), without a trailing empty one
    // for the final line break.
    QStringList lines() const;
};
