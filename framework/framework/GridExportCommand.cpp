/*
 * Writes the rows of a table view to an XLSX or CSV file and hooks that command into the view's
 * context menu. A menu click builds a short-lived command whose run() asks for a path, completes
 * its suffix and remembers its folder; exportTo() skips the dialog and joins at writeFile(). There
 * the suffix picks the writer, the rows pass through it with a progress callback that can stop
 * them, and only a successful commit counts as an export. The last folder and the progress
 * observer are shared by all commands.
 */
#include "framework/GridExportCommand.h"

#include "db/Query.h"
#include "framework/GridExportTexts.h"
#include "framework/SaveFileChooser.h"
#include "grid/GridSheetExport.h"
#include "grid/TableView.h"
#include "sheet/CsvWriter.h"
#include "sheet/XlsxWriter.h"
#include "ui/BusyCursor.h"
#include "ui/Component.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/PopupMenu.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <memory>

namespace framework {

namespace {

QString g_lastFolder;
GridExportCommand::ProgressObserver g_progressObserver;

const QString kXlsxSuffix = QStringLiteral("xlsx");
const QString kCsvSuffix = QStringLiteral("csv");

bool isCsv(const QString& path)
{
    return QFileInfo(path).suffix().compare(kCsvSuffix, Qt::CaseInsensitive) == 0;
}

// A name the user did not end in the chosen filter's suffix gets it.
QString withSuffix(const QString& path, int filterIndex)
{
    // Index 1 is CSV by its position in the filter list run() builds; any other index means XLSX.
    const QString suffix = filterIndex == 1 ? kCsvSuffix : kXlsxSuffix;
    // Either known suffix is kept, even against the filter: "a.csv" stays CSV under the XLSX
    // filter, while "v1.2" has the suffix "2" and becomes "v1.2.xlsx".
    const QString given = QFileInfo(path).suffix();
    if (given.compare(kXlsxSuffix, Qt::CaseInsensitive) == 0 || given.compare(kCsvSuffix, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + suffix;
}

// Characters no file system or workbook takes in a name (a sheet's: 31 at most).
QString cleanName(const QString& name, int maxLength)
{
    QString clean = name;
    clean.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|\\[\\]&]")), QStringLiteral(" "));
    clean = clean.simplified().left(maxLength).trimmed();
    return clean.isEmpty() ? QStringLiteral("Lista") : clean;
}

std::unique_ptr<sheet::SheetWriter> writerFor(const QString& path)
{
    if (isCsv(path))
        return std::make_unique<sheet::CsvWriter>(path);
    return std::make_unique<sheet::XlsxWriter>(path);
}

std::unique_ptr<QProgressDialog> progressDialog(QWidget* parent, int total)
{
    auto dialog = std::make_unique<QProgressDialog>(parent);
    dialog->setWindowTitle(gridExportText(GridExportText::DialogCaption).remove(QLatin1Char('&')));
    dialog->setCancelButtonText(gridExportText(GridExportText::Cancel));
    dialog->setRange(0, total);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    // At its maximum the dialog would otherwise reset itself, hide and forget a Cancel; it has to
    // last until writeFile() destroys it.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    return dialog;
}

// Decides whether the menu item is enabled: no query, a closed query or an empty one disables it.
bool hasRows(const grid::TableView& view)
{
    const db::Query* query = view.query();
    return query && query->isActive() && !query->isEmpty();
}

} // namespace

GridExportCommand::GridExportCommand(grid::TableView& view, QWidget* parent)
    : m_view(view)
    , m_parent(parent)
{
}

QString GridExportCommand::lastFolder()
{
    // The remembered folder may have been deleted since, so it is checked on each call before the
    // documents and home folders are tried.
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir())
        return g_lastFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void GridExportCommand::setLastFolder(const QString& folder)
{
    g_lastFolder = folder;
}

GridExportCommand::ProgressObserver GridExportCommand::setProgressObserver(ProgressObserver observer)
{
    ProgressObserver previous = std::move(g_progressObserver);
    g_progressObserver = std::move(observer);
    return previous;
}

QString GridExportCommand::suggestedName() const
{
    // The & is dropped before cleanName() can turn it into a space: "E&xporta" must give
    // "Exporta", not "E xporta".
    QString title = m_view.window()->windowTitle();
    return cleanName(title.remove(QLatin1Char('&')), 120);
}

bool GridExportCommand::run()
{
    SaveFileChooser::Request request;
    request.caption = gridExportText(GridExportText::DialogCaption);
    request.folder = lastFolder();
    request.suggestedName = suggestedName();
    request.filters = {gridExportText(GridExportText::XlsxFilter), gridExportText(GridExportText::CsvFilter)};
    const SaveFileChooser::Answer answer = SaveFileChooser::current().chooseSaveFile(m_parent, request);
    if (answer.path.isEmpty())
        return false;
    const QString path = withSuffix(answer.path, answer.filterIndex);
    // Remembered before writing, so the next dialog opens here even if this export fails or is
    // cancelled.
    setLastFolder(QFileInfo(path).absolutePath());
    return exportTo(path);
}

bool GridExportCommand::exportTo(const QString& path)
{
    return writeFile(QFileInfo(path).absoluteFilePath());
}

bool GridExportCommand::writeFile(const QString& path)
{
    ui::BusyCursor busy;
    const grid::GridSheetExport sheetExport(m_view);
    std::unique_ptr<sheet::SheetWriter> writer = writerFor(path);
    // suggestedName() allows 120 characters, so the name is cut again to what a sheet takes.
    writer->addSheet(cleanName(suggestedName(), 31));
    const int total = sheetExport.rowCount();
    // With 1999 rows there is no dialog, and so no way to cancel; from 2000 on there is.
    std::unique_ptr<QProgressDialog> progress = total >= ProgressFrom ? progressDialog(m_parent, total) : nullptr;
    bool cancelled = false;
    const auto onProgress = [&](int written, int rows) {
        if (!progress)
            return true;
        progress->setLabelText(gridExportText(GridExportText::Progress).arg(written).arg(rows));
        // On a modal dialog setValue() processes pending events, which lets a click on Cancel
        // through while rows are being written.
        progress->setValue(written);
        // Called before the flag is read, so a cancel made by the observer counts in this same
        // call.
        if (g_progressObserver)
            g_progressObserver(*progress);
        cancelled = progress->wasCanceled();
        return !cancelled;
    };
    // commit() is reached only when writeTo() succeeded; a failure of either leads to the cancel
    // and message below.
    const bool written = sheetExport.writeTo(*writer, onProgress) && writer->commit();
    // The modal progress dialog has to be gone before a message box opens.
    progress.reset();
    if (written)
        return true;
    writer->cancel();
    if (cancelled)
        tellCancelled(path);
    else
        tellFailed(path, writer->errorText(sessionLanguage()));
    return false;
}

void GridExportCommand::tellCancelled(const QString& path) const
{
    ui::messageDlg(gridExportText(GridExportText::Cancelled).arg(QDir::toNativeSeparators(path)),
                   ui::MsgDlgType::Information, ui::MsgDlgBtn::Ok);
}

void GridExportCommand::tellFailed(const QString& path, const QString& reason) const
{
    // Both values go in with one arg() call, so a path that itself contains %2 is not filled in a
    // second time.
    ui::messageDlg(gridExportText(GridExportText::Failed).arg(QDir::toNativeSeparators(path), reason),
                   ui::MsgDlgType::Error, ui::MsgDlgBtn::Ok);
}

namespace {

ui::PopupMenu* enclosingMenu(const QWidget& widget)
{
    // Starts at the parent, so the widget's own menu is not considered; the nearest menu outwards
    // wins.
    for (const QWidget* w = widget.parentWidget(); w; w = w->parentWidget())
        if (ui::PopupMenu* menu = ui::popupMenu(w))
            return menu;
    return nullptr;
}

// A grid's own menu hides the form's: it shows the form's items first, as they
// are when it opens, so the grid's menu offers what the form's did.
void offerFormItems(ui::PopupMenu& menu, const QWidget& view, QAction* separator, QAction* exportItem)
{
    // The items of the previous opening go first, or they would be listed again. removeAction()
    // only detaches them, so the form's menu keeps its actions.
    for (QAction* action : menu.actions())
        if (action != separator && action != exportItem)
            menu.removeAction(action);
    ui::PopupMenu* formMenu = enclosingMenu(view);
    const QList<QAction*> formItems = formMenu ? formMenu->actions() : QList<QAction*>{};
    menu.insertActions(separator, formItems);
    separator->setVisible(!formItems.isEmpty());
}

} // namespace

void GridExportCommand::addToContextMenu(grid::TableView& view)
{
    ui::PopupMenu* own = ui::popupMenu(&view);
    ui::PopupMenu* menu = own ? own : new ui::PopupMenu(&view, view.objectName() + QStringLiteral("_Menu"));
    QAction* separator = menu->addSeparator();
    ui::MenuItem* item = menu->addItem(QStringLiteral("Exporta1"), gridExportText(GridExportText::Command));
    // The command lives only for the click, and the parent window is looked up then, not when the
    // menu is built.
    item->onClick = [&view](QObject*) { GridExportCommand(view, view.window()).run(); };
    // Refreshed at each opening, because the form's items, the language and the query can change
    // in between. With item as the context, the connection ends when the item is destroyed.
    QObject::connect(menu, &QMenu::aboutToShow, item, [&view, menu, own, separator, item] {
        if (!own)
            offerFormItems(*menu, view, separator, item);
        item->setText(gridExportText(GridExportText::Command));
        item->setEnabled(hasRows(view));
    });
    if (!own)
        ui::setPopupMenu(&view, menu);
}

} // namespace framework
