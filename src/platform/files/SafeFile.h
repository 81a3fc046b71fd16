#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <functional>

// Writing a whole file so that the old content stays until the new one is
// complete: the new content goes to a file beside it, which replaces the old
// one only after its last byte was written. A full disk, or any write error,
// leaves the old file as it was and says why. Qt's QSaveFile alone does not
// do this: its commit() takes a failed flush of its buffer for success and
// puts an empty file in place of the old one.
namespace SafeFile {

bool write(const QString &path, const QByteArray &bytes, QString *error);

// For writers that stream into a device (a PDF): fill writes into it and
// returns false, with its reason in error, to leave the old file alone.
using Filler = std::function<bool(QIODevice &device, QString *error)>;
bool write(const QString &path, const Filler &fill, QString *error);

// The same for writers that write a piece at a time (the pages of a report
// as they come): the old file stays until commit() succeeds, and going
// without commit() leaves it too.
class Writer
{
public:
    explicit Writer(const QString &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    bool open(QString *error);
    QIODevice &device() { return m_file; }
    bool put(const QByteArray &bytes, QString *error);
    bool commit(QString *error);
    QString failure() const; // why the last write failed, in the operator's words

private:
    QString m_path;
    QSaveFile m_file;
};

// Why writing path failed, for writers that must write by name beside it:
// a full disk said so, else systemText.
QString failureText(const QString &path, const QString &systemText);

}
