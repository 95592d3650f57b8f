#pragma once

#include "soap/SoapError.h"

namespace soap {

// The service answered with a SOAP fault instead of a result.
class SoapFault : public SoapError {
public:
    SoapFault(const QString& faultCode, const QString& faultString)
        : SoapError(QStringLiteral("the service answered with fault %1: %2").arg(faultCode, faultString),
                    QStringLiteral("Envelope/Body/Fault"))
        , m_faultCode(faultCode)
        , m_faultString(faultString)
    {
    }

    QString faultCode() const { return m_faultCode; }
    QString faultString() const { return m_faultString; }

private:
    QString m_faultCode;
    QString m_faultString;
};

} // namespace soap
