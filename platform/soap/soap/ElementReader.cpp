/*
 * Turns the XML of a message into Value trees, checking elements against the registered types on
 * the way. The reader moves only through next, which keeps m_path and m_namespaces in step with
 * the open elements and turns parse errors into a SoapError. readValue picks a method by type, and
 * readObject, readArray and readAny call it again for nested elements. A value method starts on
 * the element's start and returns on its end, so the caller can go straight on with readNextChild.
 */
#include "soap/ElementReader.h"

#include "soap/LimitedDevice.h"
#include "soap/RemotableObject.h"
#include "soap/SoapError.h"
#include "soap/SoapNamespaces.h"
#include "soap/TypeRegistry.h"
#include "soap/Value.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <vector>

namespace soap {

namespace {

// Namespace urn:a and name b give {urn:a}b in messages.
QString qualified(const QString& nameSpace, const QString& name)
{
    return nameSpace.isEmpty() ? name : QStringLiteral("{%1}%2").arg(nameSpace, name);
}

QString namespaceText(const QString& nameSpace)
{
    return nameSpace.isEmpty() ? QStringLiteral("no namespace") : QStringLiteral("namespace %1").arg(nameSpace);
}

} // namespace

// The registry, the XML reader and the device are not copied, so they must outlive this object.
// The device may be null; a size overrun is then not told apart from other XML errors.
ElementReader::ElementReader(const TypeRegistry& registry, const QString& unit, InvokeStyle style,
                             QXmlStreamReader& xml, const LimitedDevice* device, qint64 byteLimit, int maxDepth)
    : m_registry(registry)
    , m_unit(unit)
    , m_style(style)
    , m_xml(xml)
    , m_device(device)
    , m_byteLimit(byteLimit)
    , m_maxDepth(maxDepth)
{
}

QString ElementReader::path() const
{
    return m_path.join(QLatin1Char('/'));
}

void ElementReader::fail(const QString& message) const
{
    throw SoapError(message, path());
}

// Names a child that need not be open, or even present, in the message.
void ElementReader::failAt(const QString& childName, const QString& message) const
{
    throw SoapError(message, path() + QLatin1Char('/') + childName);
}

QString ElementReader::name() const
{
    return m_xml.name().toString();
}

QString ElementReader::nameSpace() const
{
    return m_xml.namespaceUri().toString();
}

void ElementReader::expect(const QString& expectedNamespace, const QString& expectedName)
{
    if (name() != expectedName)
        fail(QStringLiteral("found element %1 where %2 is expected").arg(name(), expectedName));
    if (nameSpace() != expectedNamespace)
        fail(QStringLiteral("element %1 is in %2, expected %3")
                 .arg(name(), namespaceText(nameSpace()), namespaceText(expectedNamespace)));
}

// The path keeps an element until the token after its end, so that a refusal
// made at the end of an element (a required member missing) still names it.
void ElementReader::next()
{
    // Tests the token being left behind: only now does an element that has ended drop off the
    // path.
    if (m_xml.isEndElement())
        leave();
    m_xml.readNext();
    if (m_xml.hasError()) {
        // Input cut off at the limit looks like broken XML to the parser, so the device is asked
        // first to give the real cause.
        if (m_device && m_device->exceeded())
            fail(QStringLiteral("the message is larger than %1 bytes, the most this reader accepts").arg(m_byteLimit));
        fail(QStringLiteral("the message is not well-formed XML: %1 (line %2, column %3)")
                 .arg(m_xml.errorString())
                 .arg(m_xml.lineNumber())
                 .arg(m_xml.columnNumber()));
    }
    if (m_xml.isDTD())
        fail(QStringLiteral("a SOAP message may not carry a document type declaration"));
    if (m_xml.isStartElement())
        enter();
}

void ElementReader::enter()
{
    m_path.append(name());
    // Appended even when the element declares nothing, so that both lists hold one entry per open
    // element and leave can shorten them together.
    m_namespaces.append(m_xml.namespaceDeclarations());
    // Tested after the append, so the path in the error includes the element that went too deep:
    // with a limit of 3, the fourth open element is refused.
    if (m_path.size() > m_maxDepth)
        fail(QStringLiteral("elements are nested deeper than %1 levels").arg(m_maxDepth));
}

void ElementReader::leave()
{
    if (!m_path.isEmpty())
        m_path.removeLast();
    if (!m_namespaces.isEmpty())
        m_namespaces.removeLast();
}

void ElementReader::readRoot()
{
    // Passes over the XML declaration, comments and whitespace; a reader already on a start
    // element does not move.
    while (!m_xml.isStartElement()) {
        next();
        if (m_xml.isCharacters() && !m_xml.isWhitespace())
            fail(QStringLiteral("the message begins with text instead of an element"));
        if (m_xml.atEnd() || m_xml.isEndDocument())
            fail(QStringLiteral("the message is empty"));
    }
}

// The reader must stand on the parent's start or on the end of the previous child. A child that
// was not read or skipped to its end would have its own children taken for the parent's.
bool ElementReader::readNextChild()
{
    for (;;) {
        next();
        if (m_xml.isStartElement())
            return true;
        if (m_xml.isEndElement())
            return false;
        // Whitespace between elements is layout and is passed over, as are comments. The quoted
        // text is cut to 40 characters to keep the message short.
        if (m_xml.isCharacters() && !m_xml.isWhitespace())
            fail(QStringLiteral("text \"%1\" where elements are expected").arg(m_xml.text().trimmed().left(40)));
        if (m_xml.isEndDocument())
            fail(QStringLiteral("the message ends inside an element"));
    }
}

void ElementReader::skipElement()
{
    // Counts the current element as 1, so the loop stops on its own end and not on that of a
    // nested element of the same name.
    int level = 1;
    while (level > 0) {
        next();
        if (m_xml.isStartElement())
            ++level;
        else if (m_xml.isEndElement())
            --level;
        else if (m_xml.isEndDocument())
            fail(QStringLiteral("the message ends inside an element"));
    }
}

void ElementReader::readEnd()
{
    for (;;) {
        next();
        if (m_xml.isEndDocument())
            return;
        // End elements, whitespace and comments may still follow, so this can be called before the
        // last open elements have closed.
        if (m_xml.isStartElement() || (m_xml.isCharacters() && !m_xml.isWhitespace()))
            fail(QStringLiteral("content follows the end of the envelope"));
    }
}

QString ElementReader::readText()
{
    QString text;
    for (;;) {
        next();
        // Text can arrive in several tokens, for instance around a comment or a CDATA section, so
        // the pieces are joined. Whitespace is kept; callers trim where the type allows it.
        if (m_xml.isCharacters())
            text += m_xml.text();
        else if (m_xml.isStartElement())
            fail(QStringLiteral("an element where text is expected"));
        else if (m_xml.isEndElement())
            return text;
        else if (m_xml.isEndDocument())
            fail(QStringLiteral("the message ends inside an element"));
    }
}

bool ElementReader::isNil() const
{
    // An xs:boolean has two spellings of true; a missing attribute gives an empty view and so
    // counts as not nil.
    const QStringView nil = m_xml.attributes().value(kSchemaInstanceNamespace, QStringLiteral("nil"));
    return nil == QLatin1String("true") || nil == QLatin1String("1");
}

std::optional<std::pair<QString, QString>> ElementReader::typeAttribute() const
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    if (!attributes.hasAttribute(kSchemaInstanceNamespace, QStringLiteral("type")))
        return std::nullopt;
    return resolveQName(attributes.value(kSchemaInstanceNamespace, QStringLiteral("type")).toString().trimmed());
}

