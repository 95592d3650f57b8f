#pragma once

#include "soap/InterfaceInfo.h"
#include "soap/SoapMessage.h"
#include "soap/TypeRef.h"
#include "soap/Value.h"

#include <QString>
#include <vector>

namespace soap {

class TypeRegistry;

// Writes the SOAP 1.1 envelope of a registered operation: the request a client
// sends, or the response a service answers with (what a stand-in service, and a
// test of the catalogue, needs). The style, namespaces, encoding and action come
// from the interface's registration and the content from the registered types
// of its unit.
//
// Document/literal: the body holds the operation's element in the interface's
// namespace, one element per parameter (the response: the result element, then
// the returned parameters), each data type's members in their own namespaces.
// RPC/encoded: the same shape, content unqualified and typed with xsi:type.
class MessageWriter {
public:
    explicit MessageWriter(const TypeRegistry& registry);
    MessageWriter();

    // Line breaks and indentation, for people reading the envelope.
    void setIndented(bool indented) { m_indented = indented; }

    // One argument per parameter sent (in and in-out), in the operation's order.
    SoapMessage writeRequest(const InterfaceInfo& interface, const OperationInfo& operation,
                             const std::vector<Value>& arguments) const;
    // The result (nil for a procedure) and one value per parameter returned
    // (in-out and out), in the operation's order.
    SoapMessage writeResponse(const InterfaceInfo& interface, const OperationInfo& operation, const Value& result,
                              const std::vector<Value>& returned = {}) const;

private:
    struct Part {
        QString name;
        TypeRef type;
        QString contentNamespace;
        QString itemName;
        const Value* value;
    };

    SoapMessage write(const InterfaceInfo& interface, const QString& elementName, const QList<Part>& parts) const;
    void check(const InterfaceInfo& interface, const QString& what, const TypeRef& type, const Value& value) const;
    static QByteArray encode(const QString& text, const QString& charset);

    const TypeRegistry& m_registry;
    bool m_indented = false;
};

} // namespace soap
