/*
 * Edits one record of a caller's query, with translated questions, child-row commands that follow
 * the user's rights, and sorting by column title. The Registro operations prepare m_editor and
 * show the form, or delete without showing it; the buttons, menus and close handler then drive
 * Novo, Grava and Cancela. Grava here does not finish the focused control's edit, so each handler
 * that saves calls ExecutaOnExit first. The rights flags read by open() decide between editing and
 * viewing and whether closing asks to save.
 */
#include "framework/TF_DetailGrid5.h"

#include "db/Query.h"
#include "framework/EnterRule.h"
#include "framework/TitleSort.h"
#include "framework/UserRights.h"
#include "grid/Column.h"
#include "grid/TableView.h"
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

TF_DetailGrid5::TF_DetailGrid5(QWidget* parent, const QString& name)
    : ui::Form(parent, name), m_toolBar(this), m_editor(*this)
{
    setCaption(QStringLiteral("F_DetailGrid5"));
    // Lets the hook be called before any screen has assigned one.
    OnCommit = [](bool) {};
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    setKeyPreview(true);
    // The panel must exist before it is laid out, and the buttons and items before bindHandlers()
    // uses them.
    buildToolBar();
    m_client = framework::layOutUnderToolBar(*this, Panel_ToolBar);
    buildMenus();
    buildTranslations();
    bindHandlers();
    // 347 is the height below the tool bar: with a bar 40 high the window gets 387.
    resize(525, 347 + Panel_ToolBar->sizeHint().height());
}

void TF_DetailGrid5::buildToolBar()
{
    Panel_ToolBar = m_toolBar.panel();
    Panel_TopToolBar = m_toolBar.topMargin();
    ToolBar1 = m_toolBar.toolBar();
    Bevel_Panel = m_toolBar.bevel();
    Template_Separator1 = m_toolBar.addSeparator(QStringLiteral("Template_Separator1"), ui::ToolButton::Style::Separator, 5);
    B_Novo = m_toolBar.addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                 QStringLiteral("Gravar e inserir um registro"), QStyle::SP_FileIcon);
    B_Grava = m_toolBar.addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                  QStringLiteral("Gravar e fechar a tela"), QStyle::SP_DialogSaveButton);
    Template_Separator2 = m_toolBar.addSeparator(QStringLiteral("Template_Separator2"), ui::ToolButton::Style::Divider);
    B_Sair = m_toolBar.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                                 QStyle::SP_DialogCloseButton);
}

void TF_DetailGrid5::buildMenus()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), Qt::Key_Insert);
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
    // PopupMenu2 is not attached here, and bindHandlers() leaves its three items without click
    // handlers; a screen with child rows connects them.
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), Qt::Key_Insert);
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"), Qt::Key_Return);
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
}

void TF_DetailGrid5::buildTranslations()
{
    siLang_F_DetailGrid5 = new lang::LangComponent(this, QStringLiteral("siLang_F_DetailGrid5"));
    // These are the texts that ExcluiRegistro() and FormClose() look up by identifier for their
    // questions.
    framework::DetailEditor::addTexts(*siLang_F_DetailGrid5);
    siLang_F_DetailGrid5->setDispatcher(lang::LangDispatcher::main());
}

void TF_DetailGrid5::bindHandlers()
{
    B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
    B_Grava->onClick = [this](QObject* s) { B_GravaClick(s); };
    B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject* s) { Novo1Click(s); };
    Grava1->onClick = [this](QObject* s) { Grava1Click(s); };
    Sair1->onClick = [this](QObject* s) { Sair1Click(s); };
    // The form's events are bound to methods here, before any operation calls runCreate(), so
    // FormCreate() is in place by then.
    onActivate = [this](QObject* s) { FormActivate(s); };
    onClose = [this](QObject* s, CloseAction& a) { FormClose(s, a); };
    onCreate = [this](QObject* s) { FormCreate(s); };
    onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
    onShow = [this](QObject* s) { FormShow(s); };
}

// --- operations for callers -----------------------------------------------

// Each opening edits the caller's query and reads the rights anew.
void TF_DetailGrid5::open(db::Query& MTable)
{
    runCreate();
    m_editor.setMainTable(MTable);
    // Has to run before AlteraRegistro() works out which commands to allow, as the flags would
    // otherwise be those of the previous opening.
    framework::UserRights::readInto(NO_Insert, NO_Update, NO_Delete);
}

void TF_DetailGrid5::NovoRegistro(db::Query& MTable)
{
    open(MTable);
    m_editor.restoreSavedObjects();
    // Novo() is given as a callback, leaving it to the editor when the insert happens.
    m_editor.insertRow([this] { Novo(); });
    m_editor.showEditing();
}

