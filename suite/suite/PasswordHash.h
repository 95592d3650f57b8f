#pragma once

#include <QString>

namespace suite {

// Salted, iterated SHA-256 of a password. Only the salt and the digest are stored;
// the password itself never reaches the database.
class PasswordHash {
public:
    static QString newSalt();
    static QString digest(const QString& password, const QString& salt);
    static bool matches(const QString& password, const QString& salt, const QString& storedDigest);
};

} // namespace suite
