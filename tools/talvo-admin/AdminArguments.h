#pragma once

#include <QString>
#include <QStringList>

// What talvo-admin was asked: the command, its target (an embedded file, or
// host[:port]/database when the log-in settings name the POSTGRESQL driver) and the
// command's options. Passwords never come from the command line: they come from the
// log-in settings (TALVO_PASSWORD, TALVO_ROLE_PASSWORD or the settings file).
struct AdminArguments {
    enum class Command { None, Create, Upgrade, Check, Import, Export, Template };

    Command command = Command::None;
    QString target;
    bool onServer = false;
    QString user;  // on a server: the database's owner
    qint64 companyCode = 0;
    QString companyName;
    QString adminUser;
    bool demo = false;
    QString kind;        // import, export, template: the kind of master data
    QString file;        // import, export, template: the spreadsheet file
    bool checkOnly = false;  // import --check
    bool update = false;     // import --update
    int scale = 1;
    int language = 1;
    bool help = false;
    bool version = false;
    QStringList errors;  // every fault of the command line, in the session's language

    static AdminArguments parse(const QStringList& arguments);
    static QString helpText();
    static QString usage();
};
