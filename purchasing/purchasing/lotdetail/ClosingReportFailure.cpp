#include "purchasing/lotdetail/ClosingReportFailure.h"

#include <QDir>

// The message of the base carries no words, only what a log needs to find the
// case: the screen words it for the user.
ClosingReportFailure::ClosingReportFailure(Reason reason, const QString& path, int systemError)
    : db::Exception(QStringLiteral("%1 #%2 (%3)").arg(QDir::toNativeSeparators(path)).arg(int(reason)).arg(systemError)),
      m_reason(reason),
      m_path(QDir::toNativeSeparators(path)),
      m_systemError(systemError)
{
}
