/*
 * Every value passes through writeElement, which opens an element, chooses the content from the
 * null state and the registered type, and closes it again; object members and array items come
 * back to it, and that is the recursion. Attributes can only follow a start tag directly, so each
 * content method writes its type attributes before any text or child. A writer without a stream
 * walks the value the same way and records namespaces through prefixFor; takePrefixes then hands
 * that list to another writer.
 */
#include "soap/ElementWriter.h"

#include "soap/RemotableObject.h"
#include "soap/SoapError.h"
#include "soap/SoapNamespaces.h"
#include "soap/TypeRegistry.h"
#include "soap/Value.h"

#include <QXmlStreamWriter>

namespace soap {

namespace {

// Surrogates (U+D800 to U+DFFF), U+FFFE, U+FFFF and the control characters below U+0020 other than
// tab, line feed and carriage return fail: 0x1F is refused, 0x20 passes.
bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

// The registry is kept by reference and the stream as a plain pointer, so both must outlive the
// writer. A null stream is a valid argument.
ElementWriter::ElementWriter(const TypeRegistry& registry, const QString& unit, InvokeStyle style,
                             QXmlStreamWriter* xml)
    : m_registry(registry), m_unit(unit), m_style(style), m_xml(xml)
{
}

QString ElementWriter::prefixFor(const QString& nameSpace)
{
    // The first entry for a namespace wins, so a prefix given through addPrefix beforehand is
    // reused and none is generated for it.
    for (const auto& [known, prefix] : m_prefixes)
        if (known == nameSpace)
            return prefix;
    // a, b, ... z, then n26, n27 ...: short, and none of them a word the message
    // uses for its fixed namespaces (soap, xsi, xsd, soapenc, tns).
    const int index = m_generated++;
    // The counter moves for generated prefixes only: after three fixed prefixes have been added,
    // the first generated one is still a.
    const QString prefix = index < 26 ? QString(QChar(u'a' + index)) : QStringLiteral("n%1").arg(index);
    m_prefixes.append({nameSpace, prefix});
    return prefix;
}

// The counter has to travel with the list. With the list alone, the next new namespace would get a
// again, a prefix already bound to another one.
void ElementWriter::takePrefixes(const ElementWriter& other)
{
    m_prefixes = other.m_prefixes;
    m_generated = other.m_generated;
}

void ElementWriter::writeValue(const QString& nameSpace, const QString& name, const TypeRef& type, bool repeated,
                               const Value& value, const QString& itemName, const QString& itemNamespace)
{
    if (!repeated) {
        writeElement(nameSpace, name, type, value, itemName, itemNamespace);
        return;
    }
    // Repeated items get no wrapper: three items give three sibling elements and an empty list
    // gives none. The empty item names make an item that is itself an array use the names of its
    // own type.
    for (const Value& item : value.items())
        writeElement(nameSpace, name, type, item, {}, {});
}

void ElementWriter::writeElement(const QString& nameSpace, const QString& name, const TypeRef& type,
                                 const Value& value, const QString& itemName, const QString& itemNamespace)
{
    startElement(nameSpace, name);
    // Null is settled before the type is looked up, so a null element carries xsi:nil and no
    // xsi:type in either style.
    if (value.isNull()) {
        writeNil();
        endElement();
        return;
    }
    // Holding the shared pointer for the whole call keeps the TypeInfo alive while the nested
    // calls use references to it. Where there is none, type.xsd alone decides the content.
    const std::shared_ptr<const TypeInfo> registered = type.isBuiltin ? nullptr : m_registry.resolve(m_unit, type.name);
    if (!registered && type.xsd == XsdType::AnyType) {
        writeAnyContent(value);
    } else if (!registered) {
        if (!isDocument())
            writeTypeAttribute(kSchemaNamespace, xsdTypeName(type.xsd));
        writeText(value.toText());
    } else if (registered->isClass()) {
        // A value declared as a class has to hold an object here; the null case has already left
        // above.
        writeObjectContent(registered.get(), *value.object());
    } else if (registered->kind == TypeInfo::Kind::Array) {
        writeArrayContent(*registered, value, itemName, itemNamespace);
    } else {
        // An enumeration is typed by its own registered name, other scalar types by the XSD type
        // they are based on.
        if (!isDocument() && registered->kind == TypeInfo::Kind::Enumeration)
            writeTypeAttribute(registered->nameSpace, registered->xmlName);
        else if (!isDocument())
            writeTypeAttribute(kSchemaNamespace, xsdTypeName(registered->scalarBase));
        writeText(value.toText());
    }
    endElement();
}

void ElementWriter::writeObjectContent(const TypeInfo* declared, const RemotableObject& object)
{
    // The object's own type decides the members and the type name. If Base is declared and a
    // Derived object arrives, the members of Derived are written, and a document names Derived in
    // xsi:type.
    const TypeInfo& actual = object.type();
    // A document names the type only where it is not the declared one; RPC always.
    const bool sameXmlType = declared && actual.xmlName == declared->xmlName && actual.nameSpace == declared->nameSpace;
    if (!isDocument() || !sameXmlType)
        writeTypeAttribute(actual.nameSpace, actual.xmlName);
    // A member that is not stored leaves no element at all, whereas a stored null in a
    // non-repeated member becomes an element with xsi:nil.
    for (int i = 0; i < object.memberCount(); ++i)
        if (object.isStored(i))
            writeMember(object.member(i), object.value(i));
}

void ElementWriter::writeMember(const MemberInfo& member, const Value& value)
{
    const QString nameSpace = isDocument() ? member.nameSpace : QString();
    if (member.repeated) {
        writeValue(nameSpace, member.itemName.isEmpty() ? member.name : member.itemName, member.type, true, value);
        return;
    }
    // Only the item name comes from the member; the empty namespace lets writeArrayContent fall
    // back to the array type's own.
    writeElement(nameSpace, member.name, member.type, value, member.itemName, {});
}

void ElementWriter::writeArrayContent(const TypeInfo& arrayType, const Value& value, const QString& itemName,
                                      const QString& itemNamespace)
{
    const QString name = itemName.isEmpty() ? arrayType.itemName : itemName;
    QString nameSpace;
    if (isDocument()) {
        nameSpace = itemNamespace.isEmpty() ? arrayType.itemNamespace : itemNamespace;
    } else {
        const TypeRef& item = arrayType.itemType;
        // The type name is built outside the stream check, so a pass without a stream records the
        // item type's namespace even for an empty array. With the prefix xsd, three items of the
        // builtin int give arrayType "xsd:int[3]".
        QString itemType;
        if (item.isBuiltin) {
            itemType = prefixFor(kSchemaNamespace) + QLatin1Char(':') + xsdTypeName(item.xsd);
        } else {
            const auto itemInfo = m_registry.resolve(m_unit, item.name);
            itemType = prefixFor(itemInfo->nameSpace) + QLatin1Char(':') + itemInfo->xmlName;
        }
        writeTypeAttribute(kEncodingNamespace, QStringLiteral("Array"));
        if (m_xml)
            m_xml->writeAttribute(kEncodingNamespace, QStringLiteral("arrayType"),
                                  QStringLiteral("%1[%2]").arg(itemType).arg(value.items().size()));
    }
    for (const Value& item : value.items())
        writeElement(nameSpace, name, arrayType.itemType, item, {}, {});
}

// A value of anyType names its own type, in both styles: the reader has nothing
// else to go by.
void ElementWriter::writeAnyContent(const Value& value)
{
    if (value.kind() == Value::Kind::Array) {
        writeTypeAttribute(kEncodingNamespace, QStringLiteral("Array"));
        if (m_xml)
            m_xml->writeAttribute(kEncodingNamespace, QStringLiteral("arrayType"),
                                  QStringLiteral("%1:anyType[%2]").arg(prefixFor(kSchemaNamespace)).arg(value.items().size()));
        // Items are written as anyType again, so each non-null one returns to this method and
        // names its own type; mixed and nested arrays need nothing more.
        for (const Value& item : value.items())
            writeElement({}, QStringLiteral("item"), TypeRef::builtin(XsdType::AnyType), item, {}, {});
        return;
    }
    // Thrown with or without a stream, so a gathering pass already meets it before anything is
    // written.
    if (value.kind() == Value::Kind::Object)
        throw SoapError(QStringLiteral("an object cannot travel as a variant"));
    writeTypeAttribute(kSchemaNamespace, xsdTypeOf(value));
    writeText(value.toText());
}

QString ElementWriter::xsdTypeOf(const Value& value) const
{
    switch (value.kind()) {
    case Value::Kind::Integer:
        // The narrower name is preferred: 5 is sent as int, and a number beyond the range of int
        // as long.
        return fitsIntegerType(XsdType::Int, value.toInteger()) ? QStringLiteral("int") : QStringLiteral("long");
    case Value::Kind::Boolean: return QStringLiteral("boolean");
    case Value::Kind::Decimal: return QStringLiteral("decimal");
    case Value::Kind::Double: return QStringLiteral("double");
    case Value::Kind::DateTime: return QStringLiteral("dateTime");
    case Value::Kind::Bytes: return QStringLiteral("base64Binary");
    default: return QStringLiteral("string");
    }
}

void ElementWriter::writeText(const QString& text)
{
    // Going by code points matters: a character above U+FFFF is two surrogates in a QString, and
    // isXmlCharacter would refuse each of them. The check does not depend on the stream.
    for (const char32_t c : text.toUcs4())
        if (!isXmlCharacter(c))
            throw SoapError(QStringLiteral("character U+%1 cannot be written in XML")
                                .arg(QString::number(quint32(c), 16).rightJustified(4, QLatin1Char('0')).toUpper()));
    if (m_xml)
        m_xml->writeCharacters(text);
}

void ElementWriter::writeTypeAttribute(const QString& nameSpace, const QString& name)
{
    // The prefix ends up inside the attribute's value, where QXmlStreamWriter does not manage it,
    // so it must be the one the message declares for this namespace.
    const QString prefix = prefixFor(nameSpace);
    // Called for its effect alone: it records the xsi namespace so that it can be declared.
    prefixFor(kSchemaInstanceNamespace);
    if (m_xml)
        m_xml->writeAttribute(kSchemaInstanceNamespace, QStringLiteral("type"), prefix + QLatin1Char(':') + name);
}

void ElementWriter::writeNil()
{
    prefixFor(kSchemaInstanceNamespace);
    if (m_xml)
        m_xml->writeAttribute(kSchemaInstanceNamespace, QStringLiteral("nil"), QStringLiteral("true"));
}

void ElementWriter::startElement(const QString& nameSpace, const QString& name)
{
    // Recorded before the stream check, since a pass without a stream is there to gather exactly
    // this.
    if (!nameSpace.isEmpty())
        prefixFor(nameSpace);
    if (!m_xml)
        return;
    if (nameSpace.isEmpty())
        m_xml->writeStartElement(name);
    else
        m_xml->writeStartElement(nameSpace, name);
}

void ElementWriter::endElement()
{
    if (m_xml)
        m_xml->writeEndElement();
}

} // namespace soap
