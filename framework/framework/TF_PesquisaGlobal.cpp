/*
 * Runs a modal lookup over a statement the caller has already written into the query. Open only
 * shows the dialog; FormShow binds the search parameter and opens the query. A search binds a new
 * pattern and reopens the same text, while a title click rewrites the text and carries the bound
 * values across. Double click, menu and button all accept through B_OKClick, after which Open
 * copies the current row into Results and closes the query.
 */
#include "framework/TF_PesquisaGlobal.h"

#include "framework/GridExportCommand.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Param.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "framework/TitleSort.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/BusyCursor.h"
#include "ui/Component.h"
#include "ui/Edit.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The SQL comment makes each direction recognizable inside a statement. sortedSql searches for the
// quoted column followed by the ascending text, and DBGrid1TitleClick tests whether the statement
// ends with the descending one, so the two must stay different and come last.
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

} // namespace

// createControls must run before createMenus, which attaches menus to DBGrid1 and Panel1. The
// header declares m_query before m_dataSource, so the data source is built on an existing query
// and destroyed before it.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent, const QString& name)
    : ui::Form(parent, name)
    , m_query(std::make_unique<db::Query>(QStringLiteral("Data_Base")))
    , m_dataSource(std::make_unique<db::DataSource>(m_query.get()))
{
    setCaption(QStringLiteral("Pesquisa "));
    createControls();
    createMenus();
    // The lambdas call virtual members, so a derived dialog's override is reached without binding
    // the event again.
    onShow = [this](QObject* s) { FormShow(s); };
    B_OK->onClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject* s) { B_CancelaClick(s); };
    B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    DBGrid1->onDblClick = [this] { B_OK->performClick(); };
    DBGrid1->onTitleClick = [this](grid::Column& c) { DBGrid1TitleClick(c); };
    resize(540, 438);
}

// Defined here because the header only forward-declares db::Query and db::DataSource, and
// unique_ptr needs the complete types to delete them.
TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

