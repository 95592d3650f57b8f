#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The parameter names (":name", ":1") an Oracle statement uses, distinct without
// regard to case, in order of first use, as written. Text inside quotes, quoted
// identifiers and comments is skipped, and so are "::" and the PL/SQL ":=".
QStringList sqlParameterNames(const QString& sql);

} // namespace db
