#include "db/postgresql/PostgresDriver.h"

#include "db/DbError.h"
#include "db/postgresql/PostgresConnection.h"

#include <QRegularExpression>

namespace db {

namespace {

QString parameter(const QStringList& params, const QString& name)
{
    for (const QString& line : params) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

// Long enough for a server across a slow link, short enough that a wrong address
// is reported while the user still waits for it.
constexpr const char* kConnectTimeoutSeconds = "15";

} // namespace

PostgresDriver::Server PostgresDriver::parseServerName(const QString& serverName)
{
    Server server;
    const int slash = serverName.lastIndexOf(QLatin1Char('/'));
    server.database = slash >= 0 ? serverName.mid(slash + 1) : QString();
    QString hostPort = slash >= 0 ? serverName.left(slash) : serverName;
    static const QRegularExpression port(QStringLiteral(":(\\d+)$"));
    const QRegularExpressionMatch match = port.match(hostPort);
    if (match.hasMatch()) {
        server.port = match.captured(1);
        hostPort.chop(match.capturedLength());
    }
    server.host = hostPort;
    return server;
}

// Oracle user names are case-blind (TALVO and talvo are one user) and PostgreSQL
// folds an unquoted role name to lower case, so a name as the suite writes it
// (upper case) names the role as CREATE ROLE made it. A name with lower-case letters
// was meant as written and stays so.
QString PostgresDriver::loginRole(const QString& userName)
{
    return userName == userName.toUpper() ? userName.toLower() : userName;
}

std::shared_ptr<NativeConnection> PostgresDriver::connect(const QStringList& params)
{
    const Server server = parseServerName(parameter(params, QStringLiteral("SERVER NAME")));
    if (server.database.isEmpty())
        throw DbError(QStringLiteral("SERVER NAME (host[:port]/database) names no database"), ErrorCategory::Connection);
    PostgresConnection::Keywords keywords;
    auto add = [&keywords](const char* key, const QString& value) {
        if (!value.isEmpty())
            keywords.append({QByteArray(key), value.toUtf8()});
    };
    add("host", server.host);
    add("port", server.port);
    add("dbname", server.database);
    add("user", loginRole(parameter(params, QStringLiteral("USER NAME"))));
    add("password", parameter(params, QStringLiteral("PASSWORD")));
    add("connect_timeout", QString::fromLatin1(kConnectTimeoutSeconds));
    add("application_name", QStringLiteral("talvo"));
    add("client_encoding", QStringLiteral("UTF8"));
    auto connection = std::make_shared<PostgresConnection>(keywords);
    connection->setSessionSetUp([](PostgresConnection& session) {
        for (const ConnectionHook& hook : hooks())
            hook(session);
    });
    return connection;
}

void PostgresDriver::addConnectionHook(ConnectionHook hook)
{
    hooks().push_back(std::move(hook));
}

void PostgresDriver::clearConnectionHooks()
{
    hooks().clear();
}

std::vector<PostgresDriver::ConnectionHook>& PostgresDriver::hooks()
{
    static std::vector<ConnectionHook> registered;
    return registered;
}

} // namespace db
