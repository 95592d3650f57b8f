/*
 * Wraps the caller's select in a statement with marker lines and runs a modal lookup on it. Open
 * builds the statement, binds the caller's values, opens the query and prepares the panel before
 * showing the dialog; the result is read from the row that is current when the dialog closes. The
 * statement lines held by the query are the shared state: a search replaces what lies between the
 * two markers, a sort replaces what follows the second, and each then reopens the query. Both
 * therefore depend on buildStatement having run first.
 */
#include "framework/TF_PesquisaGlobal5.h"

#include "framework/GridExportCommand.h"

#include "db/DataSource.h"
#include "db/Exception.h"
#include "db/Field.h"
#include "db/Param.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "framework/TitleSort.h"
#include "framework/ToolBarFrame.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "ui/Bevel.h"
#include "ui/BusyCursor.h"
#include "ui/ComboBox.h"
#include "ui/Component.h"
#include "ui/Edit.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

#include "framework/QueryCloser.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>

// The position in this list is what DefaultOperator counts, from 1: 1 is "Iniciado", 3 is
// "Contendo", 4 is "=". Predicado and ValorPredicado compare the three words literally, so
// renaming one here means changing it there too.
const QStringList& TF_PesquisaGlobal5::operatorNames()
{
    static const QStringList names{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                   QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                                   QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
    return names;
}

// The create methods fill the widget pointers that the layout and bindHandlers use afterwards, so
// those come last. createMenus also needs DBGrid1 and Word_Search to exist already.
TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent, const QString& name)
    : ui::Form(parent, name)
    , m_query(std::make_unique<db::Query>(QStringLiteral("Data_Base")))
    , m_dataSource(std::make_unique<db::DataSource>(m_query.get()))
{
    setCaption(QStringLiteral("Pesquisa "));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    createSearchPanel();
    createGrid();
    createMenus();
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);
    bindHandlers();
    resize(540, 438 + Panel_ToolBar->sizeHint().height());
}

// Defined where db::Query and db::DataSource are complete types, which unique_ptr needs to delete
// them. The data source is declared after the query and so is destroyed before it.
TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

void TF_PesquisaGlobal5::createToolBar()
{
    framework::ToolBarFrame frame(this, QStringLiteral("ToolBar2"));
    Panel_ToolBar = frame.panel();
    Panel_TopToolBar = frame.topMargin();
    ToolBar2 = frame.toolBar();
    Bevel_Panel = frame.bevel();
    B_OK = frame.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, QStyle::SP_DialogOkButton);
    B_Cancela = frame.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {}, QStyle::SP_DialogCancelButton);
    ToolButton2 = frame.addSeparator(QStringLiteral("ToolButton2"), ui::ToolButton::Style::Divider);
    Panel2 = frame.addRule(QStringLiteral("Panel2"));
    B_Localiza = frame.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                 QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    // Starts disabled because the search text starts empty; Word_SearchChange enables it as soon
    // as there is text.
    B_Localiza->setEnabled(false);
    B_Tabela = frame.addButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"), {}, QStyle::SP_FileDialogDetailedView);
    B_Tabela->hide();
}

