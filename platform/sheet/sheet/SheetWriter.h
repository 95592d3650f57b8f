#pragma once

#include "sheet/Reason.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace sheet {

// Writes a spreadsheet file row by row. Values by their QVariant type: numbers
// (int, double...) as numbers, QDate and QDateTime as dates (with the time), bool as booleans, a null QVariant as
// an empty cell, anything else as text; a text is never taken for a formula.
//
// The file is written under a temporary name in the target folder and renamed into
// place by commit() only when whole, so a failure or a cancel() leaves nothing under
// the target name, and an existing file there is replaced only by a complete one.
class SheetWriter {
public:
    virtual ~SheetWriter();

    // Starts a sheet (XLSX) or does nothing more than name it (CSV holds one sheet).
    virtual bool addSheet(const QString& name) = 0;
    virtual bool writeRow(const QList<QVariant>& values) = 0;
    // Finishes the file and renames it into place.
    virtual bool commit() = 0;
    // Drops the temporary file; also what destroying an uncommitted writer does.
    virtual void cancel() = 0;

    bool failed() const { return m_reason != Reason::None; }
    Reason reason() const { return m_reason; }
    // The technical detail: the system's or the library's own message.
    QString detail() const { return m_detail; }
    QString errorText(int language) const;

protected:
    bool fail(Reason reason, const QString& detail);

private:
    Reason m_reason = Reason::None;
    QString m_detail;
};

} // namespace sheet
