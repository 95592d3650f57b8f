/*
 * Turns registry entries back into one line of catalogue text. Both members and signature pass
 * each type through typeName, which needs the owning unit because registered names are looked up
 * per unit.
 */
#include "CatalogueText.h"

#include "soap/InterfaceInfo.h"
#include "soap/TypeRegistry.h"

#include <QStringList>

namespace catalogue_text {

QString typeName(const soap::TypeRegistry& types, const QString& unit, const soap::TypeRef& type)
{
    if (type.isBuiltin)
        return type.xsd == soap::XsdType::AnyType ? QStringLiteral("variant") : soap::xsdTypeName(type.xsd);
    // A registered name must resolve within the unit, as the result is dereferenced at once.
    return types.resolve(unit, type.name)->xmlName;
}

QString members(const soap::TypeRegistry& types, const soap::TypeInfo& type)
{
    QStringList texts;
    // The four-argument arg fills all places in one pass, and the repeat mark precedes the
    // optional one: a repeated, optional int named Ids gives "Ids: int[]?".
    for (const soap::MemberInfo& member : type.members)
        texts << QStringLiteral("%1: %2%3%4")
                     .arg(member.name, typeName(types, type.unit, member.type),
                          member.repeated ? QStringLiteral("[]") : QString(),
                          member.optional ? QStringLiteral("?") : QString());
    return texts.join(QStringLiteral(", "));
}

QString signature(const soap::TypeRegistry& types, const soap::InterfaceInfo& interface,
                  const soap::OperationInfo& operation)
{
    QStringList params;
    for (const soap::ParamInfo& param : operation.params) {
        // Plain input parameters get no prefix.
        const QString passing = param.passing == soap::ParamPassing::InOut ? QStringLiteral("in-out ")
                                : param.passing == soap::ParamPassing::Out ? QStringLiteral("out ")
                                                                            : QString();
        params << passing + param.name + QStringLiteral(": ") + typeName(types, interface.unit, param.type);
    }
    QString text = QStringLiteral("%1(%2)").arg(operation.name, params.join(QStringLiteral(", ")));
    // Without a result the text ends at the closing parenthesis.
    if (operation.result)
        text += QStringLiteral(" -> ") + typeName(types, interface.unit, *operation.result);
    return text;
}

} // namespace catalogue_text
