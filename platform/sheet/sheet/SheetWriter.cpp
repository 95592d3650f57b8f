/*
 * Keeps a writer's first failure and words it for the user.
 */
#include "sheet/SheetWriter.h"

namespace sheet {

SheetWriter::~SheetWriter() = default;

QString SheetWriter::errorText(int language) const
{
    const QString text = reasonText(m_reason, language);
    return m_detail.isEmpty() ? text : text + QStringLiteral(": ") + m_detail;
}

// Always returns false, so callers can end with `ok || fail(...)`; later failures change nothing.
bool SheetWriter::fail(Reason reason, const QString& detail)
{
    if (m_reason == Reason::None) {
        m_reason = reason;
        m_detail = detail;
    }
    return false;
}

} // namespace sheet
