/*
 * Answers questions about one registered interface: which operation bears a name, which SOAPAction
 * a call carries and which charset applies.
 */
#include "soap/InterfaceInfo.h"

namespace soap {

// The result points into operations, so it is valid only while this object lives and the list
// stays unchanged; null when no name matches.
const OperationInfo* InterfaceInfo::operation(const QString& operationName) const
{
    for (const OperationInfo& candidate : operations)
        if (candidate.name == operationName)
            return &candidate;
    return nullptr;
}

QString InterfaceInfo::soapAction(const QString& operationName) const
{
    QString action = soapActionPattern;
    return action.replace(QStringLiteral("%operationName%"), operationName);
}

QString InterfaceInfo::soapActionHeader(const QString& operationName) const
{
    return QLatin1Char('"') + soapAction(operationName) + QLatin1Char('"');
}

QString InterfaceInfo::charset() const
{
    // A registered but empty encoding counts as none.
    return encoding && !encoding->isEmpty() ? *encoding : QStringLiteral("utf-8");
}

} // namespace soap
