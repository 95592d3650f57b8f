#pragma once

#include <QString>

namespace db {

// The text of a statement as the engine may show it (statement log, an error's
// context): the operand of IDENTIFIED BY masked, with everything after it, since
// a password needs no quotes and may hold any character. The log-in statement
// "SET ROLE r IDENTIFIED BY <password>" is built by concatenation, so its text
// carries the password itself.
QString maskSecrets(const QString& sql);

} // namespace db
