#include "grid/GridLibrary.h"

#include "db/Exception.h"

#include <QString>

namespace grid {

namespace {
int g_initCount = 0;
}

void initialize()
{
    ++g_initCount;
}

void finalize()
{
    // An unmatched finalize must not make a later initialize look finalised.
    if (g_initCount > 0)
        --g_initCount;
}

bool isInitialized()
{
    return g_initCount > 0;
}

void checkFinalizedForUnload()
{
    if (g_initCount > 0)
        throw db::Exception(QStringLiteral("Need call dxFinalize before free library!"));
}

} // namespace grid
