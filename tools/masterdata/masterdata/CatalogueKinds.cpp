// What a request names: warehouses and their locations, the families and groups
// of materials with each group's commitments, stock accounts and requesting users,
// units, identifications, the materials with their unit conversions, and the stock
// record of each material in each warehouse.
#include "masterdata/KindAreas.h"
#include "masterdata/SharedColumns.h"

namespace masterdata {

namespace {

using S = SharedColumns;

// Optional as built here: warehouseLocations() adds needed() because it is the key there, while
// stock() leaves it optional. The builders return copies, so neither use affects the other.
Column location()
{
    return Column::code("id_endereco_almoxarifado", {"ID_ENDERECO_ALMOXARIFADO", "ID_UBICACION_ALMACEN", "LOCATION_ID"})
        .example("1");
}

// Shared by the limits of materials and of stock. The sample of 10 suits the minimum; the maximum
// replaces it with a later example("100,5"), since the last call wins.
Column stockLimit(const char* name, Texts header)
{
    return Column::decimal(name, header, 15, 4).example("10");
}

// The two columns are listed in the order of the key of groups. Kinds that use this reference need
// both columns in their own list.
const Reference kGroup{{"codigo_familia", "codigo_grupo"}, "groups"};

// The company must be given, whereas needed() is not added to the cost object here. Both refer to
// kinds defined outside this list.
Kind warehouses()
{
    return {"warehouses", "talvo_mat.almoxarifado", {"o almoxarifado %1", "el almacén %1", "warehouse %1"},
            {"codigo_almoxarifado"},
            {S::warehouse().needed(), S::name(60).example("ALMOXARIFADO CENTRAL"), S::company().needed(), S::costObject()},
            {{{"codigo_empresa"}, "companies"}, {{"codigo_objeto_custo"}, "cost-objects"}}};
}

// The key is the location's id alone, so an id can't be repeated in another warehouse; the
// warehouse is an ordinary, mandatory reference.
Kind warehouseLocations()
{
    return {"warehouse-locations", "talvo_mat.endereco_almoxarifado",
            {"o endereço de almoxarifado %1", "la ubicación de almacén %1", "warehouse location %1"},
            {"id_endereco_almoxarifado"},
            {location().needed(), S::warehouse().needed(), S::description(60).needed().example("RUA A - PRATELEIRA 1")},
            {{{"codigo_almoxarifado"}, "warehouses"}}};
}

Kind families()
{
    return {"families", "talvo_mat.familia", {"a família %1", "la familia %1", "family %1"}, {"codigo_familia"},
            {S::family().needed(), S::name(60).example("FERRAGENS")}, {}};
}

// The numbers in the texts follow the order of the key, not of the sentence: with key (3, 7), %1
// is family 3 and %2 is group 7. Changing the key order would swap them in all three languages.
// The column conta_contabil has no reference, unlike conta_estoque in groupAccounts(), and their
// headers differ too.
Kind groups()
{
    return {"groups", "talvo_mat.grupo", {"o grupo %2 da família %1", "el grupo %2 de la familia %1", "group %2 of family %1"},
            {"codigo_familia", "codigo_grupo"},
            {S::family().needed(), S::group().needed(), S::name(60).example("PARAFUSOS"), S::active(),
             Column::code("conta_contabil", {"CONTA_CONTABIL", "CUENTA_CONTABLE", "STOCK_ACCOUNT"}).example("1131"),
             S::commitment()},
            {{{"codigo_familia"}, "families"}, {{"codigo_empenho"}, "commitments"}}};
}

// The commitment is part of the key, so a group may have several, each listed once. The cost
// object is outside the key, so each of these rows holds a single one.
Kind groupCommitments()
{
    return {"group-commitments", "talvo_mat.grupo_objeto_empenho",
            {"o empenho %3 do grupo %2 da família %1", "el compromiso %3 del grupo %2 de la familia %1",
             "commitment %3 of group %2 of family %1"},
            {"codigo_familia", "codigo_grupo", "codigo_empenho"},
            {S::family().needed(), S::group().needed(), S::commitment().needed(), S::costObject()},
            {kGroup, {{"codigo_empenho"}, "commitments"}, {{"codigo_objeto_custo"}, "cost-objects"}}};
}

// The key is group plus company and the account is outside it, so a group has one stock account in
// each company.
Kind groupAccounts()
{
    return {"group-accounts", "talvo_mat.grupo_conta_contabil",
            {"a conta de estoque do grupo %2 da família %1 na empresa %3",
             "la cuenta de existencias del grupo %2 de la familia %1 en la empresa %3",
             "the stock account of group %2 of family %1 in company %3"},
            {"codigo_familia", "codigo_grupo", "codigo_empresa"},
            {S::family().needed(), S::group().needed(), S::company().needed(),
             Column::code("conta_estoque", {"CONTA_ESTOQUE", "CUENTA_EXISTENCIAS", "STOCK_ACCOUNT_KEY"}).needed().example("31")},
            {kGroup, {{"codigo_empresa"}, "companies"}, {{"conta_estoque"}, "accounts"}}};
}

// A row alone does not say that the user may request: an empty solicita_compra is stored as 0, so
// the permission has to be given as 1.
Kind groupRights()
{
    return {"group-rights", "talvo_mat.grupo_usuario",
            {"o usuário %3 no grupo %2 da família %1", "el usuario %3 en el grupo %2 de la familia %1",
             "user %3 in group %2 of family %1"},
            {"codigo_familia", "codigo_grupo", "usuario"},
            {S::family().needed(), S::group().needed(), S::user().needed(),
             Column::flag("solicita_compra", {"SOLICITA_COMPRA", "SOLICITA_COMPRA", "MAY_REQUEST"}).orElse("0").example("1")},
            {kGroup, {{"usuario"}, "users"}}};
}

// Refers to no other kind, so it can be loaded on its own, but materials and unit conversions
// depend on it.
Kind units()
{
    return {"units", "talvo_mat.unidade_medida", {"a unidade %1", "la unidad %1", "unit %1"}, {"codigo_unidade_medida"},
            {S::unit().needed(), S::description(60).needed().example("UNIDADE")}, {}};
}

// Both settings are codes cut to one digit instead of the usual ten. Neither has a fallback, so an
// empty cell means null and not 0.
Kind identifications()
{
    return {"identifications", "talvo_mat.identificacao",
            {"a identificação %1", "la identificación %1", "identification %1"}, {"codigo_identificacao"},
            {Column::code("codigo_identificacao", {"CODIGO_IDENTIFICACAO", "CODIGO_IDENTIFICACION", "IDENTIFICATION_CODE"})
                 .needed().example("1"),
             S::description(60).needed().example("MATERIAL DE CONSUMO"),
             // One digit, not a flag: 1 asks for approval, 0 approves at once, and
             // any other setting leaves a request without an approval state.
             Column::code("confirma", {"CONFIRMA", "CONFIRMA", "NEEDS_APPROVAL"}, 1).example("1"),
             Column::code("compra", {"COMPRA", "COMPRA", "PURCHASABLE"}, 1).example("1")},
            {}};
}

// Family and group are both needed because the group reference uses the pair; warehouse and
// identification may stay empty. An empty situacao becomes L, and otherwise only L or B is
// accepted, while tipo_material takes any single character that is not lower case and defaults to
// M. The flag aplicacao_direta has no fallback, so an empty cell stays null, unlike the other
// flags in these kinds. A lead_time has at most five digits, up to 99999.
Kind materials()
{
    return {"materials", "talvo_mat.material", {"o material %1", "el material %1", "material %1"}, {"codigo_material"},
            {S::material().needed(), S::name(120).example("PARAFUSO SEXTAVADO M8 X 30"), S::family().needed(),
             S::group().needed(), S::warehouse(),
             Column::code("codigo_identificacao", {"CODIGO_IDENTIFICACAO", "CODIGO_IDENTIFICACION", "IDENTIFICATION_CODE"})
                 .example("1"),
             S::unit(),
             Column::flag("aplicacao_direta", {"APLICACAO_DIRETA", "APLICACION_DIRECTA", "DIRECT_APPLICATION"}).example("0"),
             Column::text("tipo_material", {"TIPO_MATERIAL", "TIPO_MATERIAL", "MATERIAL_TYPE"}, 1).upper().orElse("M")
                 .example("M"),
             Column::letter("situacao", {"SITUACAO", "SITUACION", "STATUS"}, "LB").orElse("L").example("L"),
             Column::date("data_visto", {"DATA_VISTO", "FECHA_VISTO", "RELEASED_ON"}).example("15/01/2026"),
             stockLimit("estoque_minimo", {"ESTOQUE_MINIMO", "EXISTENCIA_MINIMA", "MINIMUM_STOCK"}),
             stockLimit("estoque_maximo", {"ESTOQUE_MAXIMO", "EXISTENCIA_MAXIMA", "MAXIMUM_STOCK"}).example("100,5"),
             Column::code("lead_time", {"LEAD_TIME", "PLAZO_ENTREGA", "LEAD_TIME"}, 5).example("15"),
             Column::letter("xyz", {"XYZ", "XYZ", "XYZ"}, "XYZ").example("X")},
            {kGroup,
             {{"codigo_almoxarifado"}, "warehouses"},
             {{"codigo_identificacao"}, "identifications"},
             {{"codigo_unidade_medida"}, "units"}}};
}

// One row per material and target unit. The reference to units names this table's own column,
// unidade_medida_conversao, although the key of units is called codigo_unidade_medida, so the two
// are not matched by name. An empty factor means 1, and up to six decimals are kept.
Kind unitConversions()
{
    return {"unit-conversions", "talvo_mat.conversao_unidade",
            {"a conversão do material %1 para a unidade %2", "la conversión del material %1 a la unidad %2",
             "the conversion of material %1 into unit %2"},
            {"codigo_material", "unidade_medida_conversao"},
            {S::material().needed(),
             Column::text("unidade_medida_conversao", {"UNIDADE_MEDIDA_CONVERSAO", "UNIDAD_CONVERSION", "CONVERSION_UNIT"}, 6)
                 .needed().example("CX"),
             Column::decimal("fator", {"FATOR", "FACTOR", "FACTOR"}, 15, 6).orElse("1").example("12"),
             Column::flag("unidade_default", {"UNIDADE_DEFAULT", "UNIDAD_PREDETERMINADA", "DEFAULT_UNIT"}).orElse("0")
                 .example("0")},
            {{{"codigo_material"}, "materials"}, {{"unidade_medida_conversao"}, "units"}}};
}

// One record per material and warehouse. The limits use the same columns and headers as in
// materials(), but here they belong to a single warehouse. The location is optional and is
// referenced by its id alone.
Kind stock()
{
    return {"stock", "talvo_mat.estoque",
            {"o estoque do material %1 no almoxarifado %2", "la existencia del material %1 en el almacén %2",
             "the stock record of material %1 in warehouse %2"},
            {"codigo_material", "codigo_almoxarifado"},
            {S::material().needed(), S::warehouse().needed(), location(),
             stockLimit("estoque_minimo", {"ESTOQUE_MINIMO", "EXISTENCIA_MINIMA", "MINIMUM_STOCK"}),
             stockLimit("estoque_maximo", {"ESTOQUE_MAXIMO", "EXISTENCIA_MAXIMA", "MAXIMUM_STOCK"}).example("100,5"),
             S::active()},
            {{{"codigo_material"}, "materials"},
             {{"codigo_almoxarifado"}, "warehouses"},
             {{"id_endereco_almoxarifado"}, "warehouse-locations"}}};
}

} // namespace

// Each kind stands after those in this list that it refers to: groups after families, materials
// after groups, warehouses, units and identifications, and stock after materials and locations. A
// new kind has to go below the kinds it refers to.
QList<Kind> catalogueKinds()
{
    return {warehouses(), warehouseLocations(), families(), groups(), groupCommitments(), groupAccounts(), groupRights(),
            units(), identifications(), materials(), unitConversions(), stock()};
}

} // namespace masterdata