// The XML reader resolves prefixes of element and attribute names but not those inside an
// attribute's value, so this looks them up in the declarations collected by enter.
std::pair<QString, QString> ElementReader::resolveQName(const QString& qualifiedName) const
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    const QString prefix = colon < 0 ? QString() : qualifiedName.left(colon);
    // Without a colon the index is -1 and mid(0) takes the whole text; xsd:int splits into xsd and
    // int.
    const QString local = qualifiedName.mid(colon + 1);
    // Goes from the innermost element outwards, so a prefix declared again further in hides the
    // outer one.
    for (auto scope = m_namespaces.crbegin(); scope != m_namespaces.crend(); ++scope)
        for (const QXmlStreamNamespaceDeclaration& declaration : *scope)
            if (declaration.prefix() == prefix)
                return {declaration.namespaceUri().toString(), local};
    // A name without a prefix is legal where no default namespace is declared; it then belongs to
    // no namespace.
    if (prefix.isEmpty())
        return {QString(), local};
    fail(QStringLiteral("xsi:type \"%1\" uses an undeclared prefix").arg(qualifiedName));
}

// itemName and itemNamespace matter only to arrays, where a non-empty one replaces the array
// type's own.
Value ElementReader::readValue(const TypeRef& type, const QString& itemName, const QString& itemNamespace)
{
    // SOAP encoding lets a value stand elsewhere in the body, named by href; a
    // reader that went on would see an empty element and answer an empty value.
    const QStringView reference = m_xml.attributes().value(QString(), QStringLiteral("href"));
    if (!reference.isEmpty())
        fail(QStringLiteral("the value refers to %1 elsewhere in the message (multi-reference values are not read: "
                            "the service must send its values in place)")
                 .arg(reference.toString().left(40)));
    if (isNil()) {
        // Taken beforehand because readNextChild enters any child it finds, and the error should
        // name the nil element. The same call consumes the element's end when it is empty.
        const QString nilPath = path();
        if (readNextChild())
            throw SoapError(QStringLiteral("a nil element holds content"), nilPath);
        return Value();
    }
    // Must be read before anything advances the reader, since attributes are available only on the
    // start element. Only readAny and readObject use the result, but an undeclared prefix is
    // refused for the other types too.
    const auto xsiType = typeAttribute();
    if (type.isBuiltin)
        return type.xsd == XsdType::AnyType ? readAny(xsiType) : readScalar(type.xsd);
    const auto registered = m_registry.resolve(m_unit, type.name);
    switch (registered->kind) {
    case TypeInfo::Kind::Class: return readObject(*registered, xsiType);
    case TypeInfo::Kind::Array: return readArray(*registered, itemName, itemNamespace);
    case TypeInfo::Kind::Enumeration: return readEnumeration(*registered);
    case TypeInfo::Kind::Scalar: return readScalar(registered->scalarBase);
    }
    return Value();
}

