#pragma once

// The lot list on a demo suite database, with lots and requests of its own in a
// period the demo does not touch (March 2001), so each test sees exactly its rows.
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"

#include "db/Database.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

class LotListFixture : public ::testing::Test {
public:
    enum class Situation { Awaiting, Approved, Refused, Purchasing, Purchased, Incomplete, WrittenOff };

    struct Line {
        Situation situation = Situation::Awaiting;
        qint64 material = 0;  // 0: the fixture's ordinary material
        int warehouse = 2;
        int priority = 1;
    };

    static const QDate kDay;  // the day of every row the fixture adds

protected:
    void SetUp() override;
    void TearDown() override;

    // The database user of the screen's connection (TALVO has every right).
    virtual QString user() const;

    void setUtilizaBaixa(int value);
    // A lot of company 1, warehouse 1, priority 0, with these lines; named by its description.
    qint64 addLot(const QString& name, const std::vector<Line>& lines = {});
    // A request outside any lot, origin 'P'.
    qint64 addSingleRequest(const QString& name, Situation situation);
    qint64 addMaterial(const QString& name);
    qint64 ordinaryMaterial() const { return m_material; }

    // Creates and shows the screen, then searches the fixture's day with only
    // these check boxes ticked (all six names of the screen: nullptr keeps the screen's).
    TF_SolicitacaoCompraLote& openScreen();
    void searchDay(std::initializer_list<ui::CheckBox*> checked);
    void searchDay();
    // The names of the listed rows in the list's order.
    QStringList listed();
    // Moves the list to the row of that name; its 1-based record number.
    int goTo(const QString& name);
    QVariant rowValue(const QString& name, const char* field);
    QColor textColourOf(const QString& name);
    static QColor colourOf(Situation situation);
    static QString situationName(Situation situation);

    // What another workstation does: the list's pending reads are finished first,
    // as the engine does before a write of its own.
    void otherWorkstation(const QString& sqliteSql, std::initializer_list<QVariant> values = {});
    QVariant value(const QString& sqliteSql, std::initializer_list<QVariant> values = {});

    SuiteFixture m_suite;
    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<test::UiDriver> m_driver;
    TF_SolicitacaoCompraLote* m_screen = nullptr;

private:
    qint64 insertRequest(const QVariant& lot, Situation situation, const Line& line, const QString& origin);

    qint64 m_material = 0;
    qint64 m_nextLot = 900001;
    qint64 m_nextRequest = 900001;
    qint64 m_nextProcess = 77001;
    QHash<qint64, QString> m_lotNames;
    QHash<qint64, QString> m_requestNames;
};
