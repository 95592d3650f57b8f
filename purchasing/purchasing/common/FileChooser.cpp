#include "purchasing/common/FileChooser.h"

#include <QFileDialog>

namespace {

// No filter and no starting folder: any file the user can reach.
class DialogFileChooser final : public FileChooser {
public:
    QString chooseFile(QWidget* parent) override { return QFileDialog::getOpenFileName(parent); }
};

DialogFileChooser g_dialog;
FileChooser* g_current = nullptr;

} // namespace

FileChooser& FileChooser::current()
{
    return g_current ? *g_current : g_dialog;
}

FileChooser* FileChooser::replace(FileChooser* chooser)
{
    FileChooser* previous = g_current;
    g_current = chooser;
    return previous;
}
