#include "framework/TF_DetailGrid5.h"

#include "db/Query.h"
#include "framework/EnterRule.h"
#include "framework/TF_Global_Form5.h"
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
    : ui::Form(parent, name), m_editor(*this, MainTable, OnCommit, SavedObjects, SavedObjectsCount)
{
    setCaption(QStringLiteral("F_DetailGrid5"));
    OnCommit = [](bool) {};
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    setKeyPreview(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildToolBar();
    layout->addWidget(Panel_ToolBar);
    m_clientArea = new QWidget(this);
    m_clientLayout = new QVBoxLayout(m_clientArea);
    layout->addWidget(m_clientArea, 1);
    buildMenus();
    buildTranslations();
    bindHandlers();
    resize(525, 347 + Panel_ToolBar->sizeHint().height());
}

void TF_DetailGrid5::buildToolBar()
{
    Panel_ToolBar = new ui::Panel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setColor(Qt::white);
    auto* bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    Panel_TopToolBar = new ui::Panel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setColor(Qt::white);
    Panel_TopToolBar->setFixedHeight(5);
    Bevel_Panel = new ui::Bevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    ToolBar1 = new ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setColor(Qt::white);
    ToolBar1->setFixedHeight(TF_Global_Form5::kButtonHeight + 4);
    auto button = [this](const char* name, const char* caption, const char* hint, QStyle::StandardPixmap glyph) {
        auto* b = new ui::SpeedButton(ToolBar1, QString::fromLatin1(name), QString::fromUtf8(caption));
        b->setToolTip(QString::fromUtf8(hint));
        b->setIcon(style()->standardIcon(glyph));
        b->setFixedSize(TF_Global_Form5::kButtonWidth, TF_Global_Form5::kButtonHeight);
        ToolBar1->addControl(b);
        return b;
    };
    Template_Separator1 = new ui::ToolButton(ToolBar1, QStringLiteral("Template_Separator1"),
                                             ui::ToolButton::Style::Separator, 5);
    ToolBar1->addControl(Template_Separator1);
    B_Novo = button("B_Novo", "&Novo", "Gravar e inserir um registro", QStyle::SP_FileIcon);
    B_Grava = button("B_Grava", "&Grava", "Gravar e fechar a tela", QStyle::SP_DialogSaveButton);
    Template_Separator2 = new ui::ToolButton(ToolBar1, QStringLiteral("Template_Separator2"),
                                             ui::ToolButton::Style::Divider, 8);
    ToolBar1->addControl(Template_Separator2);
    B_Sair = button("B_Sair", "&Sair", "Fechar a janela", QStyle::SP_DialogCloseButton);
    bar->addWidget(Panel_TopToolBar);
    bar->addWidget(ToolBar1);
    bar->addWidget(Bevel_Panel);
}

void TF_DetailGrid5::buildMenus()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), Qt::Key_Insert);
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"), QKeySequence(Qt::CTRL | Qt::Key_S));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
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
    onActivate = [this](QObject* s) { FormActivate(s); };
    onClose = [this](QObject* s, CloseAction& a) { FormClose(s, a); };
    onCreate = [this](QObject* s) { FormCreate(s); };
    onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
    onShow = [this](QObject* s) { FormShow(s); };
}

// --- operations for callers -----------------------------------------------

void TF_DetailGrid5::readRights()
{
    framework::UserRights::readInto(NO_Insert, NO_Update, NO_Delete);
}

void TF_DetailGrid5::NovoRegistro(db::Query& MTable)
{
    runCreate();
    MainTable = &MTable;
    readRights();
    restoreSavedObjects();
    Novo();
    m_editor.showEditing();
}

void TF_DetailGrid5::AlteraRegistro(db::Query& MTable)
{
    runCreate();
    MainTable = &MTable;
    readRights();
    if (!onShow)
        onShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    SaveObjectsIns = NO_Insert;
    SaveObjectsUpd = NO_Update;
    SaveObjectsDel = NO_Delete;
    Altera();
    m_editor.showEditing();
}

void TF_DetailGrid5::ExcluiRegistro(db::Query& MTable, bool Pergunta, int Retorno)
{
    runCreate();
    if (Pergunta)
        Retorno = ui::messageDlg(siLang_F_DetailGrid5->text(QStringLiteral("IDS_0")), ui::MsgDlgType::Confirmation,
                                 ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No);
    if (Retorno != ui::mrYes)
        return;
    MainTable = &MTable;
    m_editor.remove([this] { Cancela(); });
}

void TF_DetailGrid5::ConsultaRegistro(db::Query& MTable)
{
    runCreate();
    MainTable = &MTable;
    m_editor.showReadingOnly({B_Grava, B_Novo}, {Grava1, Novo1}, false);
}

// --- record operations ----------------------------------------------------

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

void TF_DetailGrid5::Grava()
{
    m_editor.save([this] { Altera(); });
}

void TF_DetailGrid5::Cancela()
{
    m_editor.cancelPendingEdit();
    MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit()
{
    m_editor.finishFocusedEdit(false);
}

void TF_DetailGrid5::CliqueTitulo(grid::Column& Column)
{
    framework::sortByColumnTitle(Column);
}

// --- view-only display ----------------------------------------------------

void TF_DetailGrid5::restoreSavedObjects()
{
    m_editor.restoreSavedObjects();
    SaveObjectsNow = SaveObjectsIns = SaveObjectsUpd = SaveObjectsDel = false;
}

// --- handlers -------------------------------------------------------------

void TF_DetailGrid5::FormActivate(QObject* /*Sender*/)
{
    if (!SaveObjectsNow)
        return;
    m_editor.saveViewOnlyStates(B_Sair, Sair1);
    // Once all states are saved: set item by item, the child-row commands would
    // be saved already changed and the next new record would keep them so.
    Adiciona1->setEnabled(!SaveObjectsIns);
    Modifica1->setEnabled(!SaveObjectsUpd);
    Exclui1->setEnabled(!SaveObjectsDel);
    SaveObjectsNow = SaveObjectsIns = SaveObjectsUpd = SaveObjectsDel = false;
}

void TF_DetailGrid5::FormClose(QObject* /*Sender*/, ui::Form::CloseAction& Action)
{
    if (!MainTable || NO_Update)
        return;
    if (m_editor.isEditing())
        ExecutaOnExit();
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
    if (FirstTabField && ui::canFocus(FirstTabField))
        FirstTabField->setFocus(Qt::OtherFocusReason);
}

void TF_DetailGrid5::B_NovoClick(QObject* /*Sender*/)
{
    ExecutaOnExit();
    Grava();
    Novo();
    if (onShow)
        onShow(B_Novo);
}

void TF_DetailGrid5::B_GravaClick(QObject* /*Sender*/)
{
    ExecutaOnExit();
    Grava();
    closeForm();
}

void TF_DetailGrid5::B_SairClick(QObject* /*Sender*/)
{
    closeForm();
}

void TF_DetailGrid5::Novo1Click(QObject* /*Sender*/)
{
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
