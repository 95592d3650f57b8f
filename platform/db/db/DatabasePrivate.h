#pragma once

#include "db/ConnectionHandle.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

class Query;

// The state of a Database component. A handle it logged in for itself is owned
// (closing it closes the native connection once nobody else shares it); an adopted
// handle is kept as a copy that shares the native connection, so the component
// never closes it and never points at a handle its owner has freed.
class DatabasePrivate {
public:
    QString connectionName;
    QString sessionName;
    QString driverName;
    QStringList params;
    std::unique_ptr<ConnectionHandle> handle;
    bool adopted = false;
    std::vector<Query*> queries;
};

} // namespace db
