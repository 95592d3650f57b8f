/*
 * Checks an envelope against an operation's registration and extracts its values. The public
 * methods turn the registration into a list of parts, and read walks the envelope and returns one
 * value per part, in the order of that list and not of the message. readBodyStart brings the
 * reader to the operation's element or ends in throwFault. The byte array overloads check the size
 * first and then go through the device ones.
 */
#include "soap/MessageReader.h"

#include "soap/ElementReader.h"
#include "soap/LimitedDevice.h"
#include "soap/SoapError.h"
#include "soap/SoapFault.h"
#include "soap/SoapNamespaces.h"
#include "soap/TypeRegistry.h"
#include "soap/Value.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace soap {

// The registry is kept by reference and must outlive the reader.
MessageReader::MessageReader(const TypeRegistry& registry, Limits limits) : m_registry(registry), m_limits(limits) {}

MessageReader::MessageReader(const TypeRegistry& registry) : MessageReader(registry, Limits{}) {}

MessageReader::MessageReader() : MessageReader(TypeRegistry::instance()) {}

SoapResponse MessageReader::readResponse(const InterfaceInfo& interface, const OperationInfo& operation,
                                         QIODevice& device) const
{
    QList<Part> parts;
    // The result goes first and the returned parameters follow in declaration order; the code that
    // unpacks the values below relies on this.
    if (operation.result)
        parts.append(Part{operation.resultName, *operation.result, operation.resultNamespace, {}});
    for (const ParamInfo& param : operation.params)
        if (param.isReturned())
            parts.append(Part{param.name, param.type, param.nameSpace, param.itemName});
    // The response element is named after the operation: for an operation Add it is AddResponse.
    std::vector<Value> values = read(interface, operation.name + QStringLiteral("Response"), parts, device);
    SoapResponse response;
    // Steps through the values as the parts were appended, so the loop below must filter exactly
    // as the one above. With a result and two returned parameters, the result is value 0 and the
    // parameters are 1 and 2.
    size_t next = 0;
    if (operation.result)
        response.result = std::move(values[next++]);
    for (const ParamInfo& param : operation.params)
        if (param.isReturned())
            response.returned.emplace_back(param.name, std::move(values[next++]));
    return response;
}

SoapResponse MessageReader::readResponse(const InterfaceInfo& interface, const OperationInfo& operation,
                                         const QByteArray& content) const
{
    refuseOversized(content);
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return readResponse(interface, operation, buffer);
}

std::vector<Value> MessageReader::readRequest(const InterfaceInfo& interface, const OperationInfo& operation,
                                              QIODevice& device) const
{
    QList<Part> parts;
    for (const ParamInfo& param : operation.params)
        if (param.isSent())
            parts.append(Part{param.name, param.type, param.nameSpace, param.itemName});
    // A request's element bears the operation's bare name, without the suffix of a response.
    return read(interface, operation.name, parts, device);
}

std::vector<Value> MessageReader::readRequest(const InterfaceInfo& interface, const OperationInfo& operation,
                                              const QByteArray& content) const
{
    refuseOversized(content);
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    return readRequest(interface, operation, buffer);
}

void MessageReader::refuseOversized(const QByteArray& content) const
{
    // A message of exactly maxBytes is still accepted, the same boundary that LimitedDevice keeps.
    if (content.size() > m_limits.maxBytes)
        throw SoapError(QStringLiteral("the message is larger than %1 bytes, the most this reader accepts")
                            .arg(m_limits.maxBytes));
}

