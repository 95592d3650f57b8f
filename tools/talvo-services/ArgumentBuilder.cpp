/*
 * Turns PARAMETER.MEMBER[INDEX]=VALUE texts into the values an operation sends. The constructor
 * fills one slot per parameter; assign() parses a path, and assignInto() and assignMember() call
 * each other down it, creating objects and items on the way, until scalarFromText() converts and
 * checks the text. Assignments add up in m_values, so several can fill the same object.
 * takeArguments() moves the values out, so it belongs after the last assign() and is called once.
 */
#include "ArgumentBuilder.h"

#include "soap/RemotableObject.h"
#include "soap/SoapError.h"
#include "soap/TypeRegistry.h"
#include "soap/ValueChecker.h"

#include <QRegularExpression>

ArgumentBuilder::ArgumentBuilder(const soap::TypeRegistry& registry, const soap::InterfaceInfo& interface,
                                 const soap::OperationInfo& operation)
    : m_registry(registry), m_interface(interface), m_operation(operation)
{
    // Parameters that are not sent get a slot as well, so that one index serves both
    // m_operation.params and m_values.
    for (const soap::ParamInfo& param : operation.params)
        m_values.push_back(emptyValue(param.type));
}

QList<ArgumentBuilder::Step> ArgumentBuilder::parsePath(const QString& path)
{
    // A step is a word with an optional index in digits: "Pedidos[0].Numero" gives (Pedidos, 0)
    // and (Numero, -1). An empty step, as in "a..b", and a negative index do not match.
    static const QRegularExpression stepPattern(QStringLiteral(R"(^(\w+)(?:\[(\d+)\])?$)"));
    QList<Step> steps;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        const auto match = stepPattern.match(part);
        if (!match.hasMatch())
            throw soap::SoapError(QStringLiteral("cannot read \"%1\" in \"%2\"").arg(part, path));
        int index = -1;
        if (!match.captured(2).isEmpty()) {
            bool ok = false;
            index = match.captured(2).toInt(&ok);
            if (!ok)  // past the integer range: no item a message could carry
                throw soap::SoapError(QStringLiteral("%1: index too large").arg(path));
        }
        steps.append(Step{match.captured(1), index});
    }
    return steps;
}

void ArgumentBuilder::assign(const QString& assignment)
{
    // The first equals sign divides, so the value may contain others: "a=b=c" assigns "b=c" to a.
    // A sign at position 0 leaves no name and is refused like a missing one.
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    if (equals <= 0)
        throw soap::SoapError(QStringLiteral("\"%1\" is not PARAMETER[.MEMBER...]=VALUE").arg(assignment));
    const QList<Step> steps = parsePath(assignment.left(equals));
    const QString text = assignment.mid(equals + 1);
    for (qsizetype i = 0; i < m_operation.params.size(); ++i) {
        const soap::ParamInfo& param = m_operation.params[i];
        if (param.name != steps.first().name)
            continue;
        if (!param.isSent())
            throw soap::SoapError(QStringLiteral("%1 is returned by the service, not sent").arg(param.name));
        // A parameter is never passed as repeated; only a member can be, so an index here needs an
        // array type.
        assignInto(m_values[size_t(i)], param.type, false, steps, 0, text, param.name);
        return;
    }
    throw soap::SoapError(QStringLiteral("%1.%2 has no parameter %3").arg(m_interface.name, m_operation.name, steps.first().name));
}

// steps[next] names the value in target; an index on it picks an item of an array.
void ArgumentBuilder::assignInto(soap::Value& target, const soap::TypeRef& type, bool repeated,
                                 const QList<Step>& steps, int next, const QString& text, const QString& where)
{
    const Step& step = steps[next];
    soap::Value* value = &target;
    soap::TypeRef valueType = type;
    QString place = where;
    // Two shapes take an index: a repeated member, whose items have the member's own type, and an
    // array type, which declares its item type. The place grows with the index, so that later
    // errors name the item and not just the array.
    if (step.index >= 0) {
        if (!repeated && !isArray(type))
            throw soap::SoapError(QStringLiteral("%1 is not an array").arg(where));
        valueType = repeated ? type : itemTypeOf(type);
        value = &itemAt(target, step.index, valueType, where);
        place = QStringLiteral("%1[%2]").arg(where).arg(step.index);
    }
    if (next + 1 == steps.size()) {
        *value = scalarFromText(valueType, text, place);
        return;
    }
    if (!isClass(valueType))
        throw soap::SoapError(QStringLiteral("%1 has no members").arg(place));
    // Only a null value is created; an object from an earlier assignment stays, and with it the
    // members already filled.
    if (value->isNull())
        *value = soap::Value(m_registry.create(m_interface.unit, valueType.name));
    assignMember(*value, steps, next + 1, text, place);
}

