// The Oracle-dialect adapter on any text a user may type into talvo-sql or a
// screen may build: it translates or refuses with the engine's error, and never
// crashes, reads out of bounds or recurses without bound.
#include "FuzzCatalog.h"

#include "db/Exception.h"
#include "db/oracle/OracleToSqlite.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzCatalog catalog;
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        db::OracleToSqlite(catalog).translate(sql);
    } catch (const db::Exception&) {
        // refused with a message: what the adapter does with text it does not take
    }
    return 0;
}
