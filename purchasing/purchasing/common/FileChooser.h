#pragma once

#include <QString>

class QWidget;

// Where the user picks a file to attach. The desktop's open-file dialog by
// default; tests put their own chooser in its place, so no window of the system
// appears.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen file's path, or "" when the user cancelled.
    virtual QString chooseFile(QWidget* parent) = 0;

    // The chooser in use; replace() puts another in its place (nullptr gives the
    // dialog back) and returns the one it replaced. The caller keeps ownership.
    static FileChooser& current();
    static FileChooser* replace(FileChooser* chooser);
};
