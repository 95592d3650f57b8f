#pragma once

#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "lang/LangDispatcher.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace db {
class Database;
}

// The request form on a demo database, opened over a caller's query shaped as the
// lot list's single-request query: the request view with the display names, the
// request table's row statements, cached updates, and new rows numbered and given
// their defaults as the caller does.
class RequestFormFixture : public ::testing::Test {
protected:
    RequestFormFixture();
    ~RequestFormFixture() override;

    static QString requestSql();
    void setSwitch(const QString& column, const QVariant& value);
    // Opens the caller's query on one stored request (or none: an empty query).
    void openRequest(qint64 ano, qint64 numero);
    // A stored request chosen by a condition on talvo_mat__solicitacao_compra s.
    std::pair<qint64, qint64> requestWhere(const QString& condition);
    qint64 materialWhere(const QString& condition);

    // Runs step on the form shown for a new request / for the current row.
    void withNewRequest(const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step);
    void withRequest(const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step);
    static void runAndLeave(ui::Form& shown, const std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>& step);
    // Runs a rule as leaving its box does; true when it aborted.
    static bool aborts(const std::function<void()>& rule);
    db::Field& field(const QString& name) { return query.fieldByName(name); }
    // The form and its base speak the language, as they do under the module's switch.
    void setLanguage(int language);

    SuiteFixture suite;
    std::unique_ptr<db::Database> database;
    db::UpdateSql update;
    db::Query query{QStringLiteral("Data_Base")};
    lang::LangDispatcher languages;
    std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form;
    test::UiDriver driver;
};
