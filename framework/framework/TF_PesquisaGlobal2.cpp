#include "framework/TF_PesquisaGlobal2.h"

#include "db/Query.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/ComboBox.h"
#include "ui/Component.h"
#include "ui/Edit.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

namespace {

// Closes the lookup's query however Open ends.
struct QueryCloser2 {
    db::Query& query;
    ~QueryCloser2()
    {
        try {
            query.close();
        } catch (...) {
        }
    }
};

} // namespace

const QStringList& TF_PesquisaGlobal2::operatorNames2()
{
    static const QStringList names{QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                   QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
    return names;
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent, const QString& name)
    : TF_PesquisaGlobal5(parent, name)
    , B_Pesquisa(B_Localiza)
{
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setEnabled(true);
    setOperatorNames(operatorNames2());
    // Enter anywhere in the search panel searches and moves to the grid.
    ui::setPopupMenu(Panel1, PopupMenu2);
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    QueryCloser2 closer{Query()};
    buildStatement(SQL, {});
    Query().open();
    // In the caller's order: no title shows the last sort of the previous call.
    DBGrid1->showSortOrder({}, grid::SortOrder::None);
    fitColumns();
    const bool wordSearch = Style == pgWordSearch;
    showSearchPanel(wordSearch);
    if (wordSearch) {
        fillColumnList(DefaultField, false);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    return resultOf(showModal(), ResultField);
}

void TF_PesquisaGlobal2::FormShow(QObject* /*Sender*/)
{
    if (ui::canFocus(Word_Search))
        Word_Search->setFocus();
}

// This generation shows ROWID columns like any other.
void TF_PesquisaGlobal2::QueryAfterOpen() {}

// No counting of the rows found: the user always picks the row.
void TF_PesquisaGlobal2::B_LocalizaClick(QObject* /*Sender*/)
{
    runSearch();
}

// The search button stays enabled whatever the text.
void TF_PesquisaGlobal2::Word_SearchChange(QObject* /*Sender*/) {}
