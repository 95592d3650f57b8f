#pragma once

#include <QString>

namespace suite {

// A suite database file holds the users and the role's password digest: only its
// owner may read it. SQLite keeps the permissions of an existing file and gives its
// journals the same, so the file is made empty and private before the database is
// built in it, whatever the process's umask.
class PrivateFile {
public:
    // Creates the file empty when it is missing and leaves it readable and writable
    // by its owner alone; throws db::Exception when it cannot.
    static void create(const QString& path);
};

} // namespace suite