std::vector<Value> MessageReader::read(const InterfaceInfo& interface, const QString& elementName,
                                       const QList<Part>& parts, QIODevice& device) const
{
    // Declared before the XML reader that pulls from it, so that it is destroyed after it.
    LimitedDevice limited(device, m_limits.maxBytes);
    QXmlStreamReader xml(&limited);
    ElementReader reader(m_registry, interface.unit, interface.style, xml, &limited, m_limits.maxBytes,
                         m_limits.maxDepth);
    readBodyStart(reader, interface, elementName);

    const bool document = interface.style == InvokeStyle::Document;
    // Applies to the direct children of the operation's element only; in RPC style they are always
    // unqualified.
    const QString partNamespace = document && interface.qualifiedParameters ? interface.nameSpace : QString();
    std::vector<Value> values(size_t(parts.size()));
    std::vector<bool> seen(size_t(parts.size()), false);
    while (reader.readNextChild()) {
        // Parts are matched by local name, so they may arrive in any order: for parts A and B, a B
        // that comes first still fills slot 1. The namespace is left to expect, once the part is
        // known.
        qsizetype index = -1;
        for (qsizetype i = 0; i < parts.size() && index < 0; ++i)
            if (parts[i].name == reader.name())
                index = i;
        // fail must not return here, since index is still -1 and would be used on parts below.
        if (index < 0)
            reader.fail(QStringLiteral("element %1 is not part of %2").arg(reader.name(), elementName));
        reader.expect(partNamespace, parts[index].name);
        // Presence is tracked apart from the values, so an element that reads as null or empty
        // still counts as seen.
        if (seen[size_t(index)])
            reader.fail(QStringLiteral("element %1 appears more than once").arg(reader.name()));
        seen[size_t(index)] = true;
        values[size_t(index)] = reader.readValue(parts[index].type, parts[index].itemName, parts[index].contentNamespace);
    }
    // Every part is required, so a parameter without a value must still have its element in the
    // message.
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!seen[size_t(i)])
            reader.fail(QStringLiteral("required element %1 is missing").arg(parts[i].name));
    // The false answer that ended the loop left the operation's element, so this call looks for
    // its siblings in the body, and the next one for siblings of the body.
    if (reader.readNextChild())   // nothing may follow the operation's element in the body
        reader.fail(QStringLiteral("element %1 follows the operation's element in the body").arg(reader.name()));
    if (reader.readNextChild())   // nor the body in the envelope
        reader.fail(QStringLiteral("element %1 follows the body").arg(reader.name()));
    reader.readEnd();
    return values;
}

// Leaves the reader on the operation's element, so that the next readNextChild in read yields its
// first child.
void MessageReader::readBodyStart(ElementReader& reader, const InterfaceInfo& interface,
                                  const QString& elementName) const
{
    reader.readRoot();
    reader.expect(kEnvelopeNamespace, QStringLiteral("Envelope"));
    if (!reader.readNextChild())
        reader.fail(QStringLiteral("the envelope has no body"));
    // The header is optional and is skipped without looking at its entries.
    if (reader.name() == QLatin1String("Header") && reader.nameSpace() == kEnvelopeNamespace) {
        reader.skipElement();
        if (!reader.readNextChild())
            reader.fail(QStringLiteral("the envelope has no body"));
    }
    reader.expect(kEnvelopeNamespace, QStringLiteral("Body"));
    if (!reader.readNextChild())
        reader.fail(QStringLiteral("the body is empty"));
    // Has to come before the check for the operation's element, which would report a fault as a
    // mere mismatch. throwFault does not return.
    if (reader.name() == QLatin1String("Fault") && reader.nameSpace() == kEnvelopeNamespace)
        throwFault(reader);
    reader.expect(interface.nameSpace, elementName);
}

void MessageReader::throwFault(ElementReader& reader)
{
    QString code;
    QString text;
    // The two fields are unqualified in SOAP 1.1 and may come in either order; other children,
    // such as detail, are skipped. A field that is absent stays an empty string, and the fault is
    // thrown all the same.
    while (reader.readNextChild()) {
        if (reader.name() == QLatin1String("faultcode") && reader.nameSpace().isEmpty())
            code = reader.readText().trimmed();
        else if (reader.name() == QLatin1String("faultstring") && reader.nameSpace().isEmpty())
            text = reader.readText().trimmed();
        else
            reader.skipElement();
    }
    throw SoapFault(code, text);
}

} // namespace soap
