#include "data/ConnectionLoss.h"

#include "data/Dataset.h"
#include "data/Firebird.h"
#include "widgets/Messages.h"

namespace ConnectionLoss {

namespace {
Reconnect reconnector;
}

void setReconnect(Reconnect reconnect) { reconnector = std::move(reconnect); }

bool offerReconnect(const QString &where, const QString &error)
{
    if (!Firebird::isConnectionLost(error) || !reconnector)
        return false;
    QString why = error;
    for (;;) {
        const QString text = QStringLiteral("** A conexão com o banco de dados foi perdida em: %1\n** %2\n\n"
                                            "Conectar novamente?").arg(where, why);
        if (!Messages::askYesNo(text, QStringLiteral("Conexão perdida"), true, Messages::Icon::Warning))
            return false;
        QString again;
        if (reconnector(&again))
            return true;
        why = QStringLiteral("Não foi possível conectar: ") + again;
    }
}

bool report(const QString &where, const QString &error)
{
    if (Firebird::isConnectionLost(error) && reconnector)
        return offerReconnect(where, error);
    Messages::error(error);
    return false;
}

bool retry(const QString &where, const std::function<bool(QString *error)> &step, QString *error)
{
    QString why;
    bool done;
    while (!(done = step(&why)) && report(where, why)) {
    }
    if (error)
        *error = why;
    return done;
}

bool openForScreen(const QString &where, const QList<Dataset *> &datasets, QList<Dataset *> *opened)
{
    QString error;
    for (;;) {
        bool all = true;
        for (Dataset *d : datasets) {
            if (!d || d->active())
                continue;
            if (!d->open()) {
                error = d->lastError();
                all = false;
                break;
            }
            if (opened && !opened->contains(d))
                opened->append(d);
            // A dataset may put off its first read until a row is asked
            // for: read it here, so that a screen never takes rows it could
            // not read for no rows at all.
            d->first();
            if (!d->readError().isEmpty()) {
                error = d->readError();
                all = false;
                break;
            }
        }
        if (all)
            return true;
        // Connecting again closed the datasets (the program may open again
        // those that were open): the loop opens the rest, and opened keeps
        // every one this call opened.
        if (!offerReconnect(where, error))
            break;
    }
    Messages::error(QStringLiteral("** %1: os dados não puderam ser lidos.\n** %2\n** Nada será gravado por esta tela.")
                        .arg(where, error));
    return false;
}

}
