/*
 * Per-connection session state and rights, kept as session values under the class's keys and read
 * back by the server functions that registerOn adds. logOn runs first and seeds the current
 * company; after that the set_ functions and SET ROLE change the state, while the get_ functions
 * and the rights queries read it. Every lookup by user goes through connectedUser, so all of them
 * match the stored names in the same trimmed, upper-case form. Tables are reached through RawQuery
 * on the raw handle, under their mapped schema__object names.
 */
#include "suite/SessionPackage.h"

#include "suite/PasswordHash.h"
#include "suite/RawQuery.h"
#include "suite/ServerArgs.h"

#include "db/DbError.h"
#include "db/sqlite/SqliteConnection.h"

namespace suite {

using db::SqliteConnection;

// The one place that normalizes the log-in name: " ana " becomes "ANA". The lookups compare with
// plain equality, so names in talvo__usuario and the rights tables must be stored in upper case to
// be found.
QString SessionPackage::connectedUser(const SqliteConnection& connection)
{
    return connection.userName().trimmed().toUpper();
}

// Checks the account only, not a password: the row must exist and ativo must be exactly 1. A NULL
// ativo reads as 0 and is refused like a locked account.
void SessionPackage::logOn(SqliteConnection& connection)
{
    const QString user = connectedUser(connection);
    RawQuery query(connection.raw(),
                   QStringLiteral("SELECT ativo, codigo_empresa_padrao FROM talvo__usuario WHERE usuario = ?1"));
    query.bind(1, user);
    if (!query.next())
        throw db::DbError(QStringLiteral("ORA-01017: invalid username/password; logon denied"),
                          db::ErrorCategory::Connection);
    if (query.value(0).toInt() != 1)
        throw db::DbError(QStringLiteral("ORA-28000: the account is locked"), db::ErrorCategory::Connection);
    // Reached only after both refusals, so a rejected user never gets a current company. This
    // replaces any company already set on the connection.
    connection.setSessionValue(QLatin1String(kCompanyKey), query.value(1));
}

// The role is looked up before the password is compared, so an unknown role gives ORA-01924
// whatever the password. The session's role is written last: after a refusal the connection keeps
// the role it had.
void SessionPackage::setRole(SqliteConnection& connection, const QString& role, const QString& password)
{
    const QString name = role.trimmed().toUpper();
    RawQuery query(connection.raw(), QStringLiteral("SELECT senha_sal, senha_hash FROM talvo__papel WHERE papel = ?1"));
    query.bind(1, name);
    if (!query.next())
        throw db::DbError(QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(name),
                          db::ErrorCategory::NotFound);
    const QString salt = query.value(0).toString();
    const QString digest = query.value(1).toString();
    // A role without a digest takes any password, which is how storeRolePassword's NULLs come to
    // mean NOT IDENTIFIED. With a digest, the salt stored beside it is needed to repeat the
    // computation.
    if (!digest.isEmpty() && !PasswordHash::matches(password, salt, digest))
        throw db::DbError(QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(name),
                          db::ErrorCategory::Other);
    connection.setSessionValue(QLatin1String(kRoleKey), name);
}

// The role name is normalized as setRole does it, otherwise a stored role could not be found
// again. Salt and digest are written together in one statement, so a digest is never left with the
// salt of an earlier password.
void SessionPackage::storeRolePassword(SqliteConnection& connection, const QString& role, const QString& password)
{
    // Null variants bind as SQL NULL; setRole reads them back as empty strings and skips the
    // comparison.
    QVariant salt;
    QVariant digest;
    if (!password.isEmpty()) {
        salt = PasswordHash::newSalt();
        digest = PasswordHash::digest(password, salt.toString());
    }
    RawQuery query(connection.raw(),
                   QStringLiteral("INSERT OR REPLACE INTO talvo__papel (papel, senha_sal, senha_hash) VALUES (?1, ?2, ?3)"));
    query.bindAll({role.trimmed().toUpper(), salt, digest});
    query.run();
}

// A column name cannot be a bound parameter, so it is put into the SQL text; pass only fixed names
// from the code, as registerOn does with no_insert, no_update and no_delete. User and program are
// bound. The value goes back as scalar gives it, without a default of its own for a user who has
// no row for the program.
QVariant SessionPackage::right(SqliteConnection& connection, const char* column)
{
    QString program = connection.sessionValue(QLatin1String(kProgramKey)).toString();
    if (program.isEmpty())
        program = QLatin1String(kDefaultProgram);
    return RawQuery::scalar(connection.raw(),
                            QStringLiteral("SELECT %1 FROM talvo__permissao_programa WHERE usuario = ?1 AND programa = ?2")
                                .arg(QLatin1String(column)),
                            {connectedUser(connection), program.toUpper()});
}

// Answers 1 or 0 and never NULL, so that SQL can compare the result directly. An argument without
// an integer value counts as no permission and saves the query.
QVariant SessionPackage::companyPermission(SqliteConnection& connection, const QVariant& company)
{
    const auto code = ServerArgs({company}).integer(0);
    if (!code)
        return qint64(0);
    const QVariant found = RawQuery::scalar(
        connection.raw(),
        QStringLiteral("SELECT 1 FROM talvo__usuario_empresa WHERE usuario = ?1 AND codigo_empresa = ?2"),
        {connectedUser(connection), *code});
    // The query selects a constant, so a valid result means just that a row exists.
    return qint64(found.isValid() ? 1 : 0);
}

// Adds the functions to one connection; each lambda captures nothing and works on the connection
// it is handed, which keeps the state of two sessions apart.
void SessionPackage::registerOn(SqliteConnection& connection)
{
    // The user stays the same for the whole session, so the result may be treated as constant. The
    // getters below are registered without this promise, because a set_ call can change their
    // answer between two statements.
    connection.registerFunction(QStringLiteral("talvo.usuario_conectado"), 0,
                                [](SqliteConnection& c, const QVariantList&) { return QVariant(connectedUser(c)); },
                                SqliteConnection::Volatility::SessionConstant);
    // An argument without an integer value clears the company instead of keeping the former one.
    // Nothing here checks permissao_empresa; that is a separate call.
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.set_empresa"), 1,
                                [](SqliteConnection& c, const QVariantList& args) {
                                    const auto code = ServerArgs(args).integer(0);
                                    c.setSessionValue(QLatin1String(kCompanyKey), code ? QVariant(*code) : QVariant());
                                    return QVariant();
                                });
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.get_empresa"), 0,
                                [](SqliteConnection& c, const QVariantList&) {
                                    return c.sessionValue(QLatin1String(kCompanyKey));
                                });
    // Stored trimmed and in upper case, the form in which right looks programs up. Setting an
    // empty name brings the default program back, since both right and get_programa treat empty as
    // unset.
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.set_programa"), 1,
                                [](SqliteConnection& c, const QVariantList& args) {
                                    c.setSessionValue(QLatin1String(kProgramKey), ServerArgs(args).text(0).trimmed().toUpper());
                                    return QVariant();
                                });
    // Applies the same fallback as right, so the program reported is the one whose rights are in
    // force. Change both together.
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.get_programa"), 0,
                                [](SqliteConnection& c, const QVariantList&) {
                                    const QString program = c.sessionValue(QLatin1String(kProgramKey)).toString();
                                    return QVariant(program.isEmpty() ? QString::fromLatin1(kDefaultProgram) : program);
                                });
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.get_no_insert"), 0,
                                [](SqliteConnection& c, const QVariantList&) { return right(c, "no_insert"); });
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.get_no_update"), 0,
                                [](SqliteConnection& c, const QVariantList&) { return right(c, "no_update"); });
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.get_no_delete"), 0,
                                [](SqliteConnection& c, const QVariantList&) { return right(c, "no_delete"); });
    connection.registerFunction(QStringLiteral("talvo.permissao_empresa"), 1,
                                [](SqliteConnection& c, const QVariantList& args) {
                                    return companyPermission(c, args.value(0));
                                });
    connection.registerFunction(QStringLiteral("talvo.set_nls_parameters"), 0,
                                [](SqliteConnection& c, const QVariantList&) {
                                    // Dates travel as Julian numbers and numbers as binary
                                    // values, so there is nothing to convert; the call is
                                    // remembered for the session as Oracle would.
                                    c.setSessionValue(QLatin1String(kNlsKey), QStringLiteral("BRAZILIAN PORTUGUESE"));
                                    return QVariant();
                                });
    // SET ROLE ... IDENTIFIED BY ... reaches the built-in set_role(role, password);
    // the suite's version checks the stored digest.
    connection.registerFunction(QStringLiteral("set_role"), 2,
                                [](SqliteConnection& c, const QVariantList& args) {
                                    const ServerArgs a(args);
                                    setRole(c, a.text(0), a.text(1));
                                    return QVariant();
                                });
    connection.registerFunction(QStringLiteral("talvo.pkg_talvo.get_papel"), 0,
                                [](SqliteConnection& c, const QVariantList&) {
                                    return c.sessionValue(QLatin1String(kRoleKey));
                                });
}

} // namespace suite
