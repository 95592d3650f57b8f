/*
 * Supplies the messages about a lot's lines in three languages and fills in the values they name.
 * ensure copies the whole table below into the form's language component, and format then reads a
 * message back from that component by its key. Because format does not look at the table itself,
 * ensure has to run on the same component first. The table is constant; what changes is kept in
 * the component.
 */
#include "purchasing/linerules/LotLineTexts.h"

#include "lang/LangComponent.h"

namespace {

// One message: its key and its text in each language. The pointers refer to string literals, which
// live as long as the program, so nothing has to be freed.
struct Text {
    // Plain ASCII, since ensure converts it as Latin-1.
    const char* key;
    // The three texts stand in the order in which ensure hands them to addString.
    const char* pt;
    const char* es;
    const char* en;
};


// The texts of an entry must give each slot the same meaning, because format gets one list of
// values whatever the language. In the LOTE_ALCADA_GRUPO_ messages, %1 and %2 are the family and
// %3 and %4 the group in all three. Slots are found by number, so a translation may put them in
// another order. The first entry has a second role: ensure uses it to tell whether the component
// has been filled.
const Text kMessages[] = {
    {"LOTE_MISTURA", "Não é permitido misturar itens de \"Aplicação Direta\" e \"Estoque\"  no mesma solicitação de compras",
     "No se permite mezclar ítems de \"Aplicación Directa\" y \"Stock\" en la misma solicitud de compras",
     "\"Direct Application\" and \"Stock\" items may not be mixed in the same purchase request"},
    {"LOTE_ALCADA_CUSTO_SEM",
     "Este item não pode ser incluído na solicitação de compras porque não possui Regras de Alçada de compras tipo "
     "\"Aplicação Direta\" para o \rObjeto de Custo: %1 - %2",
     "Este ítem no puede incluirse en la solicitud de compras porque no tiene Reglas de Autorización de compras tipo "
     "\"Aplicación Directa\" para el \rObjeto de Coste: %1 - %2",
     "This item cannot be added to the purchase request because it has no \"Direct Application\" purchase approval "
     "rules for the \rCost Object: %1 - %2"},
    {"LOTE_ALCADA_CUSTO_NIVEIS",
     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada para o Objeto de Custo %1 - %2"
     " diverge da regra dos ítens já incluídos!",
     "Este ítem no puede incluirse en la solicitud de compras porque la Regla de Autorización para el Objeto de Coste "
     "%1 - %2 difiere de la regla de los ítems ya incluidos!",
     "This item cannot be added to the purchase request because the approval rule for Cost Object %1 - %2 differs "
     "from the rule of the items already added!"},
    {"LOTE_ALCADA_CUSTO_VALORES",
     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada (POR VALOR) para o Objeto de "
     "Custo %1 - %2 diverge da regra dos ítens já incluídos!",
     "Este ítem no puede incluirse en la solicitud de compras porque la Regla de Autorización (POR VALOR) para el "
     "Objeto de Coste %1 - %2 difiere de la regla de los ítems ya incluidos!",
     "This item cannot be added to the purchase request because the approval rule (BY VALUE) for Cost Object %1 - %2 "
     "differs from the rule of the items already added!"},
    {"LOTE_ALCADA_GRUPO_SEM",
     "Este item não pode ser incluído na solicitação de compras porque não possui Regras de Alçada de compras tipo "
     "\"Estoque\" para a Família: %1 - %2 e o Grupo: %3 - %4",
     "Este ítem no puede incluirse en la solicitud de compras porque no tiene Reglas de Autorización de compras tipo "
     "\"Stock\" para la Familia: %1 - %2 y el Grupo: %3 - %4",
     "This item cannot be added to the purchase request because it has no \"Stock\" purchase approval rules for "
     "Family: %1 - %2 and Group: %3 - %4"},
    {"LOTE_ALCADA_GRUPO_NIVEIS",
     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada para a Família %1 - %2 e "
     "Grupo %3 - %4 diverge da regra dos ítens já incluídos!",
     "Este ítem no puede incluirse en la solicitud de compras porque la Regla de Autorización para la Familia %1 - %2 "
     "y Grupo %3 - %4 difiere de la regla de los ítems ya incluidos!",
     "This item cannot be added to the purchase request because the approval rule for Family %1 - %2 and Group "
     "%3 - %4 differs from the rule of the items already added!"},
    {"LOTE_ALCADA_GRUPO_VALORES",
     "Este item não pode ser incluído na solicitação de compras porque a Regra de Alçada (POR VALOR) para a Família "
     "%1 - %2 e Grupo %3 - %4 diverge da regra dos ítens já incluídos!",
     "Este ítem no puede incluirse en la solicitud de compras porque la Regla de Autorización (POR VALOR) para la "
     "Familia %1 - %2 y Grupo %3 - %4 difiere de la regla de los ítems ya incluidos!",
     "This item cannot be added to the purchase request because the approval rule (BY VALUE) for Family %1 - %2 and "
     "Group %3 - %4 differs from the rule of the items already added!"},
    {"LOTE_MATERIAL_ALMOXARIFADO", "Material não pertence ao almoxarifado informado, verifique!",
     "El material no pertenece al almacén informado, ¡verifique!",
     "The material does not belong to the given warehouse, please check!"},
    {"LOTE_BLOQUEADO", "Não é possível realizar esta operação com um material bloqueado !",
     "¡No es posible realizar esta operación con un material bloqueado!",
     "This operation is not possible with a blocked material!"},
    {"LOTE_MATERIAL_NAO_PERMITIDO", "Material inexistente ou não permitido!", "¡Material inexistente o no permitido!",
     "The material does not exist or is not allowed!"},
    {"LOTE_GRUPO_DESATIVADO",
     "Não será possível comprar este material, pois o grupo do mesmo está desativado! \r(FAMILIA = %1 - %2; GRUPO = "
     "%3 - %4)",
     "No será posible comprar este material, ¡pues su grupo está desactivado! \r(FAMILIA = %1 - %2; GRUPO = %3 - %4)",
     "This material cannot be bought because its group is deactivated! \r(FAMILY = %1 - %2; GROUP = %3 - %4)"},
    {"LOTE_TIPO_MATERIAL",
     "Material imcompatível com o tipo de solicitação\rPara o tipo de soliticação:\r1) ESTOQUE: somente serão aceitos "
     "materiais de estoque\r2) APLICAÇÃO DIRETA: Aceita materiais de estoque e materiais de aplicação direta",
     "Material incompatible con el tipo de solicitud\rPara el tipo de solicitud:\r1) STOCK: solo se aceptan materiales "
     "de stock\r2) APLICACIÓN DIRECTA: acepta materiales de stock y materiales de aplicación directa",
     "Material incompatible with the request type\rFor the request type:\r1) STOCK: only stock materials are "
     "accepted\r2) DIRECT APPLICATION: accepts stock and direct-application materials"},
    {"LOTE_SEM_UNIDADE", "ATENÇÃO: Este material não possui uma unidade conversão default !",
     "ATENCIÓN: ¡Este material no tiene una unidad de conversión por defecto!",
     "ATTENTION: This material has no default conversion unit!"},
    {"LOTE_NAO_VISTADO",
     "ATENÇÃO: Este material não está liberado para compra.\rPor favor entre em contato com o Departamento de Compras.",
     "ATENCIÓN: Este material no está liberado para compra.\rPor favor, contacte con el Departamento de Compras.",
     "ATTENTION: This material is not released for purchase.\rPlease contact the Purchasing Department."},
    {"LOTE_NAO_LIBERADO", "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ",
     "ATENCIÓN: ¡Según la identificación de este material, no está liberado para compra! ",
     "ATTENTION: According to its identification, this material is not released for purchase! "},
    {"LOTE_OBJETO_USUARIO_SEM", "ATENÇÃO: Objeto de custo não informado para o usuário corrente. Verifique!",
     "ATENCIÓN: Objeto de coste no informado para el usuario actual. ¡Verifique!",
     "ATTENTION: No cost object is set for the current user. Please check!"},
    {"LOTE_OBJETO_NAO_PERMITIDO",
     "ATENÇÃO: O usuário corrente não tem permissão para utilizar o objeto custo informado !",
     "ATENCIÓN: ¡El usuario actual no tiene permiso para utilizar el objeto de coste informado!",
     "ATTENTION: The current user may not use the given cost object!"},
    {"LOTE_QUANTIDADE", "A quantidade deve ser maior ZERO !", "¡La cantidad debe ser mayor que CERO!",
     "The quantity must be greater than ZERO!"},
    {"LOTE_OBJETO_CONTA", "Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de Rateio! ",
     "¡Objeto de Coste no permitido para esta Cuenta Contable! ¡Verifique la Tabla de Prorrateo! ",
     "Cost object not allowed for this ledger account! Check the apportionment table! "},
    {"LOTE_CONTA_INVALIDA",
     "Conta Contábil inválida ou não visível no Módulo Financeiro! É necessário configurá-la no cadastro de Plano de "
     "Contas! ",
     "¡Cuenta Contable inválida o no visible en el Módulo Financiero! ¡Es necesario configurarla en el registro del "
     "Plan de Cuentas! ",
     "Ledger account not valid or not visible in the Financial Module! It must be set up in the Chart of Accounts! "},
    {"LOTE_DATA_ENTREGA", "A data de solicitação (%1)\rnão pode ser maior do que a\rdata prevista para entrega (%2).",
     "La fecha de solicitud (%1)\rno puede ser mayor que la\rfecha prevista de entrega (%2).",
     "The request date (%1)\rcannot be later than the\rexpected delivery date (%2)."},
    {"LOTE_SEM_EMPENHO", "É necessário informar o Empenho !", "¡Es necesario informar el Compromiso!",
     "The commitment must be given!"},
    {"LOTE_SEM_CONTA", "É necessário informar a Conta contábil!", "¡Es necesario informar la Cuenta contable!",
     "The ledger account must be given!"},
    {"LOTE_SEM_SOLICITANTE", "Precisa digitar Solicitante !", "¡Necesita digitar el Solicitante!",
     "The requester must be typed!"},
    {"LOTE_SEM_ESTOQUE",
     "ATENÇÃO: Almoxarifado não Cadastrado para este Material, Verifique o cadastro de Materiais!",
     "ATENCIÓN: Almacén no registrado para este Material, ¡verifique el registro de Materiales!",
     "ATTENTION: Warehouse not registered for this material, check the materials register!"},
};

} // namespace

