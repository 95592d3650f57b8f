#pragma once

#include "soap/InterfaceInfo.h"
#include "soap/TypeRef.h"

#include <QList>
#include <QString>
#include <QXmlStreamNamespaceDeclarations>
#include <functional>
#include <optional>
#include <utility>

class QXmlStreamReader;

namespace soap {

class LimitedDevice;
class TypeRegistry;
class Value;
struct TypeInfo;

// Reads values from a message in the manner of a style, the counterpart of
// ElementWriter, and refuses anything that does not match the registered types:
// an element of an unknown name or of another namespace, a missing required
// element, a second copy of a member, text where elements belong, a number out of
// its type's range, a malformed date, a value no enumeration holds. Every refusal
// is a SoapError naming the element ("Envelope/Body/XResponse/XResult/Objeto").
// SOAP-encoded multi-reference values (href) are refused too: values must stand
// in place.
//
// It refuses document type declarations (a SOAP message carries none, and they
// are how entity bombs come in) and elements nested deeper than a limit, so the
// reader's own recursion stays bounded whatever the input.
class ElementReader {
public:
    ElementReader(const TypeRegistry& registry, const QString& unit, InvokeStyle style, QXmlStreamReader& xml,
                  const LimitedDevice* device, qint64 byteLimit, int maxDepth);

    // Moves to the root element.
    void readRoot();
    // Moves to the next child element of the current element; false when the
    // current element ends instead.
    bool readNextChild();
    // Skips the current element with everything inside it.
    void skipElement();
    // Reads the current element's value; afterwards the element has been consumed.
    Value readValue(const TypeRef& type, const QString& itemName = {}, const QString& itemNamespace = {});
    // The current element's text content; an element inside it is refused.
    QString readText();
    // Makes sure nothing but the end of the document follows.
    void readEnd();

    QString name() const;
    QString nameSpace() const;
    // Requires the current element to be nameSpace:name.
    void expect(const QString& nameSpace, const QString& name);
    QString path() const;
    [[noreturn]] void fail(const QString& message) const;
    [[noreturn]] void failAt(const QString& childName, const QString& message) const;

private:
    void next();
    void enter();
    void leave();
    bool isNil() const;
    std::optional<std::pair<QString, QString>> typeAttribute() const;
    std::pair<QString, QString> resolveQName(const QString& qualifiedName) const;
    Value readObject(const TypeInfo& declared, const std::optional<std::pair<QString, QString>>& xsiType);
    Value readArray(const TypeInfo& arrayType, const QString& itemName, const QString& itemNamespace);
    Value readAny(const std::optional<std::pair<QString, QString>>& xsiType);
    Value readScalar(XsdType type);
    Value parseScalar(XsdType type, const QString& text) const;
    Value readEnumeration(const TypeInfo& enumeration);
    bool isDocument() const { return m_style == InvokeStyle::Document; }

    const TypeRegistry& m_registry;
    QString m_unit;
    InvokeStyle m_style;
    QXmlStreamReader& m_xml;
    const LimitedDevice* m_device;
    qint64 m_byteLimit;
    int m_maxDepth;
    QList<QString> m_path;
    QList<QXmlStreamNamespaceDeclarations> m_namespaces;
};

} // namespace soap
