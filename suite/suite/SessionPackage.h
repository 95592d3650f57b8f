#pragma once

#include <QString>
#include <QVariant>

namespace db {
class SqliteConnection;
}

namespace suite {

// Session state and rights of the suite (talvo.pkg_talvo and friends), private to
// each connection as Oracle package state is private to a session:
//   talvo.pkg_talvo.set_empresa / get_empresa   the current company
//   talvo.pkg_talvo.set_programa / get_programa  the program whose rights apply
//   talvo.pkg_talvo.get_no_insert / _update / _delete
//   talvo.permissao_empresa(company)             1 when the user may work for it
//   talvo.set_nls_parameters, talvo.usuario_conectado, SET ROLE (set_role)
class SessionPackage {
public:
    static constexpr const char* kCompanyKey = "talvo.empresa";
    static constexpr const char* kProgramKey = "talvo.programa";
    static constexpr const char* kRoleKey = "talvo.papel";
    static constexpr const char* kNlsKey = "talvo.nls";
    // The program whose rights apply while the host has named none.
    static constexpr const char* kDefaultProgram = "SOLICITACAO_COMPRA";

    static void registerOn(db::SqliteConnection& connection);

    // Log-in check: refuses a user the suite does not know (ORA-01017) or has
    // locked (ORA-28000), and makes the user's default company current.
    static void logOn(db::SqliteConnection& connection);

    // SET ROLE role IDENTIFIED BY password: refused with ORA-01979 when the password
    // does not match the stored digest, ORA-01924 for an unknown role.
    static void setRole(db::SqliteConnection& connection, const QString& role, const QString& password);
    // Stores the role's password as a salted digest; an empty password leaves the
    // role without one (NOT IDENTIFIED).
    static void storeRolePassword(db::SqliteConnection& connection, const QString& role, const QString& password);

    static QString connectedUser(const db::SqliteConnection& connection);

private:
    static QVariant right(db::SqliteConnection& connection, const char* column);
    static QVariant companyPermission(db::SqliteConnection& connection, const QVariant& company);
};

} // namespace suite
