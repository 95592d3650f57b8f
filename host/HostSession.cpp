#include "host/HostSession.h"

#include "db/ConnectionSettings.h"
#include "db/Exception.h"
#include "db/Query.h"
#include "db/SessionStatement.h"
#include "suite/DemoGenerator.h"
#include "suite/SchemaVersion.h"
#include "suite/SuiteInstaller.h"
#include "suite/SuiteTexts.h"

#include "TalvoVersion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void run(const QString& sql, const QVariantMap& params = {})
{
    db::Query query(QStringLiteral("TALVO_HOST"));
    query.sql().setText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    query.execSql();
}

// SQLite keeps the permissions of an existing file and gives its journals the
// same, so the file is created empty and private before the database is built.
void createPrivateFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw db::Exception(QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(path, file.errorString()));
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

HostSession::HostSession(const HostOptions& options)
    : m_options(options), m_database(QStringLiteral("TALVO_HOST"))
{
    m_database.setDriverName(db::ConnectionSettings::engineDriver(m_options.driverName));
    m_database.afterConnect = [this](db::Database&) { prepareSession(); };
}

QString HostSession::databasePath() const
{
    return m_options.databaseFile.isEmpty() ? HostOptions::demoDatabasePath() : m_options.databaseFile;
}

// The demo database holds the suite's users and their password digests: its folder
// and the file are the owner's only. It is built under a temporary name and renamed
// when whole, so a start interrupted while creating it never leaves a half-written
// database that the next start would open.
void HostSession::ensureDemoDatabase(const QString& path)
{
    if (m_options.usesServer() || !m_options.databaseFile.isEmpty() || QFileInfo::exists(path))
        return;
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString creating = path + QStringLiteral(".creating");
    QFile::remove(creating);
    createPrivateFile(creating);
    try {
        suite::DemoGenerator::Options demo;
        demo.rolePassword = m_options.rolePassword;
        suite::DemoGenerator(demo).createFile(creating);
    } catch (...) {
        QFile::remove(creating);
        throw;
    }
    if (!QFile::rename(creating, path))
        throw db::Exception(QStringLiteral("Não foi possível criar o banco de demonstração em %1.").arg(path));
    m_createdDemoDatabase = true;
}

void HostSession::open()
{
    suite::SuiteInstaller::install();
    const QString path = databasePath();
    if (m_options.usesServer() && m_options.databaseFile.isEmpty())
        throw db::Exception(QStringLiteral("Nenhum servidor informado (SERVER NAME, na forma servidor[:porta]/banco)."));
    if (!m_options.usesServer() && !m_options.databaseFile.isEmpty() && !QFileInfo::exists(path))
        throw db::Exception(QStringLiteral("Banco de dados não encontrado: %1").arg(path));
    ensureDemoDatabase(path);
    QString user = m_options.userName;
    if (user.isEmpty() && m_options.databaseFile.isEmpty() && !m_options.usesServer())
        user = QString::fromLatin1(suite::DemoGenerator::kUserAll);
    if (user.isEmpty())
        throw db::Exception(QStringLiteral("Nenhum usuário informado (opção --user ou USER NAME)."));
    QStringList& params = m_database.params();
    params.clear();
    db::setParamValue(params, QStringLiteral("SERVER NAME"), path);
    db::setParamValue(params, QStringLiteral("USER NAME"), user);
    db::setParamValue(params, QStringLiteral("PASSWORD"), m_options.password);
    db::setParamValue(params, QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT"));
    db::setParamValue(params, QStringLiteral("LANGUAGE"), QString::number(m_options.language));
    db::setParamValue(params, QStringLiteral("DEFAULT COMPANY"), QString::number(m_options.company));
    m_database.open();
    // A database of another schema version is refused before the module sees it;
    // only talvo-admin changes a schema.
    suite::SuiteTexts::setLanguage(m_options.language);
    try {
        suite::SchemaVersion::require(m_database, TALVO_SCHEMA_VERSION, path);
    } catch (...) {
        m_database.close();
        throw;
    }
}

void HostSession::prepareSession()
{
    db::runSessionStatement(m_database, db::ConnectionSettings::setRoleStatement(QStringLiteral("TALVO_USER"), m_options.rolePassword));
    db::runSessionStatement(m_database, QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
    db::runSessionStatement(m_database, QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"),
                            {{QStringLiteral("empresa"), double(m_options.company)}});
    db::runSessionStatement(m_database, QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:programa); END;"),
                            {{QStringLiteral("programa"), m_options.program}});
}

void HostSession::writeHandOverRows()
{
    // The password stays with the host: the module works on the adopted handle and
    // needs none, and the session table is no place for a secret.
    int order = 0;
    for (const QString& line : m_database.params()) {
        const QString name = line.section(QLatin1Char('='), 0, 0).trimmed();
        if (name.compare(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) == 0)
            continue;
        run(QStringLiteral("insert into talvo.talvo_session (name, c_value, n_value) values (:name, :valor, :ordem)"),
            {{QStringLiteral("name"), QStringLiteral("*BDE*") + name},
             {QStringLiteral("valor"), line.section(QLatin1Char('='), 1)},
             {QStringLiteral("ordem"), double(++order)}});
    }
}

int HostSession::handOverRowCount()
{
    db::Query query(QStringLiteral("TALVO_HOST"));
    query.sql().setText(QStringLiteral("select count(*) QUANTIDADE from talvo.talvo_session where name like '*BDE*%'"));
    query.declareField(QStringLiteral("QUANTIDADE"), db::FieldType::Integer);
    query.open();
    return int(query.field(0).asInteger());
}