Value ElementReader::readObject(const TypeInfo& declared, const std::optional<std::pair<QString, QString>>& xsiType)
{
    std::shared_ptr<const TypeInfo> actual = m_registry.resolve(m_unit, declared.name);
    // An xsi:type that repeats the declared type needs no lookup. Another one must name a
    // registered class derived from it, or the object would not fit where the declared type is
    // expected.
    if (xsiType && (xsiType->first != declared.nameSpace || xsiType->second != declared.xmlName)) {
        actual = m_registry.findByXmlName(xsiType->first, xsiType->second, m_unit);
        if (!actual || !actual->isClass() || !actual->derivesFrom(declared))
            fail(QStringLiteral("xsi:type %1 is not %2 nor a type derived from it")
                     .arg(qualified(xsiType->first, xsiType->second), declared.xmlName));
    }
    // Created from the actual type, so the members a derived class adds are accepted below.
    auto object = m_registry.create(actual);
    std::vector<bool> seen(size_t(object->memberCount()), false);
    // Repeated members are gathered by index and set at the end, so their elements may be mixed
    // with others: a1, b, a2 still gives a the list a1, a2.
    std::vector<std::vector<Value>> repeatedItems(size_t(object->memberCount()));
    while (readNextChild()) {
        int index = -1;
        // Looks the element up by name among all members, so the order in the message does not
        // matter.
        for (int i = 0; i < object->memberCount() && index < 0; ++i) {
            const MemberInfo& candidate = object->member(i);
            const QString elementName = candidate.repeated && candidate.hasItemName() ? candidate.itemName : candidate.name;
            if (elementName == name())
                index = i;
        }
        if (index < 0)
            fail(QStringLiteral("element %1 is not a member of %2").arg(name(), actual->xmlName));
        const MemberInfo& member = object->member(index);
        // Document style qualifies members with their namespace; in the other style they must have
        // none.
        const QString expectedNamespace = isDocument() ? member.nameSpace : QString();
        if (nameSpace() != expectedNamespace)
            fail(QStringLiteral("element %1 is in %2, expected %3")
                     .arg(name(), namespaceText(nameSpace()), namespaceText(expectedNamespace)));
        if (member.repeated) {
            repeatedItems[size_t(index)].push_back(readValue(member.type));
            seen[size_t(index)] = true;
            continue;
        }
        if (seen[size_t(index)])
            fail(QStringLiteral("member %1 appears more than once").arg(member.name));
        seen[size_t(index)] = true;
        Value value = readValue(member.type, member.itemName);
        // An error from set is thrown again through fail, which adds the path. The reader is still
        // on the member's end here, so the path names the member and not the object.
        try {
            object->set(index, std::move(value));
        } catch (const SoapError& error) {
            fail(error.message());
        }
    }
    // Missing members can be known only at the object's end. A repeated member that never appeared
    // counts as an empty list, not as an error, and is left as the registry created it.
    for (int i = 0; i < object->memberCount(); ++i) {
        const MemberInfo& member = object->member(i);
        if (member.repeated && seen[size_t(i)])
            object->set(i, Value::array(std::move(repeatedItems[size_t(i)])));
        else if (!seen[size_t(i)] && !member.optional && !member.repeated)
            fail(QStringLiteral("required element %1 is missing").arg(member.name));
    }
    return Value(std::move(object));
}

