/*
 * Runs a modal dialog in which the user edits filter criteria, then puts them into the SQL of a
 * list query and reopens it. Filtro opens the list, offers its columns and shows the dialog; on
 * OK, aplicaFiltro cuts the SQL at its markers, has FilterClause build the new lines and passes
 * them to trialOpens, and openFiltered changes the real query if the trial opened. The criteria
 * are rows of m_criterio, which the grid and the edit boxes share through m_dsCriterio.
 * ParametersValues carries the list's parameter values across the rewrite, so saveParameters must
 * run before trialOpens or openFiltered.
 */
#include "framework/TF_FiltroGlobal2.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/Field.h"
#include "db/Param.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/SqlParameterNames.h"
#include "db/UpdateSql.h"
#include "framework/DBComboBox.h"
#include "framework/FilterClause.h"
#include "framework/QueryCloser.h"
#include "framework/TitleSort.h"
#include "framework/ToolBarFrame.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/Application.h"
#include "ui/Bevel.h"
#include "ui/BusyCursor.h"
#include "ui/DBEdit.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// WHERE 1 = 0 makes this return no row: it gives the criteria cache its five text columns and
// nothing else.
const QString kCriteriaSql = QStringLiteral(
    "SELECT rpad(' ', 2) conector, rpad(' ', 30) campo, rpad(' ', 15) operador, rpad(' ', 40) valor1, "
    "rpad(' ', 40) valor2 FROM dual WHERE 1 = 0");

// The order must match the values list in appendCriterion, which pairs the two by index.
const QStringList kColumns{QStringLiteral("CONECTOR"), QStringLiteral("CAMPO"), QStringLiteral("OPERADOR"),
                           QStringLiteral("VALOR1"), QStringLiteral("VALOR2")};

} // namespace

// The order of the calls matters: the criteria panel binds its controls to m_dsCriterio, so the
// data sets come first, and bindHandlers dereferences controls that the two panel methods create.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent, const QString& name) : ui::Form(parent, name)
{
    setCaption(QStringLiteral("Filtro"));
    createDataSets();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    createCriteriaPanel();
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Panel1, 1);
    createTranslations();
    bindHandlers();
    resize(602, 309 + Panel_ToolBar->sizeHint().height());
}

// Defined here and not in the header, because the unique_ptr members need the complete db types to
// delete them and the header only forward-declares those.
TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

// The criteria are never written anywhere: the update statements are comments
// that only make the cached rows editable.
void TF_FiltroGlobal2::createDataSets()
{
    m_criterio = std::make_unique<db::Query>(kDataBase);
    m_criterio->sql().setText(kCriteriaSql);
    m_criterio->declareField(QStringLiteral("CONECTOR"), db::FieldType::Text, {}, 2);
    m_criterio->declareField(QStringLiteral("CAMPO"), db::FieldType::Text, {}, 30);
    m_criterio->declareField(QStringLiteral("OPERADOR"), db::FieldType::Text, {}, 15);
    // Values are not cut at the design's 40 characters: a pasted longer text
    // filters for what was pasted, not for its first 40 characters.
    m_criterio->declareField(QStringLiteral("VALOR1"), db::FieldType::Text);
    m_criterio->declareField(QStringLiteral("VALOR2"), db::FieldType::Text);
    m_updCriterio = std::make_unique<db::UpdateSql>();
    m_updCriterio->modifySql().setText(QStringLiteral("/* inserido para permitir alterar */"));
    m_updCriterio->insertSql().setText(QStringLiteral("/* inserido para permitir inserir */"));
    m_updCriterio->deleteSql().setText(QStringLiteral("/* inserido para permitir excluir */"));
    m_criterio->setCachedUpdates(true);
    m_criterio->setUpdateObject(m_updCriterio.get());
    m_dsCriterio = std::make_unique<db::DataSource>(m_criterio.get());
    m_qryTeste = std::make_unique<db::Query>(kDataBase);
}

void TF_FiltroGlobal2::createToolBar()
{
    // The frame is local to this method, but the pointers taken from it are used long after, by
    // the constructor's layout and by bindHandlers.
    framework::ToolBarFrame frame(this, QStringLiteral("ToolBar1"));
    Panel_ToolBar = frame.panel();
    Panel_TopToolBar = frame.topMargin();
    ToolBar1 = frame.toolBar();
    Bevel_Panel = frame.bevel();
    B_OK = frame.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, QStyle::SP_DialogOkButton);
    B_Cancela = frame.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {}, QStyle::SP_DialogCancelButton);
}

