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
    // True when this start created the embedded demo database (the first start
    // without a configured database): the host tells the user once.
    bool createdDemoDatabase() const { return m_createdDemoDatabase; }
    QString databasePath() const;

private:
    void prepareSession();
    void ensureDemoDatabase(const QString& path);

    HostOptions m_options;
    db::Database m_database;
    bool m_createdDemoDatabase = false;
};
