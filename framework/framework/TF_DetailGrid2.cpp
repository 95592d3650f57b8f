/*
 * Edits one record of a caller's query in a window with New, Save and Exit commands. A caller
 * enters through one of the Registro operations, which hand the query to m_editor and show the
 * form to insert, change or read, or delete without showing it. The buttons and menu items then
 * lead to Novo, Grava and closeForm(), and closing passes through FormClose, which may ask to
 * save. Most of the work is done by m_editor, which calls back into Novo, Altera, Grava and
 * Cancela.
 */
#include "framework/TF_DetailGrid2.h"

#include "db/Query.h"
#include "framework/EnterRule.h"
#include "framework/UserRights.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/Bevel.h"
#include "ui/Component.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

#include <QStyle>
#include <QVBoxLayout>

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent, const QString& name)
    : ui::Form(parent, name), m_toolBar(this), m_editor(*this)
{
    setCaption(QStringLiteral("F_DetailGrid2"));
    // An empty hook rather than none, so it can be called when no screen has set its own.
    OnCommit = [](bool) {};
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    setKeyPreview(true);
    // The order matters from here on: the layout needs the tool bar panel, and bindHandlers()
    // dereferences the buttons and menu items built before it.
    buildToolBar();
    m_client = framework::layOutUnderToolBar(*this, Panel_ToolBar);
    buildMenus();
    buildTranslations();
    bindHandlers();
    // The tool bar's height is added to the 245 of the client area: a bar 40 high gives a window
    // 285 high.
    resize(535, 245 + Panel_ToolBar->sizeHint().height());
}

// This generation's buttons are 76 wide and have no separators.
void TF_DetailGrid2::buildToolBar()
{
    constexpr int kWidth = 76;
    Panel_ToolBar = m_toolBar.panel();
    Panel_TopToolBar = m_toolBar.topMargin();
    ToolBar1 = m_toolBar.toolBar();
    Bevel_Panel = m_toolBar.bevel();
    // Both separator pointers stay null in this form, so code that uses them has to check first.
    Template_Separator1 = nullptr;
    B_Novo = m_toolBar.addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                 QStringLiteral("Grava e insere um novo registro"), QStyle::SP_FileIcon, kWidth);
    B_Grava = m_toolBar.addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), QStringLiteral("Grava e fecha a tela"),
                                  QStyle::SP_DialogSaveButton, kWidth);
    Template_Separator2 = nullptr;
    B_Sair = m_toolBar.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                                 QStyle::SP_DialogCloseButton, kWidth);
}

void TF_DetailGrid2::buildMenus()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), Qt::Key_Insert);
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
    // Only PopupMenu1 becomes the form's menu. PopupMenu2 is just built: its items get no click
    // handler in bindHandlers(), so a screen that uses it has to supply them.
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), Qt::Key_Insert);
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                    QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TF_DetailGrid2::buildTranslations()
{
    siLang_F_DetailGrid2 = new lang::LangComponent(this, QStringLiteral("siLang_F_DetailGrid2"));
    framework::DetailEditor::addTexts(*siLang_F_DetailGrid2);
    siLang_F_DetailGrid2->setDispatcher(lang::LangDispatcher::main());
}

void TF_DetailGrid2::bindHandlers()
{
    B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
    B_Grava->onClick = [this](QObject* s) { B_GravaClick(s); };
    B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject* s) { Novo1Click(s); };
    Grava1->onClick = [this](QObject* s) { Grava1Click(s); };
    Sair1->onClick = [this](QObject* s) { Sair1Click(s); };
    onActivate = [this](QObject* s) { FormActivate(s); };
    onClose = [this](QObject* s, CloseAction& a) { FormClose(s, a); };
    onCreate = [this](QObject* s) { FormCreate(s); };
    onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
    onShow = [this](QObject* s) { FormShow(s); };
}

// --- operations for callers -----------------------------------------------

// Each opening edits the caller's query and reads the rights anew.
void TF_DetailGrid2::open(db::Query& MTable)
{
    runCreate();
    m_editor.setMainTable(MTable);
    // Refreshes the three flags that AlteraRegistro() and FormClose() go by, so a change of rights
    // takes effect at the next opening.
    framework::UserRights::readInto(NO_Insert, NO_Update, NO_Delete);
}

void TF_DetailGrid2::NovoRegistro(db::Query& MTable)
{
    open(MTable);
    m_editor.restoreSavedObjects();
    // The insert is passed as a callback, so it goes through Novo(), the same step the New button
    // uses.
    m_editor.insertRow([this] { Novo(); });
    m_editor.showEditing();
}

// This generation leaves no child-row command enabled in the view-only display.
void TF_DetailGrid2::AlteraRegistro(db::Query& MTable)
{
    open(MTable);
    m_editor.giveBackShowHandler();
    // Needs the flag open() has just read, and must come before showEditing(), since
    // FormActivate() carries the plan out when the window becomes active.
    m_editor.planViewOnly(NO_Update);
    Altera();
    m_editor.showEditing();
}