void TF_FiltroGlobal2::createCriteriaPanel()
{
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* column = new QVBoxLayout(Panel1);
    Panel2 = new ui::Panel(Panel1, QStringLiteral("Panel2"));
    Panel2->setFixedHeight(35);
    auto* header = new QHBoxLayout(Panel2);
    header->setContentsMargins(4, 0, 4, 0);
    Label5 = new ui::Label(Panel2, QStringLiteral("Label5"), QStringLiteral("Critério de Seleção"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label1 = new ui::Label(Panel2, QStringLiteral("Label1"), QStringLiteral("Campo"));
    Label2 = new ui::Label(Panel2, QStringLiteral("Label2"), QStringLiteral("Operador"));
    Label3 = new ui::Label(Panel2, QStringLiteral("Label3"), QStringLiteral("Valor"));
    DBNavigator1 = new ui::Panel(Panel2, QStringLiteral("DBNavigator1"));
    auto* nav = new QHBoxLayout(DBNavigator1);
    nav->setContentsMargins(0, 0, 0, 0);
    B_Insere = new ui::SpeedButton(DBNavigator1, QStringLiteral("B_Insere"));
    B_Insere->setText(QStringLiteral("+"));
    B_Insere->setToolTip(QStringLiteral("Inclui um critério"));
    B_Remove = new ui::SpeedButton(DBNavigator1, QStringLiteral("B_Remove"));
    B_Remove->setText(QStringLiteral("-"));
    B_Remove->setToolTip(QStringLiteral("Exclui o critério"));
    nav->addWidget(B_Insere);
    nav->addWidget(B_Remove);
    header->addWidget(Label5);
    header->addStretch(1);
    header->addWidget(DBNavigator1);
    column->addWidget(Panel2);

    DBCtrlGrid1 = new grid::TableView(Panel1, QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setReadOnly(true);
    DBCtrlGrid1->addColumn(QStringLiteral("CONECTOR"), QStringLiteral("E/OU"), 45);
    DBCtrlGrid1->addColumn(QStringLiteral("CAMPO"), QStringLiteral("Campo"), 160);
    DBCtrlGrid1->addColumn(QStringLiteral("OPERADOR"), QStringLiteral("Operador"), 110);
    DBCtrlGrid1->addColumn(QStringLiteral("VALOR1"), QStringLiteral("Valor"), 130);
    DBCtrlGrid1->addColumn(QStringLiteral("VALOR2"), QStringLiteral("Valor"), 130);
    DBCtrlGrid1->setDataSource(m_dsCriterio.get());
    column->addWidget(DBCtrlGrid1, 1);

    // The column captions stand over the boxes that edit the current criterion, as
    // the captions of a control grid stand over its first row.
    auto* editors = new QGridLayout;
    // The items are the words stored in CONECTOR; "E" is also the default that
    // Q_CriterioAfterInsert writes, so the two must stay in step.
    DBComboBox3 = new framework::DBComboBox(Panel1, QStringLiteral("DBComboBox3"));
    DBComboBox3->addItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = new framework::DBComboBox(Panel1, QStringLiteral("DBComboBox1"));
    DBComboBox1->setMinimumWidth(150);
    DBComboBox2 = new framework::DBComboBox(Panel1, QStringLiteral("DBComboBox2"));
    // The choices come from FilterClause, which also builds the SQL. The click and change handlers
    // here compare with the literal words NULO and ENTRE, so a renamed operator must be changed
    // there too.
    DBComboBox2->addItems(framework::FilterClause::operatorWords());
    DBEdit1 = new ui::DBEdit(Panel1, QStringLiteral("DBEdit1"));
    DBEdit2 = new ui::DBEdit(Panel1, QStringLiteral("DBEdit2"));
    // A new criterion starts with IGUAL, which takes one value, so the second box starts with the
    // forbidden cursor; DBEdit2Click changes it for ENTRE.
    DBEdit2->setCursor(Qt::ForbiddenCursor);
    DBComboBox3->bind(m_dsCriterio.get(), QStringLiteral("CONECTOR"));
    DBComboBox1->bind(m_dsCriterio.get(), QStringLiteral("CAMPO"));
    DBComboBox2->bind(m_dsCriterio.get(), QStringLiteral("OPERADOR"));
    DBEdit1->bind(m_dsCriterio.get(), QStringLiteral("VALOR1"));
    DBEdit2->bind(m_dsCriterio.get(), QStringLiteral("VALOR2"));
    // The three captions were created under Panel2 and move to Panel1, the parent of the boxes
    // they stand over.
    Label1->setParent(Panel1);
    Label2->setParent(Panel1);
    Label3->setParent(Panel1);
    editors->addWidget(Label1, 0, 1);
    editors->addWidget(Label2, 0, 2);
    // Spans columns 3 and 4, so one "Valor" caption covers both value boxes.
    editors->addWidget(Label3, 0, 3, 1, 2);
    editors->addWidget(DBComboBox3, 1, 0);
    editors->addWidget(DBComboBox1, 1, 1);
    editors->addWidget(DBComboBox2, 1, 2);
    editors->addWidget(DBEdit1, 1, 3);
    editors->addWidget(DBEdit2, 1, 4);
    // Pairs of grid column and stretch: field and values grow in the ratio 2 to the operator's 1.
    // Column 0, the connector, is not listed and keeps Qt's default stretch of 0.
    for (const auto& [index, stretch] : {std::pair{1, 2}, {2, 1}, {3, 2}, {4, 2}})
        editors->setColumnStretch(index, stretch);
    editors->setVerticalSpacing(1);
    column->addLayout(editors);
}

// The texts of an entry stand in the order Portuguese, Spanish, English. The caption and hint keys
// repeat the object names given to the controls, so a renamed control needs its key renamed as
// well.
void TF_FiltroGlobal2::createTranslations()
{
    siLang_F_FiltroGlobal2 = new lang::LangComponent(this, QStringLiteral("siLang_F_FiltroGlobal2"));
    siLang_F_FiltroGlobal2->addCaption(QString(), {QStringLiteral("Filtro"), QStringLiteral("Filtro"), QStringLiteral("Filter")});
    siLang_F_FiltroGlobal2->addCaption(QStringLiteral("B_OK"), {QStringLiteral("&OK"), QStringLiteral("&OK"), QStringLiteral("&OK")});
    siLang_F_FiltroGlobal2->addCaption(QStringLiteral("B_Cancela"),
                                       {QStringLiteral("&Cancela"), QStringLiteral("&Cancela"), QStringLiteral("&Cancel")});
    siLang_F_FiltroGlobal2->addCaption(QStringLiteral("Label5"), {QStringLiteral("Critério de Seleção"),
                                                                  QStringLiteral("Criterio de Selección"),
                                                                  QStringLiteral("Selection Criteria")});
    siLang_F_FiltroGlobal2->addCaption(QStringLiteral("Label1"), {QStringLiteral("Campo"), QStringLiteral("Campo"), QStringLiteral("Field")});
    siLang_F_FiltroGlobal2->addCaption(QStringLiteral("Label2"),
                                       {QStringLiteral("Operador"), QStringLiteral("Operador"), QStringLiteral("Operator")});
    siLang_F_FiltroGlobal2->addCaption(QStringLiteral("Label3"), {QStringLiteral("Valor"), QStringLiteral("Valor"), QStringLiteral("Value")});
    siLang_F_FiltroGlobal2->addHint(QStringLiteral("B_Insere"), {QStringLiteral("Inclui um critério"),
                                                                 QStringLiteral("Incluye un criterio"),
                                                                 QStringLiteral("Adds a criterion")});
    siLang_F_FiltroGlobal2->addHint(QStringLiteral("B_Remove"), {QStringLiteral("Exclui o critério"),
                                                                 QStringLiteral("Borra el criterio"),
                                                                 QStringLiteral("Deletes the criterion")});
    // This and the next two entries belong to no control: aplicaFiltro fetches them by key through
    // text() for its messages.
    siLang_F_FiltroGlobal2->addString(QStringLiteral("ErroCriterio"), {QStringLiteral("Erro no Critério de Seleção!"),
                                                                       QStringLiteral("¡Error en el Criterio de Selección!"),
                                                                       QStringLiteral("Error in the selection criteria!")});
    siLang_F_FiltroGlobal2->addString(QStringLiteral("DataInvalida"),
                                      {QStringLiteral("Data Inválida!"), QStringLiteral("¡Fecha Inválida!"), QStringLiteral("Invalid date!")});
    siLang_F_FiltroGlobal2->addString(QStringLiteral("FormatoData"), {QStringLiteral("Formato válido : DD/MM/AAAA"),
                                                                      QStringLiteral("Formato válido : DD/MM/AAAA"),
                                                                      QStringLiteral("Valid format : DD/MM/YYYY")});
    siLang_F_FiltroGlobal2->setDispatcher(lang::LangDispatcher::main());
}

QString TF_FiltroGlobal2::text(const QString& key) const
{
    return siLang_F_FiltroGlobal2->text(key);
}

// The lambdas call virtual methods through this, so an override in a derived form is what runs
// when the event comes.
void TF_FiltroGlobal2::bindHandlers()
{
    // Fires for the "+" button and also for the append in appendCriterion, which then overwrites
    // the defaults with its own values.
    m_criterio->afterInsert = [this](db::Query&) { Q_CriterioAfterInsert(); };
    DBComboBox2->onChange = [this](QObject* s) { DBComboBox2Change(s); };
    B_OK->onClick = [this](QObject* s) { B_OK1Click(s); };
    B_Cancela->onClick = [this](QObject* s) { B_Cancela1Click(s); };
    // The navigator inserts and deletes without a question.
    B_Insere->onClick = [this](QObject*) { m_criterio->append(); };
    // The guard makes "-" do nothing when the criteria are closed or there is no row to delete.
    B_Remove->onClick = [this](QObject*) {
        if (m_criterio->isActive() && !m_criterio->isEmpty())
            m_criterio->deleteRecord();
    };
    // Whether a value box may be edited depends on the operator of the current row, so it is
    // decided when the user reaches the box, in eventFilter.
    for (QWidget* box : {static_cast<QWidget*>(DBEdit1), static_cast<QWidget*>(DBEdit2)})
        box->installEventFilter(this);
}

// Sets the state of the box before the event goes on to the base class, so the edit handles the
// click with its read-only flag already up to date.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // DBEdit1 is checked on a click; DBEdit2 is checked on focus as well, so entering it with the
    // Tab key also locks or unlocks it.
    if (watched == DBEdit1 && click)
        ui::guarded([this] { DBEdit1Click(DBEdit1); }, this);
    else if (watched == DBEdit2 && (click || type == QEvent::FocusIn))
        ui::guarded([this] { DBEdit2Click(DBEdit2); }, this);
    return ui::Form::eventFilter(watched, event);
}

// Gives an empty string when the criteria are closed or the field is not found. That matches
// neither NULO nor ENTRE, so the callers treat it as an operator with one value. Trimming keeps
// padding blanks from breaking those comparisons.
QString TF_FiltroGlobal2::operatorOfCurrentRow() const
{
    db::Field* f = m_criterio->isActive() ? m_criterio->findField(QStringLiteral("OPERADOR")) : nullptr;
    return f ? f->asString().trimmed() : QString();
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    m_criterio->fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    m_criterio->fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    // The default column is written if the box has no item selected; otherwise CAMPO is left as it
    // is. CampoDefault is the first column of the list, set by fillColumns.
    if (DBComboBox1->currentIndex() < 0)
        m_criterio->fieldByName(QStringLiteral("CAMPO")).setAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBEdit1Click(QObject* /*Sender*/)
{
    // NULO compares with no value, so the first box is locked for it and editable for the other
    // operators.
    const bool none = operatorOfCurrentRow() == QLatin1String("NULO");
    DBEdit1->setReadOnly(none);
    DBEdit1->setCursor(none ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click(QObject* /*Sender*/)
{
    // ENTRE is the one operator with a second value; with any other the box is read-only.
    const bool range = operatorOfCurrentRow() == QLatin1String("ENTRE");
    DBEdit2->setReadOnly(!range);
    DBEdit2->setCursor(range ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

// Drops the values that the new operator does not use. Going from ENTRE with 10 and 20 to IGUAL
// keeps 10 and clears 20; going to NULO clears both. The operator is read from the row and not
// from the box, so the choice must already be in the field when onChange runs.
void TF_FiltroGlobal2::DBComboBox2Change(QObject* /*Sender*/)
{
    const QString op = operatorOfCurrentRow();
    if (op == QLatin1String("ENTRE"))
        return;
    if (op == QLatin1String("NULO"))
        m_criterio->fieldByName(QStringLiteral("VALOR1")).clear();
    m_criterio->fieldByName(QStringLiteral("VALOR2")).clear();
}

void TF_FiltroGlobal2::B_OK1Click(QObject* /*Sender*/)
{
    // Nothing is applied here: the result ends showModal in Filtro, which then calls aplicaFiltro.
    setModalResult(ui::mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click(QObject* /*Sender*/)
{
    // Filtro sees a result other than mrOk and returns before the list's SQL is touched.
    setModalResult(ui::mrCancel);
}

// Closed criteria give an empty list, which aplicaFiltro handles like a filter without rows.
QList<framework::FilterCriterion> TF_FiltroGlobal2::criteria() const
{
    QList<framework::FilterCriterion> rows;
    if (!m_criterio->isActive())
        return rows;
    // Settles a row that is still being edited, so that what was typed last is counted when OK is
    // pressed.
    m_criterio->checkBrowseMode();
    // Rows are counted from 1 and columns from 0, so the loop runs up to and including
    // recordCount.
    for (int r = 1; r <= m_criterio->recordCount(); ++r) {
        auto at = [this, r](int c) { return m_criterio->valueAt(r, c).toString(); };
        rows.append({at(0), at(1), at(2), at(3), at(4)});
    }
    return rows;
}

// Opens the criteria when needed, so a caller can load rows before Filtro has ever run.
void TF_FiltroGlobal2::appendCriterion(const framework::FilterCriterion& c)
{
    if (!m_criterio->isActive())
        m_criterio->open();
    // The afterInsert handler writes its defaults during this call; the loop below must come after
    // it, as it replaces all five fields.
    m_criterio->append();
    const QStringList values{c.conector, c.campo, c.operador, c.valor1, c.valor2};
    for (int i = 0; i < kColumns.size(); ++i)
        m_criterio->fieldByName(kColumns[i]).setAsString(values[i]);
    m_criterio->post();
}

// The old items are cleared first, or a second call would list the columns twice. A table without
// fields leaves CampoDefault empty, and aplicaFiltro then calls this again.
void TF_FiltroGlobal2::fillColumns(db::Query& table)
{
    DBComboBox1->clear();
    DBComboBox1->addItems(table.fieldNames());
    CampoDefault = table.fieldCount() > 0 ? table.field(0).fieldName() : QString();
}

// Values are kept by position, not by name, and include those of a filter already in the SQL.
void TF_FiltroGlobal2::saveParameters(db::Query& table)
{
    ParametersValues.clear();
    for (int i = 0; i < table.params().count(); ++i)
        ParametersValues << table.params()[i].value();
}

// The list query's own parameters come first in its SQL, so they keep their
// positions across the rewrite.
void TF_FiltroGlobal2::restoreParameters(db::Query& query) const
{
    // Stops at the shorter list. With two parameters of the list and three of an earlier filter,
    // five values are saved; if the new statement has three parameters, the first three are set,
    // and the third is a leftover that clause.bindTo has to replace. That is why the callers run
    // bindTo after this.
    for (int i = 0; i < ParametersValues.size() && i < query.params().count(); ++i)
        query.params()[i].setValue(ParametersValues[i]);
}

void TF_FiltroGlobal2::Filtro(db::Query& MTable)
{
    // The column names and the default column are read from the open query.
    if (!MTable.isActive())
        MTable.open();
    fillColumns(MTable);
    if (!m_criterio->isActive())
        m_criterio->open();
    m_criterio->first();
    // Reset before the dialog shows, so a cancel, a refused filter or an exception leaves it
    // false; openFiltered sets it at its very end.
    OK = false;
    if (showModal() != ui::mrOk)
        return;
    aplicaFiltro(MTable);
}

void TF_FiltroGlobal2::aplicaFiltro(db::Query& MTable)
{
    ui::BusyCursor busy;
    if (!MTable.isActive())
        MTable.open();
    // Covers a direct call, without Filtro having filled the columns.
    if (CampoDefault.isEmpty())
        fillColumns(MTable);
    saveParameters(MTable);
    // Works on a copy of the lines: MTable keeps its SQL until the trial has passed.
    QStringList working = MTable.sql().lines();
    QStringList tail;
    const int w = framework::lastLineContaining(working, QString::fromLatin1(framework::kWhereMarker));
    const int o = framework::lastLineContaining(working, QString::fromLatin1(framework::kOrderByMarker));
    if (o >= 0) {
        tail = working.mid(o);
        working = working.mid(0, o);
    }
    // An index past the end means the WHERE marker stood after the ORDER BY marker and has already
    // gone with the tail. Without a WHERE marker the clause is added after the remaining lines.
    if (w >= 0 && w < working.size())
        working = working.mid(0, w);

    // The list's own parameters are those ahead of the WHERE marker: those of an
    // earlier filter go with its lines and must not push the names aside.
    framework::FilterClause clause(MTable, db::sqlParameterNames(working.join(QLatin1Char('\n'))));
    const QList<framework::FilterCriterion> rows = criteria();
    bool opened = false;
    try {
        working << clause.build(rows);
        // The trial gets the lines without the ORDER BY tail. It must follow build, since clause
        // then supplies the parameter values for them.
        opened = trialOpens(working, clause, !rows.isEmpty());
    } catch (const framework::FilterClause::InvalidDate&) {
        ParametersValues.clear();
        ui::messageDlg(text(QStringLiteral("DataInvalida")) + QStringLiteral("\n\r") + text(QStringLiteral("FormatoData")),
                       ui::MsgDlgType::Error, ui::MsgDlgBtn::Ok);
        // The message has been shown, so the exception just stops the caller.
        throw db::SilentAbort();
    } catch (const framework::FilterClause::Refused&) {
        // A refusal while building ends like a failed trial, with the common message at the end.
        opened = false;
    }
    if (opened) {
        openFiltered(MTable, working + tail, clause);
        return;
    }
    // MTable has not been changed on this path: it stays open with the SQL it had.
    ParametersValues.clear();
    ui::messageDlg(text(QStringLiteral("ErroCriterio")), ui::MsgDlgType::Error, ui::MsgDlgBtn::Ok);
}

// The list is read with the filter. When the database refuses that read, the list
// is read again as it was, so the screen is never left on a closed list, and the
// refusal goes on to the user.
void TF_FiltroGlobal2::openFiltered(db::Query& MTable, const QStringList& lines, const framework::FilterClause& clause)
{
    const QStringList previous = MTable.sql().lines();
    // A copy is needed because the member is cleared before the open that may fail.
    const QVariantList previousValues = ParametersValues;
    MTable.close();
    // The SQL is set before any value, as restoreParameters and bindTo both write to the
    // parameters of the new statement.
    MTable.sql().setLines(lines);
    restoreParameters(MTable);
    clause.bindTo(MTable);
    ParametersValues.clear();
    try {
        MTable.open();
    } catch (...) {
        MTable.close();
        MTable.sql().setLines(previous);
        // restoreParameters reads the member, so the saved values go back into it for a moment.
        // They cover the parameters of an earlier filter too, so no bindTo is needed here.
        ParametersValues = previousValues;
        restoreParameters(MTable);
        ParametersValues.clear();
        try {
            MTable.open();
        } catch (...) {
            // The first refusal is the one the user is told about.
        }
        // The inner exception has been handled by now, so this rethrows the one from the first
        // open.
        throw;
    }
    OK = true;
}

// The new statement, made to return nothing, against the database: whatever it
// refuses (a comparison that does not convert, a WHERE of the query's own ahead
// of the marker ...) is a refusal of the criteria, not a database error.
bool TF_FiltroGlobal2::trialOpens(const QStringList& lines, const framework::FilterClause& clause, bool anyCriterion)
{
    QueryCloser closer{*m_qryTeste};
    try {
        m_qryTeste->close();
        QStringList trial = lines;
        // With criteria the clause already has its WHERE, so the false condition is joined with
        // AND; without any it needs a WHERE of its own.
        trial << (anyCriterion ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0"));
        m_qryTeste->sql().setLines(trial);
        restoreParameters(*m_qryTeste);
        clause.bindTo(*m_qryTeste);
        m_qryTeste->open();
        return m_qryTeste->isActive();
    } catch (const db::DbError& refused) {
        // A lost connection is no fault of the criteria: the user is told what it is.
        if (refused.category() == db::ErrorCategory::Connection)
            throw;
        return false;
    } catch (...) {
        // Failures that are not a DbError, such as one thrown while values are bound, also count
        // as refused criteria.
        return false;
    }
}
