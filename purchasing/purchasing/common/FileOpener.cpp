/*
 * Opens files through the desktop unless replace() has set another opener; that one is held as a
 * bare pointer, so it must outlive its time in use.
 */
#include "purchasing/common/FileOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopFileOpener final : public FileOpener {
public:
    bool openFile(const QString& path, QWidget* /*parent*/) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

DesktopFileOpener g_desktop;
FileOpener* g_current = nullptr;

} // namespace

FileOpener& FileOpener::current()
{
    return g_current ? *g_current : g_desktop;
}

FileOpener* FileOpener::replace(FileOpener* opener)
{
    FileOpener* previous = g_current;
    g_current = opener;
    return previous;
}
