/*
 * Hands log entries to one process-wide hook, and drops them while none is installed. A program
 * installs its own hook, or applySettings() installs one that writes the line built by format() to
 * standard error. The engine passes finished entries to record(); isOn() lets it skip building
 * them when nobody listens.
 */
#include "db/StatementLog.h"

#include "db/ConnectionSettings.h"

#include <QRegularExpression>
#include <cstdio>

namespace db {

namespace {

QString eventName(StatementEvent event)
{
    switch (event) {
    case StatementEvent::Prepare: return QStringLiteral("prepare");
    case StatementEvent::Execute: return QStringLiteral("execute");
    case StatementEvent::Begin: return QStringLiteral("begin");
    case StatementEvent::Commit: return QStringLiteral("commit");
    case StatementEvent::Rollback: return QStringLiteral("rollback");
    }
    return {};
}

QString oneLine(const QString& text)
{
    // A run of breaks and the blanks around it becomes one blank, so indented SQL stays readable.
    static const QRegularExpression breaks(QStringLiteral("\\s*[\\r\\n]+\\s*"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

} // namespace

StatementLog::Hook& StatementLog::hook()
{
    // Built at the first call, so the hook exists however early in the program's start it is asked
    // for.
    static Hook installed;
    return installed;
}

void StatementLog::setHook(Hook newHook)
{
    hook() = std::move(newHook);
}

bool StatementLog::isOn()
{
    return bool(hook());
}

void StatementLog::writeToStandardError()
{
    setHook([](const StatementLogEntry& entry) {
        std::fprintf(stderr, "%s\n", format(entry).toUtf8().constData());
        std::fflush(stderr);
    });
}

void StatementLog::applySettings(const ConnectionSettings& settings)
{
    if (settings.logStatements)
        writeToStandardError();
}

QString StatementLog::format(const StatementLogEntry& entry)
{
    // Microseconds are shown as milliseconds: 1234 gives "1.234 ms".
    QString line = QStringLiteral("sql %1 %2 %3 ms")
                       .arg(eventName(entry.event), entry.connectionName)
                       .arg(double(entry.elapsedMicroseconds) / 1000.0, 0, 'f', 3);
    if (entry.failed)
        line += QStringLiteral(" FAILED (code %1)").arg(entry.nativeCode);
    if (!entry.statement.isEmpty())
        line += QStringLiteral(": ") + oneLine(entry.statement);
    if (!entry.sentStatement.isEmpty())
        line += QStringLiteral(" | sent: ") + oneLine(entry.sentStatement);
    if (!entry.parameterNames.isEmpty())
        line += QStringLiteral(" | parameters: ") + entry.parameterNames.join(QStringLiteral(", "));
    return line;
}

void StatementLog::record(const StatementLogEntry& entry)
{
    const Hook& installed = hook();
    if (!installed)
        return;
    // Callers also record from inside a catch block; an exception from the hook would replace the
    // DbError on its way out there.
    try {
        installed(entry);
    } catch (...) {
    }
}

} // namespace db
