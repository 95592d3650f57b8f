/*
 * Gathers the log-in settings from environment variables and an INI file, and turns them into
 * parameter lines, a driver name and a role statement. load() asks setting() for each value, which
 * lets a non-empty variable win over the file that settingsFilePath() picks. applyTo() then writes
 * the known values into a parameter list through setParamValue(). Nothing is kept between calls,
 * so a second load() asks both sources again.
 */
#include "db/ConnectionSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace db {

namespace {

QString setting(const char* environmentName, const QSettings& file, const QString& key)
{
    const QByteArray fromEnvironment = qgetenv(environmentName);
    // A variable that is set but empty counts as unset, so it cannot blank out a value from the
    // file.
    if (!fromEnvironment.isEmpty())
        return QString::fromUtf8(fromEnvironment);
    return file.value(QStringLiteral("connection/") + key).toString();
}

} // namespace

bool ConnectionSettings::namesServer(const QString& driverName)
{
    const QString driver = driverName.trimmed().toUpper();
    return !driver.isEmpty() && driver != QLatin1String("SQLITE") && driver != QLatin1String("ORACLE");
}

QString ConnectionSettings::engineDriver(const QString& driverName)
{
    // A server's name is passed on trimmed and in upper case (" abc " gives "ABC"), while "",
    // "sqlite" and "Oracle" all give "ORACLE".
    return namesServer(driverName) ? driverName.trimmed().toUpper() : QStringLiteral("ORACLE");
}

QString ConnectionSettings::settingsFilePath()
{
    const QByteArray explicitPath = qgetenv("TALVO_SETTINGS");
    if (!explicitPath.isEmpty())
        return QString::fromLocal8Bit(explicitPath);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/talvo/connection.ini");
}

ConnectionSettings ConnectionSettings::load()
{
    const QSettings file(settingsFilePath(), QSettings::IniFormat);
    ConnectionSettings s;
    s.serverName = setting("TALVO_SERVER_NAME", file, QStringLiteral("SERVER NAME"));
    s.userName = setting("TALVO_USER_NAME", file, QStringLiteral("USER NAME"));
    s.password = setting("TALVO_PASSWORD", file, QStringLiteral("PASSWORD"));
    s.rolePassword = setting("TALVO_ROLE_PASSWORD", file, QStringLiteral("ROLE PASSWORD"));
    s.driverName = setting("TALVO_DRIVER", file, QStringLiteral("DRIVER"));
    const QString log = setting("TALVO_LOG_STATEMENTS", file, QStringLiteral("LOG STATEMENTS")).trimmed().toLower();
    // Any other word, like a missing value, leaves the log off.
    s.logStatements = log == QLatin1String("1") || log == QLatin1String("true") || log == QLatin1String("yes");
    return s;
}

QString ConnectionSettings::userNameSources()
{
    return QStringLiteral("a variável de ambiente TALVO_USER_NAME ou a chave \"USER NAME\" do grupo "
                          "[connection] de %1").arg(settingsFilePath());
}

QString ConnectionSettings::setRoleStatement(const QString& role, const QString& password)
{
    const QString statement = QStringLiteral("SET ROLE ") + role;
    return password.isEmpty() ? statement : statement + QStringLiteral(" IDENTIFIED BY ") + password;
}

// Replaces the first matching line where it stands, so the order of the list is kept. The name is
// the trimmed text before the first '=', so "user name = x" is found for USER NAME.
void setParamValue(QStringList& params, const QString& name, const QString& value)
{
    const QString line = name + QLatin1Char('=') + value;
    for (QString& existing : params) {
        if (existing.section(QLatin1Char('='), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            existing = line;
            return;
        }
    }
    params << line;
}

// An empty value means unknown and leaves the caller's own line alone. The role password and the
// driver name are not written to the list.
void ConnectionSettings::applyTo(QStringList& params) const
{
    if (!serverName.isEmpty())
        setParamValue(params, QStringLiteral("SERVER NAME"), serverName);
    if (!userName.isEmpty())
        setParamValue(params, QStringLiteral("USER NAME"), userName);
    if (!password.isEmpty())
        setParamValue(params, QStringLiteral("PASSWORD"), password);
}

} // namespace db
