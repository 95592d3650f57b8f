/*
 * Joins name parts with double underscores and lower-cases the result.
 */
#include "db/oracle/OracleCatalog.h"

namespace db {

QString OracleCatalog::mapName(const QStringList& parts)
{
    return parts.join(QLatin1String("__")).toLower();
}

} // namespace db
