/*
 * Takes the current row of one query through editing, saving, deletion and closing on behalf of a
 * modal form. Saving and deleting share one transaction helper and differ in the work and the
 * failure step handed to it. A flag held while the form is shown for reading makes both the save
 * and the close question stand down. The view-only display works in two steps: a plan is stored,
 * and a later activation uses it up, recording component states in a table from which they are
 * given back.
 */
#include "framework/DetailEditor.h"

#include "framework/Finally.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/Transaction.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "ui/Component.h"
#include "ui/DBEdit.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/SpeedButton.h"

namespace framework {

DetailEditor::DetailEditor(ui::Form& form) : m_form(form) {}

void DetailEditor::addTexts(lang::LangComponent& component)
{
    component.addString(QStringLiteral("IDS_0"), {QStringLiteral("Deseja excluir registro?"),
                                                  QStringLiteral("Desea borrar el registro?"),
                                                  QStringLiteral("Do you delete record?")});
    component.addString(QStringLiteral("IDS_1"), {QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                                                  QStringLiteral("Desea gravar el registro?"),
                                                  QStringLiteral("Do you save record?")});
}

// --- the caller's row -------------------------------------------------------

bool DetailEditor::isEditing() const
{
    if (!mainTable())
        return false;
    const db::DataSetState state = mainTable()->state();
    return state == db::DataSetState::Insert || state == db::DataSetState::Edit;
}

void DetailEditor::cancelPendingEdit()
{
    if (isEditing())
        mainTable()->cancel();
}

void DetailEditor::insertRow(const std::function<void()>& insert)
{
    try {
        insert();
    } catch (...) {
        // The guard is destroyed as the rethrown exception leaves this handler, so the row is
        // cancelled on the way out and a failing cancel cannot replace the insertion's error.
        Finally takeBack([this] { cancelPendingEdit(); });
        throw;
    }
}

void DetailEditor::discardChanges()
{
    cancelPendingEdit();
    mainTable()->cancelUpdates();
}

void DetailEditor::showEditing()
{
    Finally dropUnsaved([this] { cancelPendingEdit(); });
    m_form.showModal();
}

// Disabling the save commands alone left the boxes editable and the close
// question (or a screen's own save) able to write: while reading, the caller's
// query refuses changes and nothing saves.
void DetailEditor::showReadingOnly(const QList<QWidget*>& buttons, const QList<QAction*>& items, bool enableAfter)
{
    QList<bool> buttonStates, itemStates;
    for (QWidget* button : buttons)
        buttonStates << button->isEnabled();
    for (QAction* item : items)
        itemStates << item->isEnabled();
    db::Query* table = mainTable();
    const bool wasReadOnly = table->isReadOnly();
    // Set up after the states are recorded and before the first change, so a failure halfway
    // through disabling is undone too. A button that was disabled returns disabled with
    // enableAfter false and enabled with it true.
    Finally giveBack([&] {
        m_readingOnly = false;
        table->setReadOnly(wasReadOnly);
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setEnabled(enableAfter || buttonStates[i]);
        for (int i = 0; i < items.size(); ++i)
            items[i]->setEnabled(enableAfter || itemStates[i]);
    });
    m_readingOnly = true;
    table->setReadOnly(true);
    for (QWidget* button : buttons)
        button->setEnabled(false);
    for (QAction* item : items)
        item->setEnabled(false);
    m_form.showModal();
}

// --- transactions -----------------------------------------------------------

void DetailEditor::runInTransaction(const std::function<void()>& work, const std::function<void()>& onFailure)
{
    try {
        // The caller's open transaction is joined and ended here, so the save is
        // one unit with what the caller began; the guard rolls back before
        // onFailure runs.
        db::Transaction transaction(mainTable()->database(), db::Transaction::Joined::TakeOver);
        work();
        transaction.commit();
    } catch (...) {
        // An exception from onFailure would leave here in place of the original one, which is why
        // save hands in a step that swallows its own.
        onFailure();
        throw;
    }
    // Reached only once commit has returned. It stands outside the try block, so a failure here
    // does not run onFailure for work already committed.
    mainTable()->commitUpdates();
}

void DetailEditor::save(const CommitHook& onCommit, const std::function<void()>& backToEditing)
{
    // Thrown before the transaction starts, so neither the caller's open transaction nor
    // backToEditing is touched.
    if (m_readingOnly)
        throw db::SilentAbort();
    runInTransaction(
        [this, &onCommit] {
            // A row outside insert and edit state has nothing to post, but changes cached earlier
            // are still applied. The hook comes last before the commit, so its failure rolls back
            // the row as well.
            if (isEditing())
                mainTable()->post();
            mainTable()->applyUpdates();
            if (onCommit)
                onCommit(false);
        },
        [&backToEditing] {
            try {
                backToEditing();
            } catch (...) {
            }
        });
}

void DetailEditor::remove(const CommitHook& onCommit, const std::function<void()>& discard)
{
    runInTransaction(
        [this, &onCommit] {
            mainTable()->deleteRecord();
            mainTable()->applyUpdates();
            if (onCommit)
                onCommit(true);
        },
        discard);
}

// --- closing ----------------------------------------------------------------

void DetailEditor::askToSave(const QString& question, const std::function<void()>& grava,
                             const std::function<void()>& cancela, ui::Form::CloseAction& action)
{
    // updatesPending speaks for changes already cached, isModified for the row still being edited.
    // A query without cached updates is not asked about even when its row is modified.
    if (m_readingOnly || !mainTable()->cachedUpdates()
        || !(mainTable()->updatesPending() || mainTable()->isModified()))
        return;
    const int answer = ui::messageDlg(question, ui::MsgDlgType::Confirmation,
                                      ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No | ui::MsgDlgBtn::Cancel);
    if (answer == ui::mrYes)
        grava();
    else if (answer == ui::mrNo)
        cancela();
    else
        action = ui::Form::CloseAction::None;
}

void DetailEditor::finishFocusedEdit(bool onlyDataAwareEdits)
{
    QWidget* focused = m_form.activeControl();
    auto* edit = qobject_cast<ui::DBEdit*>(focused);
    if (!edit && onlyDataAwareEdits)
        return;
    // Taken off so leaving the control does not run it a second time.
    ui::NotifyEvent taken = edit ? std::exchange(edit->onExit, nullptr) : nullptr;
    // Runs even when the exit handler throws. The handler goes back before the focus does, so the
    // control is complete again when it is re-entered.
    Finally giveBack([&] {
        if (edit)
            edit->onExit = taken;
        if (focused && ui::canFocus(focused))
            focused->setFocus(Qt::OtherFocusReason);
    });
    m_form.setActiveControl(nullptr);
    if (taken)
        taken(focused);
}

// --- view-only display --------------------------------------------------------

void DetailEditor::planViewOnly(bool on, const ChildCommands& childCommands)
{
    m_viewOnlyPlanned = on;
    m_plannedChildCommands.clear();
    // Each call replaces the earlier list. The commands are held through QPointer, so one deleted
    // before the activation reads as null and is skipped there.
    for (const auto& [command, enabled] : childCommands)
        m_plannedChildCommands.append({command, enabled});
}

void DetailEditor::showViewOnlyIfPlanned(const QObject* keptButton, const QObject* keptItem)
{
    if (!m_viewOnlyPlanned)
        return;
    saveViewOnlyStates(keptButton, keptItem);
    // Once all states are saved: set item by item, the child-row commands would
    // be saved already changed and the next new record would keep them so.
    for (const auto& [command, enabled] : std::as_const(m_plannedChildCommands))
        if (command)
            command->setEnabled(enabled);
    planViewOnly(false);
}

void DetailEditor::restoreSavedObjects()
{
    giveBackSavedStates();
    planViewOnly(false);
}

void DetailEditor::giveBackSavedStates()
{
    for (int i = 0; i < m_savedObjectsCount; ++i) {
        TSavedObject& entry = m_savedObjects[i];
        // Entry 0 carries no object, only the handler, so it must be told apart before the null
        // test below.
        if (i == 0) {
            m_form.onShow = entry.OnShow;
        } else if (!entry.SavedObject) {
            continue;
        } else if (entry.SavedClass == QLatin1String("TSpeedButton")) {
            // The kind text written at saving vouches for the cast, so a new kind needs a branch
            // in both places.
            static_cast<QWidget*>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        } else if (entry.SavedClass == QLatin1String("TMenuItem")) {
            static_cast<QAction*>(entry.SavedObject.data())->setEnabled(entry.Enabled);
        } else if (entry.SavedClass == QLatin1String("TDBGrid")) {
            static_cast<grid::TableView*>(entry.SavedObject.data())->setReadOnly(entry.ReadOnly);
        }
    }
    // Only the count is reset: entry 0 keeps its handler, which giveBackShowHandler reads without
    // looking at the count.
    m_savedObjectsCount = 0;
}

void DetailEditor::giveBackShowHandler()
{
    if (!m_form.onShow)
        m_form.onShow = m_savedObjects[0].OnShow;
}

void DetailEditor::saveEntry(QObject* object, const QString& kind, bool enabled, bool readOnly)
{
    // Controls beyond the table's size are left as they are.
    if (m_savedObjectsCount >= kSavedObjectsSize)
        return;
    TSavedObject& entry = m_savedObjects[m_savedObjectsCount++];
    entry.SavedObject = object;
    entry.SavedClass = kind;
    entry.Enabled = enabled;
    entry.ReadOnly = readOnly;
    entry.OnShow = nullptr;
}

void DetailEditor::saveViewOnlyStates(const QObject* keptButton, const QObject* keptItem)
{
    // States still saved by an earlier view-only opening are given back first:
    // saving the disabled states again would keep the commands disabled for
    // good after the next new record.
    if (m_savedObjectsCount > 0) {
        // giveBackSavedStates puts the older handler into the form, so the present one is set
        // aside. With A in entry 0 and B on the form, the form briefly holds A, gets B back, and B
        // is what entry 0 then takes.
        const ui::NotifyEvent show = m_form.onShow;
        giveBackSavedStates();
        m_form.onShow = show;
    }
    m_savedObjects[0] = TSavedObject{};
    m_savedObjects[0].OnShow = std::exchange(m_form.onShow, nullptr);
    m_savedObjectsCount = 1;
    for (QObject* component : m_form.components()) {
        // The state is read before the command is disabled. A kept component fails the later casts
        // too and stays as it is.
        if (auto* button = qobject_cast<ui::SpeedButton*>(component); button && button != keptButton) {
            saveEntry(button, QStringLiteral("TSpeedButton"), button->isEnabled(), false);
            button->setEnabled(false);
        } else if (auto* item = qobject_cast<ui::MenuItem*>(component); item && item != keptItem) {
            saveEntry(item, QStringLiteral("TMenuItem"), item->isEnabled(), false);
            item->setEnabled(false);
        } else if (auto* view = qobject_cast<grid::TableView*>(component)) {
            saveEntry(view, QStringLiteral("TDBGrid"), view->isEnabled(), view->isReadOnly());
            view->setReadOnly(true);
        }
    }
}

} // namespace framework
