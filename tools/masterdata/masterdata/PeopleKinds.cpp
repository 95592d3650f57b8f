// Employees and the cost objects each may use; the suite's users, the companies
// each may work for, the programs and each user's rights in them. (A user's login
// role on a server is not a row: `talvo-admin user` keeps it.)
#include "masterdata/KindAreas.h"
#include "masterdata/SharedColumns.h"

namespace masterdata {

namespace {

using S = SharedColumns;

// Left optional here; the kinds that use it as a key add needed() themselves. Sharing it keeps the
// headers the same in both files.
Column employee()
{
    return Column::code("codigo_funcionario", {"CODIGO_FUNCIONARIO", "CODIGO_EMPLEADO", "EMPLOYEE_CODE"}).example("15");
}

// upper() makes the parser refuse small letters instead of converting them, so
// "solicitacao_compra" is an error, not a second spelling of the same program.
Column program()
{
    return Column::text("programa", {"PROGRAMA", "PROGRAMA", "PROGRAM"}, 60).upper().example("SOLICITACAO_COMPRA");
}

// Only the employee code is required by this description. Company and cost object are checked
// against their kinds when filled in, and an empty flag is read as 0.
Kind employees()
{
    return {"employees", "talvo_rh.funcionario", {"o funcionário %1", "el empleado %1", "employee %1"}, {"codigo_funcionario"},
            {employee().needed(), S::name(100).example("JOÃO DA SILVA"),
             Column::text("username", {"USERNAME", "USUARIO_BASE", "DATABASE_USER"}, 30).example("JOAO"),
             S::company(), S::costObject(),
             Column::flag("alterar_empenho_solicit_compra",
                          {"ALTERAR_EMPENHO_SOLICIT_COMPRA", "CAMBIA_COMPROMISO_SOLICITUD", "MAY_CHANGE_COMMITMENT"})
                 .orElse("0").example("0")},
            {{{"codigo_empresa"}, "companies"}, {{"codigo_objeto_custo"}, "cost-objects"}}};
}

// The key is the pair, so an employee may have several cost objects but each only once. In the
// label %1 is the employee and %2 the cost object, following the key order.
Kind employeeCostObjects()
{
    return {"employee-cost-objects", "talvo_ger.objeto_custo_funcionario",
            {"o objeto de custo %2 do funcionário %1", "el objeto de costo %2 del empleado %1",
             "cost object %2 of employee %1"},
            {"codigo_funcionario", "codigo_objeto_custo"},
            {employee().needed(), S::costObject().needed()},
            {{{"codigo_funcionario"}, "employees"}, {{"codigo_objeto_custo"}, "cost-objects"}}};
}

// The key is the text `usuario`, which user-companies and program-rights refer to. The default
// company is optional and must exist when given; nothing here requires that it also be among the
// user's rows in user-companies.
Kind users()
{
    return {"users", "talvo.usuario", {"o usuário %1", "el usuario %1", "user %1"}, {"usuario"},
            {S::user().needed(), S::name(60).example("ANA PEREIRA"),
             Column::code("codigo_empresa_padrao", {"CODIGO_EMPRESA_PADRAO", "CODIGO_EMPRESA_PREDETERMINADA", "DEFAULT_COMPANY"})
                 .example("1"),
             S::active()},
            {{{"codigo_empresa_padrao"}, "companies"}}};
}

// Both columns belong to the key, so a row that is already there has nothing to update.
Kind userCompanies()
{
    return {"user-companies", "talvo.usuario_empresa",
            {"a empresa %2 do usuário %1", "la empresa %2 del usuario %1", "company %2 of user %1"},
            {"usuario", "codigo_empresa"},
            {S::user().needed(), S::company().needed()},
            {{{"usuario"}, "users"}, {{"codigo_empresa"}, "companies"}}};
}

// Refers to no other kind; program-rights points here through `programa`, so the program's name is
// itself the key.
Kind programs()
{
    return {"programs", "talvo.programa", {"o programa %1", "el programa %1", "program %1"}, {"programa"},
            {program().needed(), S::description(100).example("SOLICITAÇÃO DE COMPRA")}, {}};
}

// One row per user and program. The three flags are named in the negative and fall back to 0, so a
// row with empty flag cells sets none of them; the example row sets only `no_delete`.
Kind programRights()
{
    return {"program-rights", "talvo.permissao_programa",
            {"os direitos do usuário %1 no programa %2", "los derechos del usuario %1 en el programa %2",
             "the rights of user %1 in program %2"},
            {"usuario", "programa"},
            {S::user().needed(), program().needed(),
             Column::flag("no_insert", {"NO_INSERT", "NO_INCLUIR", "NO_INSERT"}).orElse("0").example("0"),
             Column::flag("no_update", {"NO_UPDATE", "NO_MODIFICAR", "NO_UPDATE"}).orElse("0").example("0"),
             Column::flag("no_delete", {"NO_DELETE", "NO_ELIMINAR", "NO_DELETE"}).orElse("0").example("1")},
            {{{"usuario"}, "users"}, {{"programa"}, "programs"}}};
}

} // namespace

// Employees stand before their cost objects, and users and programs before the rights that join
// them. The companies and cost objects referred to come from organisationKinds().
QList<Kind> peopleKinds()
{
    return {employees(), employeeCostObjects(), users(), userCompanies(), programs(), programRights()};
}

} // namespace masterdata
