#pragma once

#include "soap/InterfaceInfo.h"
#include "soap/SoapResponse.h"

#include <QByteArray>
#include <vector>

class QIODevice;

namespace soap {

class ElementReader;
class TypeRegistry;
class Value;

// Reads the SOAP 1.1 envelope of a registered operation: the response a client
// receives (the counterpart of MessageWriter::writeResponse) or the request a
// service receives. Everything is checked against the registration: the
// envelope's namespace, the operation's element, every element of the content.
// A fault in the body is thrown as SoapFault; anything that does not match, as a
// SoapError naming the element.
//
// Memory stays bounded: a message longer than the byte limit is refused once
// that many bytes have been read (a longer buffer is refused before reading),
// and elements nested deeper than the depth limit are refused where they start.
// The device holds the whole message (a buffer, a file, a finished reply): what
// has not arrived when it is read counts as the message's end.
class MessageReader {
public:
    struct Limits {
        qint64 maxBytes = 16 * 1024 * 1024;
        int maxDepth = 64;
    };

    explicit MessageReader(const TypeRegistry& registry, Limits limits);
    explicit MessageReader(const TypeRegistry& registry);
    MessageReader();

    SoapResponse readResponse(const InterfaceInfo& interface, const OperationInfo& operation, QIODevice& device) const;
    SoapResponse readResponse(const InterfaceInfo& interface, const OperationInfo& operation,
                              const QByteArray& content) const;
    // One value per parameter sent (in and in-out), in the operation's order.
    std::vector<Value> readRequest(const InterfaceInfo& interface, const OperationInfo& operation,
                                   QIODevice& device) const;
    std::vector<Value> readRequest(const InterfaceInfo& interface, const OperationInfo& operation,
                                   const QByteArray& content) const;

    Limits limits() const { return m_limits; }

private:
    struct Part {
        QString name;
        TypeRef type;
        QString contentNamespace;
        QString itemName;
    };

    std::vector<Value> read(const InterfaceInfo& interface, const QString& elementName, const QList<Part>& parts,
                            QIODevice& device) const;
    void readBodyStart(ElementReader& reader, const InterfaceInfo& interface, const QString& elementName) const;
    static void throwFault(ElementReader& reader);
    void refuseOversized(const QByteArray& content) const;

    const TypeRegistry& m_registry;
    Limits m_limits;
};

} // namespace soap
