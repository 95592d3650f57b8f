/*
 * Fetches three denial flags in one query on DUAL and turns them into booleans.
 */
#include "framework/UserRights.h"

#include "db/Query.h"

namespace framework {

UserRights UserRights::read()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(QStringLiteral(
        "SELECT NVL(talvo.pkg_talvo.get_NO_INSERT,0) NO_INSERT, NVL(talvo.pkg_talvo.get_NO_UPDATE,0) NO_UPDATE, "
        "NVL(talvo.pkg_talvo.get_NO_DELETE,0) NO_DELETE from DUAL"));
    query.open();
    UserRights rights;
    // Only a value of exactly 1 denies; NVL has already made a null 0, which leaves the flag
    // false.
    rights.noInsert = query.fieldByName(QStringLiteral("NO_INSERT")).asFloat() == 1;
    rights.noUpdate = query.fieldByName(QStringLiteral("NO_UPDATE")).asFloat() == 1;
    rights.noDelete = query.fieldByName(QStringLiteral("NO_DELETE")).asFloat() == 1;
    return rights;
}

void UserRights::readInto(bool& noInsert, bool& noUpdate, bool& noDelete)
{
    // read() finishes before the first assignment, so a query that throws leaves the caller's
    // flags as they were.
    const UserRights rights = read();
    noInsert = rights.noInsert;
    noUpdate = rights.noUpdate;
    noDelete = rights.noDelete;
}

} // namespace framework
