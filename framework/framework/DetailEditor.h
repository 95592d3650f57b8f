#pragma once

#include "db/DataSource.h"
#include "framework/TSavedObject.h"
#include "ui/Form.h"

#include <QList>
#include <QPointer>

#include <array>
#include <functional>
#include <utility>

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
// The editor keeps its state to itself: the query being edited (with the data
// source that follows it, so a screen binds its controls once), the saved-state
// table and the view-only display planned for the next activation. The forms
// pass what belongs to them (the commit hook, the steps a generation may
// replace) into each call.
class DetailEditor {
public:
    static constexpr int kSavedObjectsSize = 513;
    using CommitHook = std::function<void(bool deleting)>;

    explicit DetailEditor(ui::Form& form);

    // The texts of both generations' language components: IDS_0 the deletion
    // question, IDS_1 the save question at close.
    static void addTexts(lang::LangComponent& component);

    // --- the caller's row ---
    // The data source holds the query: a caller's query that goes away takes
    // itself out, and the editor is left with none instead of a dangling one.
    db::Query* mainTable() const { return m_dataSource.dataSet(); }
    void setMainTable(db::Query& query) { m_dataSource.setDataSet(&query); }
    db::DataSource& dataSource() { return m_dataSource; }
    bool isEditing() const;  // the query is set and in insert or edit state
    void cancelPendingEdit();
    // Drops the pending edit and every cached change of the query.
    void discardChanges();
    // Runs the insertion of a new row; when it fails (the row's defaults could not
    // be read: a missing sequence, a lost connection) the row is taken back, so
    // the caller's query is as it was, and the failure goes on.
    void insertRow(const std::function<void()>& insert);
    // Shows the form modally; a row left in insert or edit state is dropped
    // however the form ends.
    void showEditing();
    // Shows the form modally with the save commands disabled, the caller's query
    // refusing changes, no close question, and save() stopping silently.
    // Afterwards each command gets back the state it had, or is enabled when
    // enableAfter is set, and the query its own read-only state.
    void showReadingOnly(const QList<QWidget*>& buttons, const QList<QAction*>& items, bool enableAfter);

    // --- transactions ---
    // Posts the row, applies the cached updates, runs onCommit(false) and
    // commits. An open transaction of the caller is joined and ended here. On
    // failure: rollback, backToEditing (its own failure is not reported: the
    // save's error is the one the user must see), and the error goes on.
    void save(const CommitHook& onCommit, const std::function<void()>& backToEditing);
    // Deletes the current row the same way with onCommit(true); on failure
    // rollback, then discard (which puts the row back), and the error goes on.
    void remove(const CommitHook& onCommit, const std::function<void()>& discard);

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
    // The child-row commands a view-only display leaves enabled, each with
    // whether it stays enabled.
    using ChildCommands = QList<std::pair<QAction*, bool>>;
    // The next activation switches to the view-only display when on.
    void planViewOnly(bool on, const ChildCommands& childCommands = {});
    // On the activation after planViewOnly(true): takes the show handler off,
    // disables every speed button and menu item but the two kept ones, makes
    // every grid view read-only (saving each state), then sets the planned
    // child-row commands. Later activations of the same opening change nothing.
    void showViewOnlyIfPlanned(const QObject* keptButton, const QObject* keptItem);
    // Gives back what the table holds (entry 0: the form's show handler),
    // empties it and drops a planned display.
    void restoreSavedObjects();
    // Gives the form back the show handler a view-only display took, if it has none.
    void giveBackShowHandler();
    int savedObjectsCount() const { return m_savedObjectsCount; }

private:
    void runInTransaction(const std::function<void()>& work, const std::function<void()>& onFailure);
    void saveViewOnlyStates(const QObject* keptButton, const QObject* keptItem);
    void giveBackSavedStates();
    void saveEntry(QObject* object, const QString& kind, bool enabled, bool readOnly);

    ui::Form& m_form;
    db::DataSource m_dataSource;
    std::array<TSavedObject, kSavedObjectsSize> m_savedObjects;
    int m_savedObjectsCount = 0;
    bool m_readingOnly = false;
    bool m_viewOnlyPlanned = false;
    QList<std::pair<QPointer<QAction>, bool>> m_plannedChildCommands;
};

} // namespace framework
