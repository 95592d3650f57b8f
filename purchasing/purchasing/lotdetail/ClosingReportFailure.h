#pragma once

#include "db/Exception.h"

#include <QString>

// Why the closing report's file could not be written, kept apart from any
// wording: the screen tells the user in the session's language, naming the path
// and the system's reason (an errno value) when there is one.
class ClosingReportFailure : public db::Exception {
public:
    enum class Reason {
        FolderNotMade,    // the user's own folder could not be created
        FolderNotOwn,     // the folder is a link, not a folder, or another user's
        FolderNotClosed,  // the folder could not be closed to the other users
        FileNotMade,      // no file could be made in the folder
        PrintFailed,      // the report could not be printed into the file
        PrintedNothing,   // the printing left the file empty
        NotReplaced,      // the new file could not take the place of the old one
        NotRead,          // the written file could not be read back
    };

    ClosingReportFailure(Reason reason, const QString& path, int systemError = 0);

    Reason reason() const { return m_reason; }
    const QString& path() const { return m_path; }  // in the system's own notation
    int systemError() const { return m_systemError; }  // 0: none known

private:
    Reason m_reason;
    QString m_path;
    int m_systemError;
};
