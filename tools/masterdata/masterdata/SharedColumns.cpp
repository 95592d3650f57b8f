/*
 * Builds the column definitions that several kinds reuse. Each call returns a new Column by value,
 * so a kind can add settings to its own copy without changing another's. A definition starts from
 * the column's name and its headers in the order Portuguese, Spanish, English, and some add an
 * example or further rules.
 */
#include "masterdata/SharedColumns.h"

namespace masterdata {

Column SharedColumns::company()
{
    return Column::code("codigo_empresa", {"CODIGO_EMPRESA", "CODIGO_EMPRESA", "COMPANY_CODE"}).example("1");
}

Column SharedColumns::costObject()
{
    return Column::code("codigo_objeto_custo", {"CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_COSTO", "COST_OBJECT_CODE"})
        .example("100");
}

Column SharedColumns::commitment()
{
    return Column::code("codigo_empenho", {"CODIGO_EMPENHO", "CODIGO_COMPROMISO", "COMMITMENT_CODE"}).example("3101");
}

Column SharedColumns::family()
{
    return Column::code("codigo_familia", {"CODIGO_FAMILIA", "CODIGO_FAMILIA", "FAMILY_CODE"}).example("2");
}

Column SharedColumns::group()
{
    return Column::code("codigo_grupo", {"CODIGO_GRUPO", "CODIGO_GRUPO", "GROUP_CODE"}).example("9");
}

Column SharedColumns::material()
{
    return Column::code("codigo_material", {"CODIGO_MATERIAL", "CODIGO_MATERIAL", "MATERIAL_CODE"}).example("1001");
}

Column SharedColumns::warehouse()
{
    return Column::code("codigo_almoxarifado", {"CODIGO_ALMOXARIFADO", "CODIGO_ALMACEN", "WAREHOUSE_CODE"}).example("1");
}

Column SharedColumns::unit()
{
    // Text and not a code, though its name begins like one: units such as UN are letters, which a
    // whole-number column couldn't hold.
    return Column::text("codigo_unidade_medida", {"CODIGO_UNIDADE_MEDIDA", "CODIGO_UNIDAD_MEDIDA", "UNIT_CODE"}, 6)
        .example("UN");
}

Column SharedColumns::user()
{
    return Column::text("usuario", {"USUARIO", "USUARIO", "USER_NAME"}, 30).upper().example("ANA");
}

Column SharedColumns::name(int characters)
{
    return Column::text("nome", {"NOME", "NOMBRE", "NAME"}, characters).needed();
}

Column SharedColumns::description(int characters)
{
    return Column::text("descricao", {"DESCRICAO", "DESCRIPCION", "DESCRIPTION"}, characters);
}

Column SharedColumns::active()
{
    return Column::flag("ativo", {"ATIVO", "ACTIVO", "ACTIVE"}).orElse("1").example("1");
}

// The level must be 1 to 4, as it picks the array entry at level - 1: level 2 gives nivel_2 with
// the headers NIVEL_2, NIVEL_2 and LEVEL_2. Portuguese and Spanish share a header, so pt is passed
// twice. Only level 1 has an example user.
Column SharedColumns::approvalLevel(int level)
{
    // The four levels' headers differ only in their digit.
    static const char* const pt[] = {"NIVEL_1", "NIVEL_2", "NIVEL_3", "NIVEL_4"};
    static const char* const en[] = {"LEVEL_1", "LEVEL_2", "LEVEL_3", "LEVEL_4"};
    static const char* const names[] = {"nivel_1", "nivel_2", "nivel_3", "nivel_4"};
    return Column::text(names[level - 1], {pt[level - 1], pt[level - 1], en[level - 1]}, 30)
        .example(level == 1 ? "ANA" : "");
}

} // namespace masterdata