void TF_PesquisaGlobal5::createSearchPanel()
{
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    // At least the designed 54 pixels, and as high as its three stacked case
    // buttons need in today's fonts, so none of them is cut.
    Panel1->setMinimumHeight(54);
    Panel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(8, 4, 8, 4);
    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(120);
    ComboBox2 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
    // m_operators must hold the same entries as ComboBox2, because Predicado accepts a comparison
    // operator only if it is in this list.
    m_operators = operatorNames();
    ComboBox2->addItems(m_operators);
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    RadioMaiuscula = new ui::RadioButton(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = new ui::RadioButton(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = new ui::RadioButton(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
    auto* cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search, 1);
    row->addLayout(cases);
}

void TF_PesquisaGlobal5::createGrid()
{
    DBGrid1 = new grid::TableView(this, QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setDefaultColumns(true);
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    DBGrid1->setDataSource(m_dataSource.get());
}

void TF_PesquisaGlobal5::createMenus()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    N1->setSeparator(true);
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    // Set on the form as well as on the grid, so F3, Return and Escape are not tied to the grid
    // alone.
    setPopupMenu(PopupMenu1);
    ui::setPopupMenu(DBGrid1, PopupMenu1);
    framework::GridExportCommand::addToContextMenu(*DBGrid1);

    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    // In the search field Return has to search, whereas in the form's own menu it accepts the
    // current row.
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
    ui::setPopupMenu(Word_Search, PopupMenu2);
}

void TF_PesquisaGlobal5::bindHandlers()
{
    onShow = [this](QObject* s) { FormShow(s); };
    // Hooked to the query instead of being called by Open, so the step also follows the reopening
    // done by a search or a sort.
    m_query->afterOpen = [this](db::Query&) { QueryAfterOpen(); };
    B_OK->onClick = [this](QObject* s) { B_OKClick(s); };
    B_Cancela->onClick = [this](QObject* s) { B_CancelaClick(s); };
    B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    DBGrid1->onDblClick = [this] { DBGrid1DblClick(DBGrid1); };
    DBGrid1->onTitleClick = [this](grid::Column& c) { DBGrid1TitleClick(c); };
    OK1->onClick = [this](QObject* s) { OK1Click(s); };
    Cancela1->onClick = [this](QObject* s) { Cancela1Click(s); };
    Pesquisar1->onClick = [this](QObject* s) { Pesquisar1Click(s); };
    Localizar1->onClick = [this](QObject* s) { Localizar1Click(s); };
    Word_Search->onChange = [this](QObject* s) { Word_SearchChange(s); };
    Word_Search->onKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) { Word_SearchKeyDown(s, key, shift); };
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    return Open(SQL, {}, ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, const QVariantMap& Values, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField)
{
    // Declared first, so it is destroyed last: the return value below is computed, and the field
    // read, before closer goes out of scope.
    QueryCloser closer{*m_query};
    buildStatement(SQL, OrderField);
    // Parameters can be bound only after buildStatement has put the caller's select into the
    // query, and must be bound before the open.
    for (auto it = Values.cbegin(); it != Values.cend(); ++it) {
        db::Param& param = m_query->paramByName(it.key());
        if (it.value().typeId() == QMetaType::QString)
            param.setAsString(it.value().toString());
        else
            param.setTypedValue(it.value(), db::FieldType::Float);
    }
    m_query->open();
    // The titles show this call's order, not the last sort of the previous call.
    DBGrid1->showSortOrder(OrderField.trimmed(), grid::SortOrder::Ascending);
    fitColumns();
    const bool wordSearch = Style == pgWordSearch;
    showSearchPanel(wordSearch);
    // FormShow runs inside showModal and reads Tag to choose the focus, so it has to be set before
    // that call.
    Tag = wordSearch ? 1 : 0;
    if (wordSearch) {
        fillColumnList(DefaultField, true);
        // DefaultOperator counts from 1 while the combo box counts from 0. A value of 0 selects
        // nothing, and a search is then refused by Predicado until the user picks an operator.
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }
    return resultOf(showModal(), ResultField);
}

void TF_PesquisaGlobal5::showSearchPanel(bool wordSearch)
{
    B_Localiza->setVisible(wordSearch);
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
}

// Reads the query's current row, so it must be called while the query is still open. resultField 1
// is field 0; a number outside the columns, an empty result or any modal result other than mrOk
// gives a null value.
QVariant TF_PesquisaGlobal5::resultOf(int modalResult, int resultField) const
{
    const int column = resultField - 1;
    if (modalResult != ui::mrOk || column < 0 || column >= m_query->fieldCount() || m_query->isEmpty())
        return {};
    return m_query->field(column).value();
}

// Replaces the list and the combo box entries together, since Predicado checks the chosen text
// against m_operators. Clearing the box also loses its selection, which Open sets again for a word
// search.
void TF_PesquisaGlobal5::setOperatorNames(const QStringList& names)
{
    m_operators = names;
    ComboBox2->clear();
    ComboBox2->addItems(names);
}

// For a select S ordered by NOME the list is "SELECT * FROM (", S, ")", the WHERE marker, the
// ORDER BY marker and the ORDER BY line. Because S sits in parentheses, a search can filter on its
// output columns, calculated ones included, whatever conditions S has itself.
void TF_PesquisaGlobal5::buildStatement(const QString& sql, const QString& orderField)
{
    m_query->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"),
                      QString::fromLatin1(framework::kWhereMarker), QString::fromLatin1(framework::kOrderByMarker)};
    // A blank order field adds no line, but the marker stays as the place where a later title
    // click puts its sort.
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + framework::quotedIdentifier(orderField.trimmed());
    m_query->sql().setLines(lines);
}

// The preselected column is counted with a ROWID entry still in the list; the
// entry goes afterwards, so the selection stays on the same column.
void TF_PesquisaGlobal5::fillColumnList(int defaultField, bool dropRowId)
{
    ComboBox1->clear();
    // The names come from the query's result, so it must be open by now.
    const QStringList names = m_query->fieldNames();
    ComboBox1->addItems(names);
    int rowId = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].toUpper() == QLatin1String("ROWID"))
            rowId = i;
    }
    // With the fields ROWID, COD, NOME and defaultField 3, index 2 selects NOME. Removing entry 0
    // afterwards moves NOME to index 1 and it stays selected; removing it first would have made
    // index 2 point past the end.
    ComboBox1->setCurrentIndex(defaultField - 1);
    if (dropRowId && rowId >= 0)
        ComboBox1->removeItem(rowId);
}

