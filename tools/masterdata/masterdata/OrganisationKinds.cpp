// Companies and their branches, the material settings of each company, cost
// objects, commitments and ledger accounts.
#include "masterdata/KindAreas.h"
#include "masterdata/SharedColumns.h"

namespace masterdata {

namespace {

using S = SharedColumns;

// The members follow one order in every kind here: name, table, label, key columns, columns,
// references. Texts and headers come in threes: Portuguese, Spanish, English. This kind refers to
// no other, while branches, material settings and accounts refer to it by the name "companies", so
// renaming it means changing those references too. The `cnpj` example has 18 characters with its
// punctuation, exactly the size of the column, so a smaller size would make the template refuse
// its own sample.
Kind companies()
{
    return {"companies", "talvo_fis.empresa", {"a empresa %1", "la empresa %1", "company %1"}, {"codigo_empresa"},
            {S::company().needed(),
             Column::text("razao_social", {"RAZAO_SOCIAL", "RAZON_SOCIAL", "LEGAL_NAME"}, 100).needed()
                 .example("OFICINA SÃO JOÃO LTDA"),
             Column::text("nome_fantasia", {"NOME_FANTASIA", "NOMBRE_FANTASIA", "TRADE_NAME"}, 60).example("OFICINA SÃO JOÃO"),
             Column::text("cnpj", {"CNPJ", "CNPJ", "CNPJ"}, 18).example("12.345.678/0001-90"),
             Column::flag("contabiliza_online", {"CONTABILIZA_ONLINE", "CONTABILIZA_EN_LINEA", "POSTS_ONLINE"}).orElse("0")
                 .example("0")},
            {}};
}

// Both key columns refer to "companies", so a branch is itself a company: the pair 1 and 2 needs
// company 1 and company 2 to exist. In the label %1 is the first key column and %2 the second,
// though the sentence names the branch first; changing the key order would swap them.
Kind branches()
{
    return {"branches", "talvo_fis.filial",
            {"a filial %2 da empresa %1", "la sucursal %2 de la empresa %1", "branch %2 of company %1"},
            {"codigo_empresa", "codigo_empresa_filial"},
            {S::company().needed(),
             Column::code("codigo_empresa_filial", {"CODIGO_EMPRESA_FILIAL", "CODIGO_EMPRESA_SUCURSAL", "BRANCH_COMPANY_CODE"})
                 .needed().example("2")},
            {{{"codigo_empresa"}, "companies"}, {{"codigo_empresa_filial"}, "companies"}}};
}

// The company alone is the key, so a company has at most one row of settings. An empty flag cell
// is read as 0.
Kind materialSettings()
{
    return {"material-settings", "talvo_mat.parametro_materiais",
            {"os parâmetros de materiais da empresa %1", "los parámetros de materiales de la empresa %1",
             "the material settings of company %1"},
            {"codigo_empresa"},
            {S::company().needed(),
             Column::flag("ativar_alcadas_compras", {"ATIVAR_ALCADAS_COMPRAS", "ACTIVAR_REGLAS_APROBACION", "APPROVAL_RULES_ON"})
                 .orElse("0").example("0")},
            {{{"codigo_empresa"}, "companies"}}};
}

// Refers to no other kind; employees and the two kinds that pair cost objects with accounts or
// employees point here by the name "cost-objects".
Kind costObjects()
{
    return {"cost-objects", "talvo_ger.objeto_custo", {"o objeto de custo %1", "el objeto de costo %1", "cost object %1"},
            {"codigo_objeto_custo"},
            {S::costObject().needed(), S::description(100).needed().example("MANUTENÇÃO INDUSTRIAL"), S::active()},
            {}};
}

// An empty `tipo_empenho_financeiro` is read as 1, unlike the other flags written out in these
// kinds, which fall back to 0.
Kind commitments()
{
    return {"commitments", "talvo_ger.empenho", {"o empenho %1", "el compromiso %1", "commitment %1"}, {"codigo_empenho"},
            {S::commitment().needed(), S::description(100).needed().example("MATERIAL DE CONSUMO"), S::active(),
             Column::flag("tipo_empenho_financeiro", {"TIPO_EMPENHO_FINANCEIRO", "COMPROMISO_FINANCIERO", "FINANCIAL"})
                 .orElse("1").example("1")},
            {}};
}

// The key is `codigo_conta_contabil`, not the account number in `conta`: the example row has key
// 31 and number 3101. `codigo_conta_pai` holds the key of another row of this same kind, 3 in the
// example, and not an account number. It is optional, so an account without a parent leaves the
// cell empty and no reference is checked.
Kind accounts()
{
    return {"accounts", "talvo_fis.conta_contabil", {"a conta contábil %1", "la cuenta contable %1", "ledger account %1"},
            {"codigo_conta_contabil"},
            {Column::code("codigo_conta_contabil", {"CODIGO_CONTA_CONTABIL", "CODIGO_CUENTA_CONTABLE", "ACCOUNT_KEY"})
                 .needed().example("31"),
             Column::code("conta", {"CONTA", "CUENTA", "ACCOUNT"}).needed().example("3101"),
             S::description(100).needed().example("MATERIAL DE CONSUMO"), S::company().needed(),
             Column::code("codigo_conta_pai", {"CODIGO_CONTA_PAI", "CODIGO_CUENTA_PADRE", "PARENT_ACCOUNT_KEY"}).example("3"),
             Column::flag("possui_centro_custo", {"POSSUI_CENTRO_CUSTO", "TIENE_CENTRO_COSTO", "TAKES_COST_OBJECT"})
                 .orElse("0").example("1"),
             Column::flag("bloqueada", {"BLOQUEADA", "BLOQUEADA", "BLOCKED"}).orElse("0").example("0")},
            {{{"codigo_empresa"}, "companies"}, {{"codigo_conta_pai"}, "accounts"}}};
}

// A pure pairing: both columns form the key and nothing is left to update. The example pairs
// account key 31 with a cost object, and both must exist in their own kinds.
Kind accountCostObjects()
{
    return {"account-cost-objects", "talvo_fis.conta_contabil_objeto_custo",
            {"o objeto de custo %2 da conta contábil %1", "el objeto de costo %2 de la cuenta contable %1",
             "cost object %2 of ledger account %1"},
            {"codigo_conta_contabil", "codigo_objeto_custo"},
            {Column::code("codigo_conta_contabil", {"CODIGO_CONTA_CONTABIL", "CODIGO_CUENTA_CONTABLE", "ACCOUNT_KEY"})
                 .needed().example("31"),
             S::costObject().needed()},
            {{{"codigo_conta_contabil"}, "accounts"}, {{"codigo_objeto_custo"}, "cost-objects"}}};
}

} // namespace

// A kind stands after the kinds it refers to, accounts being the one that also refers to itself. A
// new kind keeps this order if it is put behind the ones named in its references.
QList<Kind> organisationKinds()
{
    return {companies(), branches(), materialSettings(), costObjects(), commitments(), accounts(), accountCostObjects()};
}

} // namespace masterdata
