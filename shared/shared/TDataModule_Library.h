#pragma once

#include "db/Database.h"
#include "lang/LangDispatcher.h"

#include <QObject>
#include <QString>

// The module's one shared, non-visual container: the connection "Data_Base" every
// query runs on, and the language dispatcher of every translated form. Created at
// load; the connection stays closed until DBSync hands over the host's handle, or
// until a query needs it first (then it logs in by itself: Database1AfterConnect).
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    db::Database Database1;
    lang::LangDispatcher siLangDispatcher_Main;

    // Loads the grid library's translation file beside the host's executable; a
    // missing file is no error, an unreadable one propagates after the translator
    // was switched off.
    void DataModuleCreate(QObject* sender);
    // Own log-in only: role, national-language settings, current company.
    void Database1AfterConnect(db::Database& sender);
    // Makes a company the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The connection's design-time parameters, with the log-in settings filled in
    // from the environment or the settings file (never from the code).
    static QStringList defaultParams();
    static QString translationFilePath();
};