Value ElementReader::readArray(const TypeInfo& arrayType, const QString& itemName, const QString& itemNamespace)
{
    const QString expectedName = itemName.isEmpty() ? arrayType.itemName : itemName;
    const QString expectedNamespace = itemNamespace.isEmpty() ? arrayType.itemNamespace : itemNamespace;
    std::vector<Value> items;
    while (readNextChild()) {
        // SOAP encoding gives array items no meaningful name; a document names them.
        if (isDocument())
            expect(expectedNamespace, expectedName);
        else if (!nameSpace().isEmpty())
            fail(QStringLiteral("element %1 is in %2, expected no namespace").arg(name(), namespaceText(nameSpace())));
        items.push_back(readValue(arrayType.itemType));
    }
    return Value::array(std::move(items));
}

// Without an xsi:type the content is taken as a string. An encoded array is read item by item,
// each item by its own xsi:type, and a built-in schema type as that scalar; anything else is
// refused.
Value ElementReader::readAny(const std::optional<std::pair<QString, QString>>& xsiType)
{
    if (!xsiType)
        return Value(readText());
    if (xsiType->first == kEncodingNamespace && xsiType->second == QLatin1String("Array")) {
        std::vector<Value> items;
        while (readNextChild())
            items.push_back(readValue(TypeRef::builtin(XsdType::AnyType)));
        return Value::array(std::move(items));
    }
    // The name is looked up only within the schema namespace, so a service's own type called int
    // is not mistaken for the built-in one.
    const auto builtin = xsiType->first == kSchemaNamespace ? xsdTypeFromName(xsiType->second) : std::nullopt;
    if (!builtin)
        fail(QStringLiteral("xsi:type %1 is not a type a variant can hold").arg(qualified(xsiType->first, xsiType->second)));
    return *builtin == XsdType::AnyType ? Value(readText()) : readScalar(*builtin);
}