void TF_DetailGrid5::AlteraRegistro(db::Query& MTable)
{
    open(MTable);
    m_editor.giveBackShowHandler();
    // Each child-row command is paired with whether it may be used: with NO_Insert false and
    // NO_Update true, Adiciona1 gets true and Modifica1 false. The plan is made before the form
    // shows because FormActivate() reads it.
    m_editor.planViewOnly(NO_Update, {{Adiciona1, !NO_Insert}, {Modifica1, !NO_Update}, {Exclui1, !NO_Delete}});
    Altera();
    m_editor.showEditing();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    runCreate();
    // With Pergunta true the user's answer replaces Retorno. With it false nothing is asked and
    // the caller's Retorno decides, so mrYes deletes at once and any other value does nothing.
    if (Pergunta)
        Retorno = ui::messageDlg(siLang_F_DetailGrid5->text(QStringLiteral("IDS_0")), ui::MsgDlgType::Confirmation,
                                 ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No);
    if (Retorno != ui::mrYes)
        return;
    // Reached only after a Yes, so a refusal leaves the editor's main table as it was.
    m_editor.setMainTable(MTable);
    m_editor.remove(OnCommit, [this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable)
{
    // Reads no rights, since this display offers no saving; the flags stay as the last open() left
    // them.
    runCreate();
    m_editor.setMainTable(MTable);
    m_editor.showReadingOnly({B_Grava, B_Novo}, {Grava1, Novo1}, false);
}

// --- record operations ----------------------------------------------------

void TF_DetailGrid5::Novo()
{
    MainTable()->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable()->edit();
}

void TF_DetailGrid5::Grava()
{
    // Saves what the fields hold now. Text still being typed is not included unless the caller ran
    // ExecutaOnExit() before.
    m_editor.save(OnCommit, [this] { Altera(); });
}

void TF_DetailGrid5::Cancela()
{
    m_editor.discardChanges();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    // Passes false where TF_DetailGrid2 passes true, so the two forms' versions are not
    // interchangeable.
    m_editor.finishFocusedEdit(false);
}

void TF_DetailGrid5::CliqueTitulo(grid::Column& Column)
{
    framework::sortByColumnTitle(Column);
}

// --- handlers -------------------------------------------------------------

void TF_DetailGrid5::FormActivate(QObject* /*Sender*/)
{
    // Does its work at activation, when the window is already up, from the plan AlteraRegistro()
    // made.
    m_editor.showViewOnlyIfPlanned(B_Sair, Sair1);
}

void TF_DetailGrid5::FormClose(QObject* /*Sender*/, ui::Form::CloseAction& Action)
{
    // Without a query there is nothing to save, and without the update right no question is asked.
    if (!MainTable() || NO_Update)
        return;
    // Typed text must reach its field before askToSave() looks at the record, or a change made
    // only in the focused box could go unnoticed.
    if (m_editor.isEditing())
        ExecutaOnExit();
    // Saving and discarding are passed as callbacks, and Action by reference so that the answer
    // can affect the closing.
    m_editor.askToSave(siLang_F_DetailGrid5->text(QStringLiteral("IDS_1")), [this] { Grava(); }, [this] { Cancela(); },
                       Action);
}

// Runs once the whole screen exists: what the screen's constructor set stays;
// only a FirstTabField left unset becomes the designed active control.
void TF_DetailGrid5::FormCreate(QObject* /*Sender*/)
{
    if (!FirstTabField)
        FirstTabField = activeControl();
}

void TF_DetailGrid5::FormKeyPress(QObject* /*Sender*/, QChar& Key)
{
    framework::applyEnterRule(*this, Key);
}

void TF_DetailGrid5::FormShow(QObject* /*Sender*/)
{
    // FirstTabField can still be null here if the form had no active control in FormCreate(); the
    // focus is then left alone.
    if (FirstTabField && ui::canFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::B_NovoClick(QObject* /*Sender*/)
{
    // Must come before Grava(), which does not finish the focused edit itself; the insert follows
    // only if the save did not throw.
    ExecutaOnExit();
    Grava();
    Novo();
    // The form is not shown again for the new record, so its show handler is called directly, with
    // the button as sender, to put the focus back on the first field.
    if (onShow)
        onShow(B_Novo);
}

void TF_DetailGrid5::B_GravaClick(QObject* /*Sender*/)
{
    // Finish the edit, save, close: an exception in either of the first two keeps the window open.
    ExecutaOnExit();
    Grava();
    closeForm();
}

void TF_DetailGrid5::B_SairClick(QObject* /*Sender*/)
{
    // Closing runs FormClose(), where the user can still save or discard.
    closeForm();
}

void TF_DetailGrid5::Novo1Click(QObject* /*Sender*/)
{
    // Clicking the button keeps menu and button on one path, including any handler a screen
    // assigns to the button later.
    B_Novo->performClick();
}

void TF_DetailGrid5::Grava1Click(QObject* /*Sender*/)
{
    B_Grava->performClick();
}

void TF_DetailGrid5::Sair1Click(QObject* /*Sender*/)
{
    B_Sair->performClick();
}
