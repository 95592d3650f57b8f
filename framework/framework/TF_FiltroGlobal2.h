#pragma once

#include "framework/FilterCriterion.h"
#include "ui/Form.h"

#include <QList>
#include <QVariantList>
#include <memory>

namespace db {
class DataSource;
class Query;
class UpdateSql;
}
namespace framework {
class DBComboBox;
class FilterClause;
}
namespace grid {
class TableView;
}
namespace lang {
class LangComponent;
}
namespace ui {
class Bevel;
class DBEdit;
class Label;
class Panel;
class SpeedButton;
class ToolBar;
}

// The filter dialog: the user builds criteria (connector, column, operator, one
// or two values) over the columns of a list query; on OK the dialog writes them
// as the query's WHERE clause, tries the new statement without fetching a row
// and reopens the query with it.
//
// A criterion is data, never SQL: columns are the query's own fields, quoted;
// operators come from a fixed table; every value is a bound parameter typed by
// its column (FilterClause).
//
// The criteria rows live only in Q_Criterio's cache. They show in a read-only
// grid, with one row of bound controls under it that edits the current one.
class TF_FiltroGlobal2 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_FiltroGlobal2"));
    ~TF_FiltroGlobal2() override;

    // Shows the dialog modally; on OK builds, tries and applies the filter to
    // MTable. OK is true only when MTable was reopened with the new SQL. The
    // caller fills Q_Criterio before the call and reads it after.
    void Filtro(db::Query& MTable);
    // What OK runs once the dialog has closed: builds the WHERE clause from the
    // criteria, tries it and applies it. A date that is not one shows its message
    // and aborts silently; a refused trial shows "Erro no Critério de Seleção!".
    void aplicaFiltro(db::Query& MTable);

    // The criteria as typed, first row first.
    QList<framework::FilterCriterion> criteria() const;
    void appendCriterion(const framework::FilterCriterion& criterion);

    QVariantList ParametersValues;
    QString CampoDefault;
    bool OK = false;

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::Bevel* Bevel_Panel;
    ui::ToolBar* ToolBar1;
    ui::SpeedButton* B_OK;
    ui::SpeedButton* B_Cancela;
    ui::Panel* Panel1;
    ui::Panel* Panel2;
    ui::Label* Label5;
    ui::Label* Label1;
    ui::Label* Label2;
    ui::Label* Label3;
    ui::Panel* DBNavigator1;
    ui::SpeedButton* B_Insere;
    ui::SpeedButton* B_Remove;
    grid::TableView* DBCtrlGrid1;
    framework::DBComboBox* DBComboBox3;
    framework::DBComboBox* DBComboBox1;
    framework::DBComboBox* DBComboBox2;
    ui::DBEdit* DBEdit1;
    ui::DBEdit* DBEdit2;
    lang::LangComponent* siLang_F_FiltroGlobal2;

    db::Query& Q_Criterio() const { return *m_criterio; }
    db::DataSource& DS_Criterio() const { return *m_dsCriterio; }
    db::UpdateSql& Upd_Criterio() const { return *m_updCriterio; }
    db::Query& QryTeste() const { return *m_qryTeste; }

    virtual void Q_CriterioAfterInsert();
    virtual void DBEdit1Click(QObject* Sender);
    virtual void DBEdit2Click(QObject* Sender);
    virtual void DBComboBox2Change(QObject* Sender);
    virtual void B_OK1Click(QObject* Sender);
    virtual void B_Cancela1Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createDataSets();
    void createToolBar();
    void createCriteriaPanel();
    void createTranslations();
    void bindHandlers();
    void fillColumns(db::Query& table);
    void saveParameters(db::Query& table);
    void restoreParameters(db::Query& query) const;
    bool trialOpens(const QStringList& lines, const framework::FilterClause& clause, bool anyCriterion);
    void openFiltered(db::Query& MTable, const QStringList& lines, const framework::FilterClause& clause);
    QString operatorOfCurrentRow() const;
    QString text(const QString& key) const;

    std::unique_ptr<db::Query> m_criterio;
    std::unique_ptr<db::UpdateSql> m_updCriterio;
    std::unique_ptr<db::DataSource> m_dsCriterio;
    std::unique_ptr<db::Query> m_qryTeste;
};