Value ElementReader::readScalar(XsdType type)
{
    const QString text = readText();
    // parseScalar knows only the text, so its errors are caught here and given the element's path.
    try {
        return parseScalar(type, text);
    } catch (const SoapError& error) {
        fail(error.message());
    }
}

Value ElementReader::parseScalar(XsdType type, const QString& text) const
{
    static const QRegularExpression integerPattern(QStringLiteral(R"(^[+-]?\d+$)"));
    static const QRegularExpression doublePattern(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    const QString trimmed = text.trimmed();
    const QString shown = trimmed.left(40);
    const QString typeName = xsdTypeName(type);
    const auto invalid = [&]() { return SoapError(QStringLiteral("\"%1\" is not a valid %2").arg(shown, typeName)); };
    switch (type) {
    case XsdType::String:
    // Returns the untrimmed text, since spaces at the ends of a string are part of it; the other
    // types work on the trimmed copy.
    case XsdType::AnyType: return Value(text);
    case XsdType::Int:
    case XsdType::Long:
    case XsdType::Short:
    case XsdType::UnsignedByte: {
        // The pattern tells malformed text from numbers that are too large: 12x is not valid,
        // while thirty digits pass the pattern, fail toLongLong and are reported as out of range.
        if (!integerPattern.match(trimmed).hasMatch())
            throw invalid();
        bool ok = false;
        const qint64 number = trimmed.toLongLong(&ok);
        if (!ok || !fitsIntegerType(type, number))
            throw SoapError(QStringLiteral("%1 is out of the range of %2").arg(shown, typeName));
        return Value::integer(number);
    }
    case XsdType::Boolean:
        if (trimmed == QLatin1String("true") || trimmed == QLatin1String("1"))
            return Value::boolean(true);
        if (trimmed == QLatin1String("false") || trimmed == QLatin1String("0"))
            return Value::boolean(false);
        throw invalid();
    case XsdType::Decimal:
        if (!Value::isDecimalText(trimmed))
            throw invalid();
        return Value::decimal(trimmed);
    case XsdType::Double: {
        // The schema's names for the special values are matched exactly and first, as the pattern
        // below accepts only digits.
        if (trimmed == QLatin1String("INF"))
            return Value::real(qInf());
        if (trimmed == QLatin1String("-INF"))
            return Value::real(-qInf());
        if (trimmed == QLatin1String("NaN"))
            return Value::real(qQNaN());
        bool ok = false;
        const double number = trimmed.toDouble(&ok);
        if (!doublePattern.match(trimmed).hasMatch() || !ok)
            throw invalid();
        return Value::real(number);
    }
    case XsdType::DateTime: {
        const auto reading = DateTime::fromXsd(trimmed);
        if (!reading)
            throw invalid();
        return Value::dateTime(*reading);
    }
    case XsdType::Base64Binary: {
        QByteArray compact = trimmed.toLatin1();
        // Senders may wrap base64 over several lines, and the strict decoder would stop at the
        // whitespace.
        compact.replace(' ', QByteArray()).replace('\n', QByteArray()).replace('\r', QByteArray()).replace('\t', QByteArray());
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw invalid();
        return Value::bytes(*decoded);
    }
    }
    throw invalid();
}

Value ElementReader::readEnumeration(const TypeInfo& enumeration)
{
    // Trimmed before the comparison, which is exact and case-sensitive; the result is a plain
    // string value.
    const QString text = readText().trimmed();
    if (!enumeration.values.contains(text))
        fail(QStringLiteral("\"%1\" is not a value of %2").arg(text.left(40), enumeration.xmlName));
    return Value(text);
}

} // namespace soap
