/*
 * Writes whole files through QSaveFile, so the old file is replaced only after every new byte was
 * written and flushed. Both write overloads open a Writer, fill it, then commit. Any failing step
 * returns false with failureText's message. A Writer destroyed without commit discards what was
 * written.
 */
#include "files/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace SafeFile {

QString failureText(const QString &path, const QString &systemText)
{
    // The free space of the target's folder decides the message; storage that cannot be queried
    // falls back to the system's text.
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() <= 0)
        return QStringLiteral("Não foi possível gravar %1: não há espaço livre no disco. O arquivo anterior foi mantido.")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("Não foi possível gravar %1 (%2). O arquivo anterior foi mantido.")
        .arg(QDir::toNativeSeparators(path), systemText);
}

Writer::Writer(const QString &path) : m_path(path), m_file(path) {}

// A QSaveFile gone without commit() drops what was written to it.
Writer::~Writer() = default;

bool Writer::open(QString *error)
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = failure();
    return false;
}

bool Writer::put(const QByteArray &bytes, QString *error)
{
    // A short write counts as a failure, not only an error return.
    if (m_file.write(bytes) == bytes.size())
        return true;
    if (error)
        *error = failure();
    return false;
}

bool Writer::commit(QString *error)
{
    // The buffer's last bytes reach the disk here; a failure must be seen
    // before commit(), which would put the short file in place.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError) {
        const QString text = failure();
        m_file.cancelWriting();
        if (error)
            *error = text;
        return false;
    }
    if (!m_file.commit()) {
        if (error)
            *error = failure();
        return false;
    }
    return true;
}

QString Writer::failure() const { return failureText(m_path, m_file.errorString()); }

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    Writer file(path);
    // Short-circuit order: put runs only after a successful open, and commit only after every byte
    // was put.
    return file.open(error) && file.put(bytes, error) && file.commit(error);
}

bool write(const QString &path, const Filler &fill, QString *error)
{
    Writer file(path);
    if (!file.open(error))
        return false;
    QString fillError;
    if (!fill(file.device(), &fillError)) {
        if (error)
            *error = fillError.isEmpty() ? file.failure() : fillError;
        return false; // the writer's end leaves the old file
    }
    return file.commit(error);
}

}
