#include "shared/TDataModule_Library.h"

#include "db/ConnectionSettings.h"
#include "db/Format.h"
#include "db/Query.h"
#include "db/SessionStatement.h"
#include "grid/Localizer.h"
#include "ui/Application.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <memory>

namespace {

const QString kSetEmpresa = QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;");

// "DEFAULT COMPANY" read with the module's number format; 1 when missing or not a number.
double defaultCompany(const db::Database& database)
{
    bool ok = false;
    const double company = db::parseFloat(database.paramValue(QStringLiteral("DEFAULT COMPANY")), &ok);
    return ok ? company : 1;
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* parent)
    : QObject(parent), Database1(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    // Every translated form of the module follows this dispatcher.
    lang::LangDispatcher::setMain(&siLangDispatcher_Main);
    // A log-in of its own (no host's handle) goes where the settings point: the
    // embedded database, or the server DRIVER names.
    Database1.setDriverName(db::ConnectionSettings::engineDriver(db::ConnectionSettings::load().driverName));
    Database1.params() = defaultParams();
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    // An unreadable translation file is reported (the error window is not
    // installed yet, so by the default message) and the module goes on without it.
    ui::guarded([this] { DataModuleCreate(this); }, this);
}

TDataModule_Library::~TDataModule_Library()
{
    // Closing drops an adopted handle without closing the host's connection.
    Database1.close();
}

QStringList TDataModule_Library::defaultParams()
{
    QStringList params{
        QStringLiteral("SERVER NAME="),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME="),
        QStringLiteral("PASSWORD="),
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    db::ConnectionSettings::load().applyTo(params);
    return params;
}

QString TDataModule_Library::translationFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/traducaodevexpress.ini");
}

void TDataModule_Library::DataModuleCreate(QObject*)
{
    const QString path = translationFilePath();
    if (!QFileInfo::exists(path))
        return;
    grid::Localizer& localizer = grid::Localizer::global();
    localizer.loadFromFile(path);  // leaves the translator off when it throws
    localizer.setLanguageIndex(1);
    localizer.setActive(true);
}

void TDataModule_Library::Database1AfterConnect(db::Database&)
{
    db::runSessionStatement(Database1, db::ConnectionSettings::setRoleStatement(
                                           QStringLiteral("TALVO_USER"), db::ConnectionSettings::load().rolePassword));
    db::runSessionStatement(Database1, QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
    db::runSessionStatement(Database1, kSetEmpresa, {{QStringLiteral("empresa"), defaultCompany(Database1)}});
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::runSessionStatement(Database1, kSetEmpresa, {{QStringLiteral("empresa"), codigo_empresa}});
}
