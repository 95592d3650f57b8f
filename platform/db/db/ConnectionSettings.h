#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Where log-in settings live, so that no password is ever written in code or in
// a plain file of the program: the environment first (TALVO_SERVER_NAME,
// TALVO_USER_NAME, TALVO_PASSWORD, TALVO_ROLE_PASSWORD, TALVO_DRIVER), then the
// settings file given by TALVO_SETTINGS or, by default,
// $XDG_CONFIG_HOME/talvo/connection.ini (keys "SERVER NAME", "USER NAME",
// "PASSWORD", "ROLE PASSWORD", "DRIVER" in the [connection] group). The file is
// the administrator's: it should be readable by its user only.
// Beside them, for support: TALVO_LOG_STATEMENTS or "LOG STATEMENTS" (1, true or
// yes) writes the statement log to standard error (see StatementLog).
class ConnectionSettings {
public:
    static ConnectionSettings load();

    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
    QString driverName;
    bool logStatements = false;

    // Sets (or replaces) "SERVER NAME", "USER NAME" and "PASSWORD" lines of a
    // parameter list with the values that are known; the others stay.
    void applyTo(QStringList& params) const;

    // Whether DRIVER names a database server; else the database is the embedded
    // one (DRIVER empty, SQLITE or ORACLE, the suite's own name for it).
    static bool namesServer(const QString& driverName);
    // The engine's driver for a DRIVER setting: the server's, or ORACLE.
    static QString engineDriver(const QString& driverName);

    static QString settingsFilePath();
    // Where a user name can be given, for a message to whoever left it out.
    static QString userNameSources();

    // The statement that enables a role for the session: a plain "SET ROLE role"
    // for a role without password, "... IDENTIFIED BY password" otherwise (Oracle
    // binds no value there). The text carries the secret: never log or show it.
    static QString setRoleStatement(const QString& role, const QString& password);
};

// Replaces or adds the "NAME=value" line of a parameter list (name without regard to case).
void setParamValue(QStringList& params, const QString& name, const QString& value);

} // namespace db
