#pragma once
#include "data/TableDataset.h"

#include <QStringList>

// The statements table datasets send while a log lives, for tests that say
// how a screen reads (no table counted, one statement for a jump).
class SqlLog
{
public:
    SqlLog()
    {
        s_current = this;
        const_cast<QLoggingCategory &>(datasetSql()).setEnabled(QtDebugMsg, true);
        m_previous = qInstallMessageHandler(&SqlLog::handler);
    }
    ~SqlLog()
    {
        qInstallMessageHandler(m_previous);
        const_cast<QLoggingCategory &>(datasetSql()).setEnabled(QtDebugMsg, false);
        s_current = nullptr;
    }
    SqlLog(const SqlLog &) = delete;
    SqlLog &operator=(const SqlLog &) = delete;

    void clear() { m_statements.clear(); }
    const QStringList &statements() const { return m_statements; }
    QStringList matching(const QString &part) const { return m_statements.filter(part, Qt::CaseInsensitive); }
    // Reads of rows; a dataset's read of its columns from the catalogue is counted apart.
    int selects() const { return int(matching(QStringLiteral("SELECT ")).size()) - catalogueReads(); }
    int catalogueReads() const { return int(matching(QStringLiteral("RDB$RELATION_FIELDS")).size()); }
    // The text of a logged statement, without its parameters.
    static QString sqlOf(const QString &logged) { return logged.section(QLatin1Char('\n'), 0, 0).trimmed(); }
    int counts() const { return int(matching(QStringLiteral("COUNT(")).size()); }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_current && context.category && qstrcmp(context.category, datasetSql().categoryName()) == 0) {
            s_current->m_statements << message;
            return;
        }
        if (s_current && s_current->m_previous)
            s_current->m_previous(type, context, message);
    }

    QStringList m_statements;
    QtMessageHandler m_previous = nullptr;
    static inline SqlLog *s_current = nullptr;
};
