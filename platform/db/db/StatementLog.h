#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace db {

class ConnectionSettings;

enum class StatementEvent { Prepare, Execute, Begin, Commit, Rollback };

// One event of the statement log. Texts are as DbError keeps them: the statement
// as written and as the driver ran it, IDENTIFIED BY masked; parameter names, never
// their values. Transaction events carry no statement.
struct StatementLogEntry {
    StatementEvent event = StatementEvent::Execute;
    QString connectionName;        // of the database component
    QString statement;
    QString sentStatement;
    QStringList parameterNames;
    qint64 elapsedMicroseconds = 0;
    bool failed = false;
    int nativeCode = 0;            // of the failure; its message is not logged, it may quote values
};

// The process-wide statement log (after fcl-db's GlobalDBLogHook): every prepare and
// execution of a statement and every begin, commit and rollback of the engine is
// handed to one hook, with the time it took. Off (no hook) unless a program sets
// one or the setting "LOG STATEMENTS" is on (see ConnectionSettings), which writes
// the log to standard error. A hook that throws is ignored: logging never changes
// what a statement does.
class StatementLog {
public:
    using Hook = std::function<void(const StatementLogEntry&)>;

    static void setHook(Hook hook);  // an empty hook switches the log off
    static bool isOn();
    static void writeToStandardError();
    // Writes to standard error when the settings ask for it; leaves the hook alone otherwise.
    static void applySettings(const ConnectionSettings& settings);

    // One line: event, connection, time, the statement as written, as sent, and
    // the parameter names; line breaks inside the statements become blanks.
    static QString format(const StatementLogEntry& entry);

    // --- engine internals ---
    static void record(const StatementLogEntry& entry);

private:
    static Hook& hook();
};

} // namespace db