void TF_DetailGrid2::ExcluiRegistro(db::Query& MTable)
{
    // The question comes before the query is handed over, so after any answer but Yes the editor
    // still has its earlier main table.
    runCreate();
    if (ui::messageDlg(QStringLiteral("Deseja excluir registro?"), ui::MsgDlgType::Confirmation,
                       ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes)
        return;
    m_editor.setMainTable(MTable);
    m_editor.remove(OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid2::ConsultaRegistro(db::Query& MTable)
{
    // Does not go through open(), so the rights flags keep the values they had.
    runCreate();
    m_editor.setMainTable(MTable);
    // The save and new commands are passed as buttons and as menu items, since each exists in both
    // forms.
    m_editor.showReadingOnly({B_Grava, B_Novo}, {Grava1, Novo1}, true);
}

// --- record operations ----------------------------------------------------

void TF_DetailGrid2::Novo()
{
    MainTable()->insert();
}

void TF_DetailGrid2::Altera()
{
    MainTable()->edit();
}

void TF_DetailGrid2::Grava()
{
    // Text still in the focused control has to reach its field before the save. Callers of Grava()
    // therefore need not do it themselves, unlike those in TF_DetailGrid5.
    ExecutaOnExit();
    // Altera() is handed over so that the editor can put the record back into edit mode.
    m_editor.save(OnCommit, [this] { Altera(); });
}

void TF_DetailGrid2::Cancela()
{
    m_editor.discardChanges();
}

void TF_DetailGrid2::ExecutaOnExit()
{
    m_editor.finishFocusedEdit(true);
}

// --- handlers -------------------------------------------------------------

void TF_DetailGrid2::FormActivate(QObject* /*Sender*/)
{
    // Uses what planViewOnly() recorded; the exit button and its menu item are passed along as the
    // commands of that display.
    m_editor.showViewOnlyIfPlanned(B_Sair, Sair1);
}

// Text still being typed in the focused box reaches its field first, as in
// TF_DetailGrid5: otherwise Esc would drop it without the question.
void TF_DetailGrid2::FormClose(QObject* /*Sender*/, ui::Form::CloseAction& Action)
{
    // Closes without a question when no operation has set a query yet or the user may not update.
    if (!MainTable() || NO_Update)
        return;
    if (m_editor.isEditing())
        m_editor.finishFocusedEdit(false);
    // Action is passed by reference, so the answer can still change how the form closes.
    m_editor.askToSave(QStringLiteral("Dados alterados. Deseja gravar o registro?"), [this] { Grava(); },
                       [this] { Cancela(); }, Action);
}

// The commit hook's default and the empty saved-state table are there from
// construction, so a screen's constructor may set its own hook.
void TF_DetailGrid2::FormCreate(QObject* /*Sender*/) {}

void TF_DetailGrid2::FormKeyPress(QObject* /*Sender*/, QChar& Key)
{
    // Key is a reference, so the rule can alter the keystroke itself.
    framework::applyEnterRule(*this, Key);
}

void TF_DetailGrid2::FormShow(QObject* /*Sender*/)
{
    try {
        // A null, disabled or unfocusable FirstTabField leaves the focus where it is, and an
        // exception while focusing does not stop the form from showing.
        if (FirstTabField && FirstTabField->isEnabled() && ui::canFocus(FirstTabField))
            FirstTabField->setFocus(Qt::OtherFocusReason);
    } catch (...) {
    }
}

void TF_DetailGrid2::B_NovoClick(QObject* /*Sender*/)
{
    // Saves the current record first; if Grava() throws, neither the insert nor the move of focus
    // happens.
    Grava();
    Novo();
    // The window is already open, so the show handler is called by hand to start the new record at
    // the first field. Going through the hook also runs a handler a screen has put in its place.
    if (onShow)
        onShow(B_Novo);
}

void TF_DetailGrid2::B_GravaClick(QObject* /*Sender*/)
{
    // An exception from Grava() skips closeForm(), so the window stays open with the user's input.
    Grava();
    closeForm();
}

void TF_DetailGrid2::B_SairClick(QObject* /*Sender*/)
{
    // Unsaved changes are dealt with in FormClose(), not here.
    closeForm();
}

void TF_DetailGrid2::Novo1Click(QObject* /*Sender*/)
{
    // Goes through the button, so the menu item also follows a click handler that a screen has
    // replaced.
    B_Novo->performClick();
}

void TF_DetailGrid2::Grava1Click(QObject* /*Sender*/)
{
    B_Grava->performClick();
}

void TF_DetailGrid2::Sair1Click(QObject* /*Sender*/)
{
    B_Sair->performClick();
}
