/*
 * Decodes the chosen literal as UTF-8 on each call, with Portuguese as the fallback.
 */
#include "masterdata/Texts.h"

namespace masterdata {

QString Texts::in(int language) const
{
    if (language == 2)
        return QString::fromUtf8(es);
    if (language == 3)
        return QString::fromUtf8(en);
    return QString::fromUtf8(pt);
}

} // namespace masterdata