void ArgumentBuilder::assignMember(soap::Value& target, const QList<Step>& steps, int next, const QString& text,
                                   const QString& where)
{
    // The target holds an object by now, since assignInto() creates one for a null value before it
    // calls here.
    soap::RemotableObject& object = *target.object();
    const int index = object.indexOf(steps[next].name);
    if (index < 0)
        throw soap::SoapError(QStringLiteral("%1 (%2) has no member %3").arg(where, object.type().xmlName, steps[next].name));
    const soap::MemberInfo member = object.member(index);
    // The change is made on a clone and stored by the set() at the end. When a deeper step throws,
    // that set() is skipped and the member is not replaced.
    soap::Value value = object.value(index).clone();
    if (value.isNull() && (member.repeated || isArray(member.type)) && steps[next].index >= 0)
        value = soap::Value::array();
    assignInto(value, member.type, member.repeated, steps, next, text, where + QLatin1Char('.') + member.name);
    object.set(index, std::move(value));
}

soap::Value& ArgumentBuilder::itemAt(soap::Value& array, int index, const soap::TypeRef& itemType, const QString& where)
{
    if (array.kind() != soap::Value::Kind::Array)
        array = soap::Value::array();
    // Bounds the growth below, so that a mistyped index cannot fill the memory: 10000 is still
    // accepted, 10001 is refused.
    if (index > 10000)
        throw soap::SoapError(QStringLiteral("%1[%2]: index too large").arg(where).arg(index));
    // Gaps are filled on the way: index 2 on an empty array creates items 0, 1 and 2. Class items
    // start as objects, others as default-constructed values that the caller overwrites.
    while (int(array.items().size()) <= index)
        array.items().push_back(isClass(itemType) ? soap::Value(m_registry.create(m_interface.unit, itemType.name))
                                                  : soap::Value());
    return array.items()[size_t(index)];
}

soap::Value ArgumentBuilder::scalarFromText(const soap::TypeRef& type, const QString& text, const QString& where) const
{
    // A registered type that is neither class, array nor scalar keeps String here and is left to
    // the check at the end.
    soap::XsdType xsd = type.isBuiltin ? type.xsd : soap::XsdType::String;
    if (!type.isBuiltin) {
        const auto registered = m_registry.resolve(m_interface.unit, type.name);
        if (registered->kind == soap::TypeInfo::Kind::Class || registered->kind == soap::TypeInfo::Kind::Array)
            throw soap::SoapError(QStringLiteral("%1 is not a single value: name its members").arg(where));
        if (registered->kind == soap::TypeInfo::Kind::Scalar)
            xsd = registered->scalarBase;
    }
    soap::Value value;
    bool ok = true;
    switch (xsd) {
    case soap::XsdType::Int:
    case soap::XsdType::Long:
    case soap::XsdType::Short:
    // All four integer types are read as 64-bit numbers, so 300 gets through here even for
    // UnsignedByte; the check below receives the value together with its declared type.
    case soap::XsdType::UnsignedByte: value = soap::Value::integer(text.toLongLong(&ok)); break;
    case soap::XsdType::Boolean:
        // Only the exact lower-case words are accepted; "1" or "True" is refused.
        ok = text == QLatin1String("true") || text == QLatin1String("false");
        value = soap::Value::boolean(text == QLatin1String("true"));
        break;
    case soap::XsdType::Decimal: value = soap::Value::decimal(text); break;
    case soap::XsdType::Double: value = soap::Value::real(text.toDouble(&ok)); break;
    case soap::XsdType::DateTime: {
        const auto reading = soap::DateTime::fromXsd(text);
        ok = reading.has_value();
        value = reading ? soap::Value::dateTime(*reading) : soap::Value();
        break;
    }
    // The text itself becomes the content, as its UTF-8 bytes; it is not read as Base64.
    case soap::XsdType::Base64Binary: value = soap::Value::bytes(text.toUtf8()); break;
    case soap::XsdType::String:
    case soap::XsdType::AnyType: value = soap::Value(text); break;
    }
    if (!ok)
        throw soap::SoapError(QStringLiteral("%1: \"%2\" is not a valid %3").arg(where, text, soap::xsdTypeName(xsd)));
    // Parsing alone does not show that the value suits the declared type. Decimal, binary and text
    // values never clear ok above, so this is the only test they get in this method.
    soap::ValueChecker(m_registry, m_interface.unit).check(type, false, value, where);
    return value;
}

soap::Value ArgumentBuilder::emptyValue(const soap::TypeRef& type) const
{
    if (isClass(type))
        return soap::Value(m_registry.create(m_interface.unit, type.name));
    return soap::ValueChecker(m_registry, m_interface.unit).defaultValue(type, false);
}

soap::TypeRef ArgumentBuilder::itemTypeOf(const soap::TypeRef& arrayType) const
{
    // Call it only for a type that isArray() accepts: a built-in type is not looked up in the
    // registry anywhere else here.
    return m_registry.resolve(m_interface.unit, arrayType.name)->itemType;
}

bool ArgumentBuilder::isArray(const soap::TypeRef& type) const
{
    return !type.isBuiltin && m_registry.resolve(m_interface.unit, type.name)->kind == soap::TypeInfo::Kind::Array;
}

bool ArgumentBuilder::isClass(const soap::TypeRef& type) const
{
    return !type.isBuiltin && m_registry.resolve(m_interface.unit, type.name)->isClass();
}

std::vector<soap::Value> ArgumentBuilder::takeArguments()
{
    std::vector<soap::Value> sent;
    for (qsizetype i = 0; i < m_operation.params.size(); ++i)
        if (m_operation.params[i].isSent())
            sent.push_back(std::move(m_values[size_t(i)]));
    return sent;
}
