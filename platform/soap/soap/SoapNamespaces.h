#pragma once

#include <QString>

namespace soap {

// The fixed namespaces of SOAP 1.1 messages and of XML Schema.
inline const QString kEnvelopeNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
inline const QString kEncodingNamespace = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
inline const QString kSchemaNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema");
inline const QString kSchemaInstanceNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

} // namespace soap
