/*
 * Asks for a save path through a replaceable chooser, with Qt's file dialog as the default.
 * current() returns the replacement while one is set, else the static dialog chooser.
 */
#include "framework/SaveFileChooser.h"

#include <QDir>
#include <QFileDialog>

namespace framework {

namespace {

class DialogSaveFileChooser final : public SaveFileChooser {
public:
    Answer chooseSaveFile(QWidget* parent, const Request& request) override
    {
        // Passed in as the filter first shown and overwritten with the one the user picked.
        QString selected = request.filters.value(0);
        const QString start = QDir(request.folder).filePath(request.suggestedName);
        const QString path = QFileDialog::getSaveFileName(parent, request.caption, start,
                                                          request.filters.join(QStringLiteral(";;")), &selected);
        // indexOf() gives -1 for a filter not in the list, which becomes 0, the first filter.
        return {path, std::max(0, int(request.filters.indexOf(selected)))};
    }
};

DialogSaveFileChooser g_dialog;
SaveFileChooser* g_current = nullptr;

} // namespace

SaveFileChooser& SaveFileChooser::current()
{
    return g_current ? *g_current : g_dialog;
}

SaveFileChooser* SaveFileChooser::replace(SaveFileChooser* chooser)
{
    SaveFileChooser* previous = g_current;
    g_current = chooser;
    return previous;
}

} // namespace framework