void TF_PesquisaGlobal5::FormShow(QObject* /*Sender*/)
{
    if (Tag == 1) {
        Word_Search->setFocus();
        // The text of an earlier call on the same dialog is not cleared. Selecting it lets the
        // first key typed replace it, while it can still be searched again as it is.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// Widths taken from the fields' declared sizes cut names off in today's fonts:
// each column is as wide as its title and the rows of the first opening.
void TF_PesquisaGlobal5::fitColumns()
{
    DBGrid1->applyBestFit();
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        grid::Column& c = DBGrid1->column(i);
        if (c.fieldName().toUpper() == QLatin1String("ROWID"))
            c.setVisible(false);
    }
}

void TF_PesquisaGlobal5::B_OKClick(QObject* /*Sender*/)
{
    setModalResult(ui::mrOk);
}

void TF_PesquisaGlobal5::B_CancelaClick(QObject* /*Sender*/)
{
    setModalResult(ui::mrCancel);
}

// Returns only the right side of the comparison. The value never enters the text: it travels
// through the parameter, which is why valor is not used.
QString TF_PesquisaGlobal5::Predicado(const QString& operador, const QString& /*valor*/) const
{
    const QString param = QLatin1Char(':') + QLatin1String(kSearchParam);
    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + param;
    // Only the operators of the list reach the SQL text.
    if (!m_operators.contains(operador))
        throw db::Exception(QStringLiteral("Operador de pesquisa inválido: %1").arg(operador));
    return operador + QLatin1Char(' ') + param;
}

// Typing " ana " gives "%ana%" for "Contendo", "ana%" for "Iniciado", "%ana" for "Finalizado" and
// plain "ana" for a comparison operator. Letter case is settled earlier, in searchLine.
QString TF_PesquisaGlobal5::ValorPredicado(const QString& operador, const QString& valor)
{
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + v + QLatin1Char('%');
    if (operador == QLatin1String("Iniciado"))
        return v + QLatin1Char('%');
    if (operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + v;
    return v;
}

// Builds the WHERE line and, as a side effect, leaves the matching value in m_searchValue for
// runSearch to bind. With "Iniciado", NOME, upper case and "ana", the line compares Upper of the
// quoted NOME with LIKE :pPesquisa, and the value is "ANA%".
QString TF_PesquisaGlobal5::searchLine()
{
    const QString column = framework::quotedIdentifier(ComboBox1->currentText());
    const QString op = ComboBox2->currentText();
    QString value = Word_Search->text();
    QString expression = column;
    // Column and value must be converted the same way, or rows differing only in case would be
    // missed. With RadioIdentico neither is changed and the comparison uses the text as typed.
    if (RadioMaiuscula->isChecked()) {
        value = value.toUpper();
        expression = QStringLiteral("Upper(%1)").arg(column);
    } else if (RadioMinuscula->isChecked()) {
        value = value.toLower();
        expression = QStringLiteral("Lower(%1)").arg(column);
    }
    m_searchValue = ValorPredicado(op, value);
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + Predicado(op, value);
}

void TF_PesquisaGlobal5::B_LocalizaClick(QObject* /*Sender*/)
{
    // runSearch has returned by the time the rows are examined, so its busy cursor object is
    // already gone when the dialog is accepted or the command aborted.
    runSearch();
    acceptSingleRow();
}

void TF_PesquisaGlobal5::runSearch()
{
    ui::BusyCursor busy;
    // Works on a copy of the lines. If searchLine throws over the operator, setLines is not
    // reached and the statement in the query stays as it was.
    QStringList lines = m_query->sql().lines();
    const int w = framework::lastLineContaining(lines, QString::fromLatin1(framework::kWhereMarker));
    const int o = framework::lastLineContaining(lines, QString::fromLatin1(framework::kOrderByMarker));
    if (o > w)
        lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(w, QString::fromLatin1(framework::kWhereMarker));
    lines.insert(w + 1, searchLine());
    m_query->sql().setLines(lines);
    // This must follow both searchLine, which computes the value, and setLines, which brings the
    // parameter into the statement.
    m_query->paramByName(QLatin1String(kSearchParam)).setAsString(m_searchValue);
    m_query->open();
}

// One row is the answer: accept it at once. Several rows leave the dialog open on
// the first, and the rest of the command that searched is skipped.
void TF_PesquisaGlobal5::acceptSingleRow()
{
    if (m_query->isEmpty())
        return;
    m_query->first();
    // Stepping once past the first row tells one row from several without counting them all. An
    // empty result has returned above, leaving the dialog open for another search.
    m_query->next();
    if (!m_query->eof()) {
        m_query->first();
        throw db::SilentAbort();
    }
    B_OK->performClick();
}

void TF_PesquisaGlobal5::DBGrid1DblClick(QObject* /*Sender*/)
{
    // Goes through the button, as the menu items do, so an override of B_OKClick covers every one
    // of these ways to accept.
    B_OK->performClick();
}

// Always ascending, and the title says so (the view's own toggle would show
// descending on the second click).
void TF_PesquisaGlobal5::DBGrid1TitleClick(grid::Column& Column)
{
    ui::BusyCursor busy;
    const QString fieldName = Column.fieldName();
    QStringList lines = m_query->sql().lines();
    const int k = framework::lastLineContaining(lines, QString::fromLatin1(framework::kOrderByMarker));
    // Everything from the marker on is the old sort, so it is cut off and written anew with the
    // marker in front, ready for the next click. The WHERE lines come earlier and are kept, so the
    // sorted rows are still the ones searched for.
    if (k >= 0)
        lines.erase(lines.begin() + k, lines.end());
    lines << QString::fromLatin1(framework::kOrderByMarker)
          << QStringLiteral("ORDER BY ") + framework::quotedIdentifier(fieldName);
    m_query->sql().setLines(lines);
    m_query->open();
    // Reached only when the open did not throw, so the title never announces a sort that the
    // database refused.
    DBGrid1->showSortOrder(fieldName, grid::SortOrder::Ascending);
}

void TF_PesquisaGlobal5::OK1Click(QObject* /*Sender*/)
{
    B_OK->performClick();
}

void TF_PesquisaGlobal5::Cancela1Click(QObject* /*Sender*/)
{
    B_Cancela->performClick();
}

void TF_PesquisaGlobal5::Pesquisar1Click(QObject* /*Sender*/)
{
    B_Localiza->performClick();
}

void TF_PesquisaGlobal5::Localizar1Click(QObject* /*Sender*/)
{
    B_Localiza->performClick();
    // Belongs to the same command as the search, so when acceptSingleRow aborts on several rows
    // this step is skipped.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::Word_SearchChange(QObject* /*Sender*/)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::Word_SearchKeyDown(QObject* /*Sender*/, int& Key, Qt::KeyboardModifiers /*Shift*/)
{
    // Qt gives the keypad's Enter a key code of its own, which the Key_Return shortcut of
    // PopupMenu2 does not name, so both codes are tested here.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_Localiza->performClick();
}
