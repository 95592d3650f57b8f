#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace framework {

// Where the user names the file an export writes. The desktop's save dialog by
// default; tests put their own chooser in its place, so no window of the system
// appears.
class SaveFileChooser {
public:
    struct Request {
        QString caption;
        QString folder;         // where the dialog opens
        QString suggestedName;  // without a suffix
        QStringList filters;    // "Name (*.xlsx)", the first one proposed
    };
    struct Answer {
        QString path;         // "" when the user cancelled
        int filterIndex = 0;  // the filter chosen
    };

    virtual ~SaveFileChooser() = default;
    virtual Answer chooseSaveFile(QWidget* parent, const Request& request) = 0;

    // The chooser in use; replace() puts another in its place (nullptr gives the
    // dialog back) and returns the one it replaced. The caller keeps ownership.
    static SaveFileChooser& current();
    static SaveFileChooser* replace(SaveFileChooser* chooser);
};

} // namespace framework
