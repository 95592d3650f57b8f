#pragma once

#include <QByteArray>
#include <QString>

namespace soap {

// A written SOAP 1.1 message and the HTTP headers that go with it.
struct SoapMessage {
    QByteArray content;
    // "text/xml; charset=utf-8"
    QString contentType;
    // The operation's action, unquoted; the SOAPAction header carries it quoted.
    QString soapAction;
};

} // namespace soap
