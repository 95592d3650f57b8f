#pragma once

#include "host/HostOptions.h"

#include "db/Database.h"

// The host's own connection to the suite database, prepared as the suite's
// programs prepare theirs: role, national-language settings, current company and
// current program. Before handing its handle to the module it leaves its
// connection parameters as "*BDE*" rows of talvo.talvo_session.
class HostSession {
public:
    explicit HostSession(const HostOptions& options);

    // Opens (creating the embedded demo database on first use); throws db::Exception
    // or db::DbError with a message for the user.
    void open();
    void writeHandOverRows();
    int handOverRowCount();
    db::ConnectionHandle* handle() const { return m_database.handle(); }
    db::Database& database() { return m_database; }

private:
    void prepareSession();
    QString databasePath() const;
    void ensureDemoDatabase(const QString& path) const;

    HostOptions m_options;
    db::Database m_database;
};
