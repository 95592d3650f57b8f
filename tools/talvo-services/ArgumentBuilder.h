#pragma once

#include "soap/InterfaceInfo.h"
#include "soap/TypeRef.h"
#include "soap/Value.h"

#include <QString>
#include <vector>

namespace soap {
class TypeRegistry;
}

// Builds the arguments of an operation from assignments typed on the command
// line: "param=value", "param.Member.Sub=value", "param.Lista[0].Member=value",
// "param[2]=value". Objects and array items come into being as a path names
// them; an assignment marks the member as assigned, so it is written even when
// the value is empty or zero. A parameter never named gets an empty object, an
// empty array, or its type's default.
class ArgumentBuilder {
public:
    ArgumentBuilder(const soap::TypeRegistry& registry, const soap::InterfaceInfo& interface,
                    const soap::OperationInfo& operation);

    // Throws soap::SoapError naming what cannot be assigned.
    void assign(const QString& assignment);
    // One value per parameter sent, in order.
    std::vector<soap::Value> takeArguments();

private:
    struct Step {
        QString name;
        int index = -1;   // -1: no index
    };

    static QList<Step> parsePath(const QString& path);
    void assignInto(soap::Value& target, const soap::TypeRef& type, bool repeated, const QList<Step>& steps,
                    int next, const QString& text, const QString& where);
    void assignMember(soap::Value& target, const QList<Step>& steps, int next, const QString& text,
                      const QString& where);
    soap::Value& itemAt(soap::Value& array, int index, const soap::TypeRef& itemType, const QString& where);
    soap::Value scalarFromText(const soap::TypeRef& type, const QString& text, const QString& where) const;
    soap::Value emptyValue(const soap::TypeRef& type) const;
    soap::TypeRef itemTypeOf(const soap::TypeRef& arrayType) const;
    bool isArray(const soap::TypeRef& type) const;
    bool isClass(const soap::TypeRef& type) const;

    const soap::TypeRegistry& m_registry;
    const soap::InterfaceInfo& m_interface;
    const soap::OperationInfo& m_operation;
    std::vector<soap::Value> m_values;   // one per parameter, out parameters included
};