// May be called again on the same component: once the table is in, a further call ends at the
// first test.
void LotLineTexts::ensure(lang::LangComponent& component)
{
    // The first message stands for the whole table: if it is there, the rest are taken to be there
    // too. Its text must therefore not be empty, and it must not be added to the component without
    // the others.
    if (!component.text(QString::fromLatin1(kMessages[0].key)).isEmpty())
        return;
    // The texts need fromUtf8: the "ã" of "Não" is two bytes in UTF-8 and would come out as two
    // wrong characters through fromLatin1. The list names no languages, so position alone says
    // which text is which.
    for (const Text& t : kMessages)
        component.addString(QString::fromLatin1(t.key),
                            {QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)});
}

// Copies the text from left to right and puts in a value wherever % and a digit name one. With the
// text "%1 - %2" and the values "10" and "%1 bolts" the result is "10 - %1 bolts": what has been
// put in is not read again, as it would be with one QString::arg call after another.
QString LotLineTexts::format(const lang::LangComponent& component, const QString& key, const QStringList& values)
{
    // An empty text skips the loop and gives an empty result.
    const QString text = component.text(key);
    QString result;
    // A first guess at the size; longer values just make the string grow.
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The length is tested before the next character is read, so a % at the very end stays in
        // bounds. digitValue gives -1 for a character that is not a digit, which means no slot
        // here. One digit is read: "%12" is slot 1 followed by a plain 2.
        const int slot = i + 1 < text.size() && c == QLatin1Char('%') ? text.at(i + 1).digitValue() : -1;
        // "%0" and a number beyond the given values are not slots: with two values, "%3" stays in
        // the message as written. Slots count from 1 and the list from 0.
        if (slot >= 1 && slot <= values.size()) {
            result += values.at(slot - 1);
            // Steps over the digit as well; without this, %1 with the value 10 would come out as
            // "101".
            ++i;
        } else {
            // A % that names no value lands here too and is kept, so a text may hold a plain
            // percent sign.
            result += c;
        }
    }
    return result;
}