void TF_PesquisaGlobal::createControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ToolBar2 = new ui::ToolBar(this, QStringLiteral("ToolBar2"));
    ToolBar2->setColor(Qt::white);
    B_OK = new ui::SpeedButton(ToolBar2, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = new ui::SpeedButton(ToolBar2, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Localiza = new ui::SpeedButton(ToolBar2, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    for (ui::SpeedButton* b : {B_OK, B_Cancela, B_Localiza})
        ToolBar2->addControl(b);

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    Word_Search->setText(QStringLiteral("%"));
    Label1 = new ui::Label(Panel1, QStringLiteral("Label1"), QStringLiteral("Modo de Pesquisa:"));
    RadioConteudo = new ui::RadioButton(Panel1, QStringLiteral("RadioConteudo"), QStringLiteral("Conteúdo"));
    RadioConteudo->setToolTip(QStringLiteral("Considera o conteúdo do campo para executar a pesquisa"));
    // Set once at construction. FormShow clears the text but not the mode, so a second Open on the
    // same dialog starts with the mode used last.
    RadioConteudo->setChecked(true);
    RadioIniciado = new ui::RadioButton(Panel1, QStringLiteral("RadioIniciado"), QStringLiteral("Iniciado por"));
    RadioIniciado->setToolTip(QStringLiteral("Considera o início do campo para executar a pesquisa"));
    RadioFinalizado = new ui::RadioButton(Panel1, QStringLiteral("RadioFinalizado"), QStringLiteral("Finalizado por"));
    RadioFinalizado->setToolTip(QStringLiteral("Considera o final do campo para executar a pesquisa"));
    row->addWidget(Word_Search, 1);
    row->addWidget(Label1);
    row->addWidget(RadioConteudo);
    row->addWidget(RadioIniciado);
    row->addWidget(RadioFinalizado);

    DBGrid1 = new grid::TableView(this, QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setDefaultColumns(true);
    DBGrid1->setDataSource(m_dataSource.get());
    layout->addWidget(ToolBar2);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
}

// The form has no popup menu of its own: the keys work in the grid and in the
// search panel only.
void TF_PesquisaGlobal::createMenus()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    Pesquisar1->onClick = [this](QObject*) { B_Localiza->performClick(); };
    OK1->onClick = [this](QObject*) { B_OK->performClick(); };
    Cancela1->onClick = [this](QObject*) { B_Cancela->performClick(); };
    ui::setPopupMenu(DBGrid1, PopupMenu1);
    framework::GridExportCommand::addToContextMenu(*DBGrid1);

    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    // Return searches from the panel, while the same key in the grid's menu accepts the row.
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
    Localizar1->onClick = [this](QObject* s) { Localizar1Click(s); };
    ui::setPopupMenu(Panel1, PopupMenu2);
}

QVariant TF_PesquisaGlobal::Open()
{
    // Cleared before the dialog shows, so a cancelled call leaves Results empty instead of holding
    // the previous call's row.
    Results.clear();
    // The caller's statement comes in its own order: no title shows the last
    // sort of the previous call.
    DBGrid1->showSortOrder({}, grid::SortOrder::None);
    const int result = showModal();
    QVariant value;
    if (result == ui::mrOk && m_query->isActive() && !m_query->isEmpty()) {
        // The row has to be copied before the close below. GetResults then works on the copy:
        // ResultField 2 gives Results.at(1), and a ResultField past the last column gives null
        // although Results is filled.
        for (int i = 0; i < m_query->fieldCount(); ++i)
            Results << m_query->field(i).value();
        value = GetResults(ResultField);
    }
    m_query->close();
    return value;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    return index >= 1 && index <= Results.size() ? Results.at(index - 1) : QVariant();
}

void TF_PesquisaGlobal::FormShow(QObject* /*Sender*/)
{
    Word_Search->clear();
    Pesquisar1->setEnabled(WordSearch);
    Panel1->setVisible(WordSearch);
    B_Localiza->setVisible(WordSearch);
    m_query->close();
    if (WordSearch) {
        Word_Search->setFocus();
        // The parameter needs its value before the open below. The text was just cleared, so the
        // pattern is "%%", or "%" in the other two modes. Without WordSearch no parameter is
        // touched, so the statement need not have one.
        setSearchParam();
    }
    m_query->open();
    if (!WordSearch)
        DBGrid1->setFocus();
}

// An empty text with "Conteúdo" becomes "%%", which lists every row.
void TF_PesquisaGlobal::setSearchParam()
{
    // Only the typed text is put in upper case; the column side of the comparison belongs to the
    // caller's statement. Typing " ana " binds "%ANA%", "ANA%" or "%ANA", depending on the mode.
    const QString text = Word_Search->text().trimmed().toUpper();
    QString pattern = text;
    if (RadioConteudo->isChecked())
        pattern = QLatin1Char('%') + text + QLatin1Char('%');
    else if (RadioIniciado->isChecked())
        pattern = text + QLatin1Char('%');
    else
        pattern = QLatin1Char('%') + text;
    m_query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern);
}

void TF_PesquisaGlobal::B_OKClick(QObject* /*Sender*/)
{
    setModalResult(ui::mrOk);
}

void TF_PesquisaGlobal::B_CancelaClick(QObject* /*Sender*/)
{
    setModalResult(ui::mrCancel);
}

void TF_PesquisaGlobal::B_LocalizaClick(QObject* /*Sender*/)
{
    ui::BusyCursor busy;
    // Only the parameter changes between close and open. The statement text stays, so a sort
    // chosen by a title click survives the search.
    m_query->close();
    setSearchParam();
    m_query->open();
}

void TF_PesquisaGlobal::Localizar1Click(QObject* /*Sender*/)
{
    B_Localiza->performClick();
    DBGrid1->setFocus();
}

// With "select * from CLI where COD > 5 order by NOME" and a click on COD, "where" is at 18: the
// first 18 characters are kept, the condition is copied from 23 up to "order by", and the old
// order is dropped for the new one.
QString TF_PesquisaGlobal::sortedSql(const QString& sql, const QString& fieldName)
{
    const QString quoted = framework::quotedIdentifier(fieldName);
    const int where = sql.indexOf(QLatin1String("where"), 0, Qt::CaseInsensitive);
    const int orderBy = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
    const int selectEnd = where >= 0 ? where : (orderBy >= 0 ? orderBy : int(sql.size()));
    QString text = sql.left(selectEnd);
    if (where >= 0) {
        const int whereEnd = orderBy > where ? orderBy : int(sql.size());
        text += QStringLiteral(" where ") + sql.mid(where + 5, whereEnd - where - 5);
    }
    // Looks at the old statement: a first click finds no ascending text for this column and sorts
    // ascending, a second finds it and sorts descending, a third finds only the descending text
    // and sorts ascending again. Another column starts ascending.
    const bool ascendingAlready = sql.contains(quoted + kAscending);
    return text + QStringLiteral(" order by ") + quoted + (ascendingAlready ? kDescending : kAscending);
}

// A sort the database refuses puts the previous statement back and stops the
// command after telling the user.
void TF_PesquisaGlobal::DBGrid1TitleClick(grid::Column& Column)
{
    const QString previous = m_query->sql().text();
    QList<QPair<QString, QVariant>> values;
    // Values are saved by name before the text changes and put back afterwards, so a search in
    // force still filters the sorted rows. A name the new text no longer has is skipped.
    for (int i = 0; i < m_query->params().count(); ++i)
        values << qMakePair(m_query->params()[i].name(), m_query->params()[i].value());
    const auto restoreParams = [&] {
        for (const auto& [name, value] : values) {
            if (db::Param* p = m_query->params().findParam(name))
                p->setValue(value);
        }
    };
    const QString fieldName = Column.fieldName();
    const QString sorted = sortedSql(previous, fieldName);
    m_query->sql().setText(sorted);
    restoreParams();
    try {
        m_query->open();
    } catch (const std::exception&) {
        ui::messageDlg(QStringLiteral("Erro no filtro!"), ui::MsgDlgType::Error, ui::MsgDlgButtons(ui::MsgDlgBtn::Ok));
        m_query->sql().setText(previous);
        restoreParams();
        // Reopens the old statement so the grid has its rows again. The throw then skips
        // showSortOrder, and the titles keep the order that is really in force.
        m_query->open();
        throw db::SilentAbort();
    }
    DBGrid1->showSortOrder(fieldName, sorted.endsWith(kDescending) ? grid::SortOrder::Descending
                                                                   : grid::SortOrder::Ascending);
}
