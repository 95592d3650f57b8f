/*
 * Puts a refusal into one sentence, leaving out the line or the column when there is none to name.
 */
#include "masterdata/Refusal.h"

#include "masterdata/Texts.h"

namespace masterdata {

QString Refusal::text(int language) const
{
    if (line <= 0)
        return why;
    if (column.isEmpty())
        return Texts{"linha %1: %2", "línea %1: %2", "line %1: %2"}.in(language).arg(line).arg(why);
    // One arg() call fills all three places at once, so a "%1" inside a header or a reason stays
    // as it is.
    return Texts{"linha %1, coluna %2: %3", "línea %1, columna %2: %3", "line %1, column %2: %3"}
        .in(language)
        .arg(QString::number(line), column, why);
}

} // namespace masterdata
