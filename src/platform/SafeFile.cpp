/*
 * Replaces a file only once its new content is complete. QSaveFile writes a temporary file, the
 * caller's Filler fills it, and only a successful flush and commit put it in place, so any failure
 * leaves the old file as it was. Errors reach the caller as one text naming the path, with a
 * disk-full wording when the volume reports no free bytes.
 */
#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace SafeFile {

QString failureText(const QString &path, const QString &systemText)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() <= 0)
        return QStringLiteral("Não foi possível gravar %1: não há espaço livre no disco. O arquivo anterior foi mantido.")
            .arg(QDir::toNativeSeparators(path));
    return QStringLiteral("Não foi possível gravar %1 (%2). O arquivo anterior foi mantido.")
        .arg(QDir::toNativeSeparators(path), systemText);
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    return write(path, [&bytes](QIODevice &device, QString *) {
        return device.write(bytes) == bytes.size();
    }, error);
}

bool write(const QString &path, const Filler &fill, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = failureText(path, file.errorString());
        return false;
    }
    QString fillError;
    const bool filled = fill(file, &fillError);
    // The buffer's last bytes reach the disk here; a failure must be seen
    // before commit(), which would put the short file in place.
    const bool flushed = filled && file.flush() && file.error() == QFileDevice::NoError;
    if (!flushed) {
        // A filler that failed with its own text explains best; a filler that failed silently, or
        // a flush error, gets the device's reason.
        const QString text = !filled && !fillError.isEmpty() ? fillError : failureText(path, file.errorString());
        file.cancelWriting();
        if (error)
            *error = text;
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = failureText(path, file.errorString());
        return false;
    }
    return true;
}

}
