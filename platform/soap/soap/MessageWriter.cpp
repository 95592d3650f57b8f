/*
 * Turns values into the bytes of a SOAP 1.1 envelope. Requests and responses both match values to
 * the operation's parameters by position, check each one against its type and collect them as
 * parts, which one shared step writes. That step walks the parts twice: first with no output, to
 * gather the namespace prefixes, then onto the XML stream, so both passes must be given the same
 * parts in the same way. The finished text is then encoded in the interface's charset.
 */
#include "soap/MessageWriter.h"

#include "soap/ElementWriter.h"
#include "soap/SoapError.h"
#include "soap/SoapNamespaces.h"
#include "soap/TypeRegistry.h"
#include "soap/Value.h"
#include "soap/ValueChecker.h"

#include <QXmlStreamWriter>

namespace soap {

MessageWriter::MessageWriter(const TypeRegistry& registry) : m_registry(registry) {}

MessageWriter::MessageWriter() : MessageWriter(TypeRegistry::instance()) {}

SoapMessage MessageWriter::writeRequest(const InterfaceInfo& interface, const OperationInfo& operation,
                                        const std::vector<Value>& arguments) const
{
    QList<Part> parts;
    // Counts arguments used, not parameters passed over: an out parameter is skipped without using
    // one up. For parameters a (in), b (out) and c (in-out), a takes arguments[0] and c takes
    // arguments[1].
    size_t next = 0;
    for (const ParamInfo& param : operation.params) {
        if (!param.isSent())
            continue;
        if (next >= arguments.size())
            throw SoapError(QStringLiteral("%1.%2: no argument for parameter %3")
                                .arg(interface.name, operation.name, param.name));
        const Value& argument = arguments[next++];
        check(interface, QStringLiteral("parameter %1 of %2").arg(param.name, operation.name), param.type, argument);
        // The part borrows the caller's value by address; the pointer stays good because the parts
        // are written before this call returns.
        parts.append(Part{param.name, param.type, param.nameSpace, param.itemName, &argument});
    }
    // Too few arguments were refused inside the loop, so this catches a surplus: with two sent
    // parameters and three arguments the message says "takes 2 arguments, not 3".
    if (next != arguments.size())
        throw SoapError(QStringLiteral("%1.%2 takes %3 arguments, not %4")
                            .arg(interface.name, operation.name).arg(next).arg(arguments.size()));
    SoapMessage message = write(interface, operation.name, parts);
    // Only a request carries an action; in a response the field stays empty.
    message.soapAction = interface.soapAction(operation.name);
    return message;
}

SoapMessage MessageWriter::writeResponse(const InterfaceInfo& interface, const OperationInfo& operation,
                                         const Value& result, const std::vector<Value>& returned) const
{
    QList<Part> parts;
    // For a procedure the result passed in is neither checked nor written. Otherwise it becomes
    // the first part, ahead of the returned parameters.
    if (operation.result) {
        check(interface, QStringLiteral("the result of %1").arg(operation.name), *operation.result, result);
        parts.append(Part{operation.resultName, *operation.result, operation.resultNamespace, {}, &result});
    }
    size_t next = 0;
    for (const ParamInfo& param : operation.params) {
        if (!param.isReturned())
            continue;
        if (next >= returned.size())
            throw SoapError(QStringLiteral("%1.%2: no value for parameter %3").arg(interface.name, operation.name, param.name));
        const Value& value = returned[next++];
        check(interface, QStringLiteral("parameter %1 of %2").arg(param.name, operation.name), param.type, value);
        parts.append(Part{param.name, param.type, param.nameSpace, param.itemName, &value});
    }
    return write(interface, operation.name + QStringLiteral("Response"), parts);
}

void MessageWriter::check(const InterfaceInfo& interface, const QString& what, const TypeRef& type,
                          const Value& value) const
{
    // The false is the flag that a class member sets when it repeats: a parameter or result is
    // checked as one value, so a list must come as an array type.
    ValueChecker(m_registry, interface.unit).check(type, false, value, what);
}

SoapMessage MessageWriter::write(const InterfaceInfo& interface, const QString& elementName,
                                 const QList<Part>& parts) const
{
    const bool document = interface.style == InvokeStyle::Document;
    // Empty for RPC and for unqualified parameters, which leaves the part elements without a
    // namespace. The operation element around them keeps the interface's namespace either way.
    const QString partNamespace = document && interface.qualifiedParameters ? interface.nameSpace : QString();

    // First the namespaces the content needs, so the envelope declares each once.
    ElementWriter gatherer(m_registry, interface.unit, interface.style, nullptr);
    gatherer.addPrefix(kEnvelopeNamespace, QStringLiteral("soap"));
    gatherer.addPrefix(kSchemaInstanceNamespace, QStringLiteral("xsi"));
    gatherer.addPrefix(kSchemaNamespace, QStringLiteral("xsd"));
    // Needed for RPC alone, the only style that writes the encodingStyle attribute on Body.
    if (!document)
        gatherer.addPrefix(kEncodingNamespace, QStringLiteral("soapenc"));
    gatherer.addPrefix(interface.nameSpace, QStringLiteral("tns"));
    for (const Part& part : parts)
        gatherer.writeValue(partNamespace, part.name, part.type, false, *part.value, part.itemName, part.contentNamespace);

    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(m_indented);
    xml.setAutoFormattingIndent(2);
    // No element is open yet, so the stream writer puts these declarations on the next one,
    // Envelope. Written after it, they would come too late for Envelope itself, which would get a
    // generated prefix.
    for (const auto& [nameSpace, prefix] : gatherer.prefixes())
        xml.writeNamespace(nameSpace, prefix);
    xml.writeStartElement(kEnvelopeNamespace, QStringLiteral("Envelope"));
    xml.writeStartElement(kEnvelopeNamespace, QStringLiteral("Body"));
    if (!document)
        xml.writeAttribute(kEnvelopeNamespace, QStringLiteral("encodingStyle"), kEncodingNamespace);
    xml.writeStartElement(interface.nameSpace, elementName);
    ElementWriter writer(m_registry, interface.unit, interface.style, &xml);
    // The second writer starts from the gathered prefixes, so that the names it writes agree with
    // the declarations already on Envelope.
    writer.takePrefixes(gatherer);
    for (const Part& part : parts)
        writer.writeValue(partNamespace, part.name, part.type, false, *part.value, part.itemName, part.contentNamespace);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();

    const QString charset = interface.charset();
    // Built by hand so that it names the interface's charset, since the stream writes to a string
    // and knows nothing of the final encoding. The body is trimmed because the declaration must
    // open the message and the line breaks around the envelope are added here.
    const QString declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(charset);
    SoapMessage message;
    message.content = encode(declaration + (m_indented ? QStringLiteral("\n") : QString()) + text.trimmed()
                                 + (m_indented ? QStringLiteral("\n") : QString()),
                             charset);
    message.contentType = QStringLiteral("text/xml; charset=%1").arg(charset);
    return message;
}

// Latin-1 messages carry every character outside Latin-1 as a character reference:
// the text holds no markup characters there (the stream writer escaped them), so
// a reference stands for the character wherever it occurs.
QByteArray MessageWriter::encode(const QString& text, const QString& charset)
{
    // Only the comparison ignores case; the declaration and the content type keep the interface's
    // own spelling.
    const QString name = charset.toLower();
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return text.toUtf8();
    if (name != QLatin1String("iso-8859-1") && name != QLatin1String("latin1"))
        throw SoapError(QStringLiteral("messages cannot be written in %1").arg(charset));
    QByteArray bytes;
    bytes.reserve(text.size());
    // Walks whole code points, not UTF-16 units, so a surrogate pair gives one reference; two
    // halves would not be well-formed XML. U+00E9 (233) becomes one byte, U+20AC becomes "&#8364;"
    // and U+1F600 becomes "&#128512;".
    for (const char32_t c : text.toUcs4()) {
        if (c <= 0xFF)
            bytes.append(char(c));
        else
            bytes.append(QStringLiteral("&#%1;").arg(quint32(c)).toLatin1());
    }
    return bytes;
}

} // namespace soap
