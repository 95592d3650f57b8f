#pragma once

// A lot of the demo database and its line query, shaped as the lot detail screen
// keeps them (the line query of LotLineSql with its row statements, cached
// updates, the line rules on its insert and post events), with the request form
// over it as the screen opens it for its lines (origin "L").
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace db {
class Database;
}

class LotLineHarness : public ::testing::Test {
protected:
    using Step = std::function<void(TF_Detalhe_Solicitacao_Compra_Usuario&)>;

    // A material that passes every rule in warehouse 1 of company 1, unless told.
    struct MaterialTraits {
        int familia = 1;
        int grupo = 3;
        QVariant identificacao = 1;  // 1: confirma 0, compra 1; 2: confirma 1
        bool visto = true;
        int aplicacaoDireta = 0;
        bool stockInWarehouse = true;
        bool defaultUnit = true;
    };
    // What the user types in a new line.
    struct Typed {
        qint64 material = 0;
        QString quantidade = QStringLiteral("5");
        QDate entrega = kLotDay.addDays(10);  // invalid: the box emptied
        std::optional<QString> empenho;       // typed in the account box ("" empties it)
        std::optional<QString> objeto;        // typed in the cost-object box ("" empties it)
    };

    static const QDate kLotDay;

    LotLineHarness();
    ~LotLineHarness() override;

    qint64 addMaterial(const MaterialTraits& traits);
    qint64 addMaterial();
    // A lot of company 1 (requester 1, warehouse 1 unless told), opened with its lines.
    qint64 openLot(int tipo, const QDate& date = kLotDay, int almoxarifado = 1, const QVariant& requester = 1);
    void reopenLines();
    void setSwitch(const QString& column, const QVariant& value);
    void setApprovalRules(int on);

    void withNewLine(const Step& step);
    void withLine(qint64 numero, const Step& step);
    // Types the line as a user, leaving each box with Tab.
    static void typeLine(TF_Detalhe_Solicitacao_Compra_Usuario& form, const Typed& typed);
    static void typeInto(QWidget* box, const QString& text);
    // Saves as "Grava" does; true when a rule aborted the save.
    static bool saveAborts(TF_Detalhe_Solicitacao_Compra_Usuario& form);
    // A new line typed and saved; its number (0 when the save aborted).
    qint64 addLine(const Typed& typed);

    // SQLite statements on the fixture's own connection, as another workstation:
    // the engine's pending reads are finished first, as it does before a write.
    void exec(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant value(const QString& sql, std::initializer_list<QVariant> values = {}) const;

    qint64 storedLines() const;
    QVariant stored(qint64 numero, const QString& column) const;
    QString lastMessage() const;
    ui::MsgDlgType lastKind() const;
    db::Field& field(const QString& name) { return line.fieldByName(name); }

    SuiteFixture suite;
    std::unique_ptr<db::Database> database;
    db::UpdateSql update;
    db::Query lot{QStringLiteral("Data_Base")};
    db::Query line{QStringLiteral("Data_Base")};
    std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form;
    test::UiDriver driver;
    qint64 lotId = 0;

private:
    static void runAndLeave(ui::Form& shown, const Step& step);
};
