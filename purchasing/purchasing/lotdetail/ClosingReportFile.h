#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Where the closing report of a lot is printed before it is stored: the file
// "Relatorio.pdf" in a folder only the user can read, replaced atomically, so a
// report half written (disk full, printing failed) is never the one read back,
// and no other user of the machine sees or swaps it.
class ClosingReportFile {
public:
    static constexpr const char* kFileName = "Relatorio.pdf";

    // The user's own folder under the system's temporary folder, made if missing
    // and checked: a directory (not a link) owned by the user and closed to
    // everybody else. Anything else is refused with a ClosingReportFailure.
    static QString privateFolder();

    // Runs print on a new temporary file in folder, then puts it in place of
    // folder/Relatorio.pdf in one step; returns that path. When print fails, or
    // the file cannot be made or renamed, the temporary file is removed, the
    // previous report is left as it was, and a ClosingReportFailure says what
    // failed (a database error of print goes on as it is).
    static QString write(const QString& folder, const std::function<void(const QString& path)>& print);

    // The bytes of the written report; ClosingReportFailure when it cannot be read.
    static QByteArray read(const QString& path);

private:
    static void printInto(const QString& partial, const QString& target,
                          const std::function<void(const QString& path)>& print);
};
