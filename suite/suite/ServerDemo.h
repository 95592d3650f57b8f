#pragma once

#include "suite/DemoGenerator.h"

#include <QString>

namespace suite {

// The suite's demo on a database server: the suite installed into an empty database
// (host[:port]/database), then the demo of the same seed and scale as the embedded
// one, made in a temporary file and copied in. The installer logs in as the
// database's owner, with the password of the log-in settings.
class ServerDemo {
public:
    ServerDemo(const QString& serverName, const QString& owner, const QString& password)
        : m_serverName(serverName), m_owner(owner), m_password(password) {}

    DemoGenerator::Counts create(const DemoGenerator::Options& options) const;

private:
    QString m_serverName;
    QString m_owner;
    QString m_password;
};

} // namespace suite
