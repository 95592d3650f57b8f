#include "suite/PasswordHash.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace suite {

namespace {
// Enough rounds to make guessing from a copied database file slow, few enough that
// a log-in stays instant.
constexpr int kRounds = 20000;
}

QString PasswordHash::newSalt()
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    return QString::fromLatin1(salt.toHex());
}

QString PasswordHash::digest(const QString& password, const QString& salt)
{
    QByteArray state = salt.toUtf8() + password.toUtf8();
    for (int round = 0; round < kRounds; ++round)
        state = QCryptographicHash::hash(state + salt.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(state.toHex());
}

bool PasswordHash::matches(const QString& password, const QString& salt, const QString& storedDigest)
{
    const QByteArray computed = digest(password, salt).toLatin1();
    const QByteArray stored = storedDigest.toLatin1();
    if (computed.size() != stored.size())
        return false;
    // Constant-time comparison: the time taken tells nothing about the digest.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < computed.size(); ++i)
        difference |= static_cast<unsigned char>(computed[i] ^ stored[i]);
    return difference == 0;
}

} // namespace suite
