// The approval-authority rules: a company's rule, its levels per cost object and
// per material group, and the amounts of the rules by value.
#include "masterdata/KindAreas.h"
#include "masterdata/SharedColumns.h"

namespace masterdata {

namespace {

using S = SharedColumns;

// Marks the column as needed, so an id can't be left empty in any kind below; the size stays at
// the default of 10 digits.
Column id(const char* name, Texts header, const char* sample)
{
    return Column::code(name, header).needed().example(sample);
}

// Serves as the key of approval-rules and as the reference to it in approval-costs and
// approval-groups, so its header is the same in all three.
Column rule()
{
    return id("id_alcada_wf", {"ID_ALCADA_WF", "ID_REGLA_APROBACION", "APPROVAL_RULE_ID"}, "1");
}

Column costLevels()
{
    return id("id_alcada_wf_custo", {"ID_ALCADA_WF_CUSTO", "ID_REGLA_COSTO", "COST_RULE_ID"}, "1");
}

Column groupLevels()
{
    return id("id_alcada_wf_grupo", {"ID_ALCADA_WF_GRUPO", "ID_REGLA_GRUPO", "GROUP_RULE_ID"}, "1");
}

// Same table column name as amount(), but for other tables: here it is a flag, and an empty cell
// is stored as 0.
Column byValue()
{
    return Column::flag("alcada_valor", {"ALCADA_VALOR", "POR_VALOR", "BY_VALUE"}).orElse("0").example("0");
}

// The sample is written as a user types it, with a dot for thousands and a comma for decimals.
// Precision 15 with scale 2 leaves 13 digits before the comma.
Column amount()
{
    return Column::decimal("alcada_valor", {"ALCADA_VALOR", "VALOR", "AMOUNT"}, 15, 2).needed().example("5.000,00");
}

// Appended last to the rules per cost object and per group and to their amounts, so these four
// kinds share the same level columns.
QList<Column> levels()
{
    return {S::approvalLevel(1), S::approvalLevel(2), S::approvalLevel(3), S::approvalLevel(4)};
}

Kind rules()
{
    return {"approval-rules", "talvo_ger.alcada_wf", {"a alçada %1", "la regla de aprobación %1", "approval rule %1"},
            {"id_alcada_wf"},
            {rule(), S::company().needed(), S::description(100).example("ALÇADAS DA EMPRESA 1")},
            {{{"codigo_empresa"}, "companies"}}};
}

// The column list names its type, QList<Column>, because a bare braced list can't be an operand of
// +.
Kind costRules()
{
    return {"approval-costs", "talvo_ger.alcada_wf_custo",
            {"a alçada por objeto de custo %1", "la regla por objeto de costo %1", "cost-object approval rule %1"},
            {"id_alcada_wf_custo"},
            QList<Column>{costLevels(), rule(), S::costObject().needed(), byValue()} + levels(),
            {{{"id_alcada_wf"}, "approval-rules"}, {{"codigo_objeto_custo"}, "cost-objects"}}};
}

// Each amount has its own id and carries its own levels. It reaches the company through a chain:
// approval-costs, then approval-rules, then companies.
Kind costValues()
{
    return {"approval-cost-values", "talvo_ger.alcada_wf_custo_valor",
            {"o valor de alçada por objeto de custo %1", "el valor de regla por objeto de costo %1",
             "cost-object approval amount %1"},
            {"id_alcada_wf_custo_valor"},
            QList<Column>{id("id_alcada_wf_custo_valor", {"ID_ALCADA_WF_CUSTO_VALOR", "ID_VALOR_REGLA_COSTO", "COST_AMOUNT_ID"},
                             "1"),
                          costLevels(), amount()}
                + levels(),
            {{{"id_alcada_wf_custo"}, "approval-costs"}}};
}

// Family and group form one reference together, since a group code identifies a group only within
// its family.
Kind groupRules()
{
    return {"approval-groups", "talvo_ger.alcada_wf_grupo",
            {"a alçada por grupo %1", "la regla por grupo %1", "group approval rule %1"},
            {"id_alcada_wf_grupo"},
            QList<Column>{groupLevels(), rule(), S::family().needed(), S::group().needed(), byValue()} + levels(),
            {{{"id_alcada_wf"}, "approval-rules"}, {{"codigo_familia", "codigo_grupo"}, "groups"}}};
}

Kind groupValues()
{
    return {"approval-group-values", "talvo_ger.alcada_wf_grupo_valor",
            {"o valor de alçada por grupo %1", "el valor de regla por grupo %1", "group approval amount %1"},
            {"id_alcada_wf_grupo_valor"},
            QList<Column>{id("id_alcada_wf_grupo_valor", {"ID_ALCADA_WF_GRUPO_VALOR", "ID_VALOR_REGLA_GRUPO", "GROUP_AMOUNT_ID"},
                             "1"),
                          groupLevels(), amount()}
                + levels(),
            {{{"id_alcada_wf_grupo"}, "approval-groups"}}};
}

} // namespace

// Parents come before the kinds that refer to them: rules first, then each set of levels followed
// by its amounts. Keep that order when adding a kind.
QList<Kind> approvalKinds()
{
    return {rules(), costRules(), costValues(), groupRules(), groupValues()};
}

} // namespace masterdata
