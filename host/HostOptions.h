#pragma once

#include <QString>
#include <QStringList>

// What the host was asked to do, from its command line and the connection settings
// (db::ConnectionSettings: environment or the administrator's settings file).
struct HostOptions {
    QString databaseFile;   // empty: the embedded demo database; with a server driver, host[:port]/database
    QString driverName;     // empty: the embedded database (SQLite); POSTGRESQL: a database server
    QString userName;
    QString password;
    QString rolePassword;
    QString modulePath;
    QString program = QStringLiteral("SOLICITACAO_COMPRA");
    int language = 1;
    int company = 1;
    bool modeless = false;
    bool verbose = false;
    int closeAfterMilliseconds = 0;  // 0: windows stay until the user closes them

    // Parses the arguments; prints help or an error and returns false when the host
    // should stop (exitCode tells how).
    static bool parse(const QStringList& arguments, HostOptions& options, int& exitCode);
    static QString demoDatabasePath();
    bool usesServer() const;
    // --help and --version print text and stop: they must work in a terminal
    // without a display, so they are answered before the GUI application exists.
    static bool asksOnlyForText(int argc, char** argv);
    static void describeApplication();
};
