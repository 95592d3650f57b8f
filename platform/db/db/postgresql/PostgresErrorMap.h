#pragma once

#include "db/DbError.h"

#include <QString>

namespace db {

// What a server error means to the module: the Oracle number it reacts to, and the
// engine's category. The module's messages and retries are keyed on Oracle numbers
// (ORA-00001 duplicate, ORA-02292 record in use ...), so PostgreSQL's SQLSTATEs are
// given those numbers; a PL/pgSQL routine that raises "ORA-nnnnn: ..." keeps nnnnn,
// as a server function does on SQLite. A state without an Oracle meaning gives 0.
class PostgresErrorMap {
public:
    static int oracleCode(const QString& sqlState, const QString& message);
    static ErrorCategory category(const QString& sqlState);

    static constexpr int connectionLost = 3113;  // ORA-03113: end-of-file on communication channel
    static constexpr int notConnected = 3114;    // ORA-03114: not connected to ORACLE
    static constexpr int invalidLogon = 1017;    // ORA-01017: invalid username/password; logon denied
    static constexpr int insufficientPrivileges = 1031;  // ORA-01031: insufficient privileges
};

} // namespace db
