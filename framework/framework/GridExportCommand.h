#pragma once

#include <QString>
#include <functional>

class QProgressDialog;
class QWidget;

namespace grid {
class TableView;
}

namespace framework {

// The "Exporta" command every grid of the module offers: the grid as the user
// sees it (grid::GridSheetExport) written to an XLSX or CSV file named in a save
// dialog. The file appears under its name only when whole: a cancelled or failed
// export leaves nothing there (and an older file of that name as it was), and
// says so in the session's language.
class GridExportCommand {
public:
    // Lists from this many rows show a progress dialog with Cancel.
    static constexpr int ProgressFrom = 2000;

    GridExportCommand(grid::TableView& view, QWidget* parent);

    // Asks for the file (SaveFileChooser) and writes it; false when the user
    // cancelled or the export failed (the user was told).
    bool run();
    // Writes the file: CSV for a name ending in ".csv", XLSX otherwise.
    bool exportTo(const QString& path);

    // Adds the command to the grid's context menu: to the grid's own menu, or to a
    // new one that also offers what the form's menu offers.
    static void addToContextMenu(grid::TableView& view);

    // The folder the save dialog opens in: where the last export went.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);

    // Tests: called with the progress dialog after each batch of rows (to cancel
    // it). Returns the previous observer.
    using ProgressObserver = std::function<void(QProgressDialog&)>;
    static ProgressObserver setProgressObserver(ProgressObserver observer);

private:
    QString suggestedName() const;
    bool writeFile(const QString& path);
    void tellCancelled(const QString& path) const;
    void tellFailed(const QString& path, const QString& reason) const;

    grid::TableView& m_view;
    QWidget* m_parent;
};

} // namespace framework
