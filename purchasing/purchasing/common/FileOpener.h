#pragma once

#include <QString>

class QWidget;

// Shows a file with the program the desktop associates with its kind. Tests put
// their own opener in its place, so no program is started.
class FileOpener {
public:
    virtual ~FileOpener() = default;
    // False when the desktop has no program for the file or could not start it.
    virtual bool openFile(const QString& path, QWidget* parent) = 0;

    // The opener in use; replace() puts another in its place (nullptr gives the
    // desktop's back) and returns the one it replaced. The caller keeps ownership.
    static FileOpener& current();
    static FileOpener* replace(FileOpener* opener);
};
