/*
 * Decides what became of a multi-row write whose connection dropped, by offering to connect again
 * and then asking a caller-given Finder whether the write's rows are in the database. settle()
 * returns ordinary refusals as they are and passes lost connections to look(). settleAgain() and
 * settleBeforeRetry() run the same look before a new try; settleBeforeRetry() also shows the
 * result and reports whether the try may go ahead. newToken() supplies a value a write can carry
 * so that a Finder can find it later.
 */
#include "data/LostCommit.h"

#include "data/ConnectionLoss.h"
#include "data/Firebird.h"
#include "widgets/Messages.h"

#include <QRandomGenerator>

namespace LostCommit {

namespace {

QString lostDuring(const QString &what)
{
    return QStringLiteral("** A conexão com o banco de dados caiu durante a gravação de: %1\n").arg(what);
}

// lost: the connection is known to be lost (with why); empty, the look is
// tried first on the connection as it is.
Settled look(const QString &where, const QString &what, QString lost, const Finder &found)
{
    // Whenever the connection is known lost, each pass first offers to connect again, and
    // declining ends the loop as Unsettled with the last reason. A failed look that is itself a
    // lost connection goes round again with a new offer; any other failure stops the loop.
    for (;;) {
        if (!lost.isEmpty() && !ConnectionLoss::offerReconnect(where, lost))
            break;
        QString error;
        const std::optional<bool> there = found(&error);
        if (there && *there)
            return {Outcome::Written, lostDuring(what) + QStringLiteral("** Conferido no banco de dados: a gravação foi feita.")};
        if (there)
            return {Outcome::NotWritten,
                    lostDuring(what) + QStringLiteral("** Conferido no banco de dados: nada foi gravado. Confirme de novo.")};
        lost = error;
        if (!Firebird::isConnectionLost(error))
            break;
    }
    return {Outcome::Unsettled, lostDuring(what)
                                    + QStringLiteral("** Não foi possível conferir se a gravação foi feita: %1\n"
                                                     "** Ao confirmar de novo, ela será conferida antes de qualquer gravação.")
                                          .arg(lost)};
}

}

Settled settle(const QString &where, const QString &what, const QString &error, const Finder &found)
{
    if (!Firebird::isConnectionLost(error))
        return {Outcome::NotWritten, error};
    return look(where, what, error, found);
}

Settled settleAgain(const QString &where, const QString &what, const Finder &found)
{
    Settled s = look(where, what, QString(), found);
    if (s.outcome == Outcome::NotWritten)
        s.message.clear();
    return s;
}

bool settleBeforeRetry(const QString &where, const QString &what, const Finder &found, const std::function<void()> &written)
{
    const Settled s = settleAgain(where, what, found);
    switch (s.outcome) {
    case Outcome::NotWritten:
        return true;
    case Outcome::Unsettled:
        Messages::error(s.message);
        return false;
    case Outcome::Written:
        break;
    }
    Messages::show(s.message);
    written();
    return false;
}

qint64 newToken()
{
    // 62 random bits: among all the writes a store will ever make, two
    // alike are not to be expected.
    for (;;)
        if (const qint64 t = qint64(QRandomGenerator::system()->generate64() >> 2))
            return t;
}

}
