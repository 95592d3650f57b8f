#pragma once

#include "framework/TSavedObject.h"
#include "ui/Form.h"

#include <QList>

#include <array>
#include <functional>

class QAction;
class QWidget;

namespace db {
class Query;
}
namespace lang {
class LangComponent;
}

namespace framework {

// What both generations of the detail form (TF_DetailGrid2, TF_DetailGrid5) do
// the same way: the caller's query put into and out of editing, the save and
// the deletion inside one transaction, the close question, finishing the edit
// in the focused control, and the saved-state table of the view-only display.
//
// The forms keep their public fields (MainTable, OnCommit, SavedObjects ...);
// the editor works on them through references, so what a derived screen or a
// caller sets there is what the editor sees. Steps a generation may replace
// (Grava, Novo) come in as callbacks.
class DetailEditor {
public:
    static constexpr int kSavedObjectsSize = 513;
    using SavedObjectTable = std::array<TSavedObject, kSavedObjectsSize>;

    DetailEditor(ui::Form& form, db::Query*& mainTable, std::function<void(bool)>& onCommit,
                 SavedObjectTable& savedObjects, qint32& savedObjectsCount);

    // The texts of both generations' language components: IDS_0 the deletion
    // question, IDS_1 the save question at close.
    static void addTexts(lang::LangComponent& component);

    // --- the caller's row ---
    bool isEditing() const;  // MainTable is set and in insert or edit state
    void cancelPendingEdit();
    // Shows the form modally; a row left in insert or edit state is dropped
    // however the form ends.
    void showEditing();
    // Shows the form modally with the save commands disabled, the caller's query
    // refusing changes, no close question, and save() stopping silently.
    // Afterwards each command gets back the state it had, or is enabled when
    // enableAfter is set, and the query its own read-only state.
    void showReadingOnly(const QList<QWidget*>& buttons, const QList<QAction*>& items, bool enableAfter);

    // --- transactions ---
    // Posts the row, applies the cached updates, runs OnCommit(false) and
    // commits. An open transaction of the caller is joined and ended here. On
    // failure: rollback, backToEditing (its own failure is not reported: the
    // save's error is the one the user must see), and the error goes on.
    void save(const std::function<void()>& backToEditing);
    // Deletes the current row the same way with OnCommit(true); on failure
    // rollback, then discard (which puts the row back), and the error goes on.
    void remove(const std::function<void()>& discard);

    // --- closing ---
    // With cached updates pending or the current row changed, asks question with
    // Yes, No and Cancel: Yes runs grava, No runs cancela, Cancel keeps the form.
    void askToSave(const QString& question, const std::function<void()>& grava,
                   const std::function<void()>& cancela, ui::Form::CloseAction& action);

    // Leaves the focused control so its pending text reaches the field, with the
    // exit handler of a data-aware edit run once by hand (its failure
    // propagates); the control gets the focus back. With onlyDataAwareEdits,
    // any other focused control is left alone.
    void finishFocusedEdit(bool onlyDataAwareEdits);

    // --- view-only display ---
    // Gives back what the table holds (entry 0: the form's show handler) and
    // empties it.
    void restoreSavedObjects();
    // Takes the show handler off, disables every speed button and menu item but
    // the two kept ones and makes every grid view read-only, saving each state.
    void saveViewOnlyStates(const QObject* keptButton, const QObject* keptItem);

private:
    void runInTransaction(const std::function<void()>& work, const std::function<void()>& onFailure);
    void saveEntry(QObject* object, const QString& kind, bool enabled, bool readOnly);

    ui::Form& m_form;
    db::Query*& m_mainTable;
    std::function<void(bool)>& m_onCommit;
    SavedObjectTable& m_savedObjects;
    qint32& m_savedObjectsCount;
    bool m_readingOnly = false;
};

} // namespace framework
