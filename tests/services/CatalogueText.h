#pragma once

#include <QString>

namespace soap {
class TypeRegistry;
struct InterfaceInfo;
struct OperationInfo;
struct TypeInfo;
struct TypeRef;
}

// Registry entries written the way the catalogue writes them, so a test can
// compare a whole member list or signature with one line of text:
// "Id: int, Mensagem: string?" and "Autenticar(Login: string, Senha: string) -> Retorno".
// Registered types appear by their XML names, "variant" for anyType.
namespace catalogue_text {

QString typeName(const soap::TypeRegistry& types, const QString& unit, const soap::TypeRef& type);
QString members(const soap::TypeRegistry& types, const soap::TypeInfo& type);
QString signature(const soap::TypeRegistry& types, const soap::InterfaceInfo& interface,
                  const soap::OperationInfo& operation);

} // namespace catalogue_text
