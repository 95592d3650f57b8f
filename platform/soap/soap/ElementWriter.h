#pragma once

#include "soap/InterfaceInfo.h"
#include "soap/TypeRef.h"

#include <QList>
#include <QString>
#include <utility>

class QXmlStreamWriter;

namespace soap {

class RemotableObject;
class TypeRegistry;
class Value;
struct MemberInfo;
struct TypeInfo;

// Writes one value as an element, recursively, in the manner of a style:
// document/literal (elements qualified by their declared namespaces, xsi:type
// only where the value's type differs from the declared one) or RPC/encoded
// (unqualified content, every value typed with xsi:type, SOAP-encoded arrays).
//
// Without a stream it writes nothing and only gathers the namespaces the value
// needs, so that the message can declare them once, with short prefixes, before
// the body is written.
class ElementWriter {
public:
    ElementWriter(const TypeRegistry& registry, const QString& unit, InvokeStyle style, QXmlStreamWriter* xml);

    // An element per item when repeated; itemName and itemNamespace name the
    // items of an array type (empty: the array type's own).
    void writeValue(const QString& nameSpace, const QString& name, const TypeRef& type, bool repeated,
                    const Value& value, const QString& itemName = {}, const QString& itemNamespace = {});

    // Namespace → prefix, in the order first needed; the message's fixed
    // prefixes are given beforehand.
    QList<std::pair<QString, QString>> prefixes() const { return m_prefixes; }
    void addPrefix(const QString& nameSpace, const QString& prefix) { m_prefixes.append({nameSpace, prefix}); }
    void takePrefixes(const ElementWriter& other);
    QString prefixFor(const QString& nameSpace);

private:
    void writeElement(const QString& nameSpace, const QString& name, const TypeRef& type, const Value& value,
                      const QString& itemName, const QString& itemNamespace);
    void writeObjectContent(const TypeInfo* declared, const RemotableObject& object);
    void writeMember(const MemberInfo& member, const Value& value);
    void writeArrayContent(const TypeInfo& arrayType, const Value& value, const QString& itemName,
                           const QString& itemNamespace);
    void writeAnyContent(const Value& value);
    void writeText(const QString& text);
    void writeTypeAttribute(const QString& nameSpace, const QString& name);
    void writeNil();
    void startElement(const QString& nameSpace, const QString& name);
    void endElement();
    QString xsdTypeOf(const Value& value) const;
    bool isDocument() const { return m_style == InvokeStyle::Document; }

    const TypeRegistry& m_registry;
    QString m_unit;
    InvokeStyle m_style;
    QXmlStreamWriter* m_xml;
    QList<std::pair<QString, QString>> m_prefixes;
    int m_generated = 0;
};

} // namespace soap
