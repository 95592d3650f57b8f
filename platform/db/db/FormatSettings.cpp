/*
 * Hands every caller the same settings object, built on first use.
 */
#include "db/FormatSettings.h"

namespace db {

FormatSettings& FormatSettings::global()
{
    static FormatSettings settings;
    return settings;
}

} // namespace db
