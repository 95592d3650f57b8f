/*
 * Keeps the wording of the request form in constant tables and registers it with a language
 * component. addCaptions() hands over the captions of controls, the captions and hints of the
 * three commands, and the request type items; addMessages() hands over the strings that the form
 * asks for by key. Each entry passes through three(), which fixes the language order for all of
 * them. Nothing is stored here besides the tables, so a new text needs just a table row unless it
 * is a new kind of text.
 */
#include "purchasing/request/RequestTexts.h"

#include "lang/LangComponent.h"

namespace {

// One wording in three languages. The tables fill it by position, so the order of the members is
// the order within each row; two languages swapped in a row would still compile and show up only
// on screen.
struct Text {
    // Read as Latin-1 when registered, so a key should stay plain ASCII, unlike the wordings,
    // which are read as UTF-8.
    const char* key;
    const char* pt;
    const char* es;
    const char* en;
};

// The position in the list decides the language: Portuguese first, then Spanish, then English. The
// texts must be decoded as UTF-8, or accented words such as "Solicitação" would come out garbled.
QStringList three(const Text& t)
{
    return {QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)};
}

// The keys are names of controls, so a control renamed elsewhere needs its row renamed too. The
// stock panel, for example, gives its labels the names lblAtual, lblMinimo and lblMaximo found
// here. lblEmpenho has no row, because the form sets that caption itself from CAP_EMPENHO or
// CAP_CONTA_CONTABIL, depending on the chart of accounts mode.
const Text kCaptions[] = {
    {"F_Detalhe_Solicitacao_Compra_Usuario", "Detalhe Solicitação de Compra", "Detalle Solicitud de Compra",
     "Purchase Request Detail"},
    {"AdrockDBRadioGroup1", "Tipo Solicitação", "Tipo Solicitud", "Request Type"},
    {"lblEmpresa", "Empresa", "Empresa", "Company"},
    {"lblSolicitacao", "Solicitação", "Solicitud", "Request"},
    {"lblData", "Data", "Fecha", "Date"},
    {"TabGeral", "Geral", "General", "General"},
    {"TabAnexos", "Anexos", "Anexos", "Attachments"},
    {"lblAlmoxarifado", "Almoxarifado", "Almacén", "Warehouse"},
    {"lblMaterial", "Material", "Material", "Material"},
    {"lblFamilia", "Família", "Familia", "Family"},
    {"lblGrupo", "Grupo", "Grupo", "Group"},
    {"lblMarca", "Marca", "Marca", "Brand"},
    {"lblQuantidade", "Qtde", "Cant.", "Qty"},
    {"lblPrevisao", "Prev. Entrega", "Prev. Entrega", "Expected Delivery"},
    {"lblSolicitante", "Solicitante", "Solicitante", "Requester"},
    {"lblOrdemServico", "Ordem Serviço", "Orden Servicio", "Service Order"},
    {"DBCheckBox1", "Prioridade Compra?", "¿Prioridad de Compra?", "Purchase Priority?"},
    {"lblObservacao", "Observação", "Observación", "Notes"},
    {"lblUsoInterno", "Uso Interno", "Uso Interno", "Internal Use"},
    {"GroupBox1", "Classificação Consumo", "Clasificación Consumo", "Consumption Classification"},
    {"lblObjetoCusto", "Objeto Custo", "Objeto Costo", "Cost Object"},
    {"GrupoEstoque", "Estoque e Consumo", "Stock y Consumo", "Stock and Consumption"},
    {"lblEstoque", "Estoque", "Stock", "Stock"},
    {"lblAtual", "Atual", "Actual", "Current"},
    {"lblMinimo", "Mínimo", "Mínimo", "Minimum"},
    {"lblMaximo", "Máximo", "Máximo", "Maximum"},
    {"lblConsumo", "Consumo", "Consumo", "Consumption"},
    {"lblMesAtual", "Mês atual", "Mes actual", "This month"},
    {"lblMesAnterior", "Mês anterior", "Mes anterior", "Last month"},
    {"lblConsumoMedio", "Consumo Médio", "Consumo Medio", "Average"},
    {"lblPendentes", "Solicitações e Compras Pendentes", "Solicitudes y Compras Pendientes",
     "Pending Requests and Purchases"},
    {"lblSolicitacoesPendentes", "Solicitações Pendentes", "Solicitudes Pendientes", "Pending Requests"},
    {"lblOrdensPendentes", "Ordens Pendentes", "Órdenes Pendientes", "Pending Orders"},
    {"lblPrecoUltimaCompra", "Preço da última compra", "Precio de la última compra", "Last purchase price"},
};

// The older detail base leaves its commands in Portuguese; this form speaks for
// them. A command and its menu item share the caption.
struct Command {
    const char* button;
    const char* item;
    // The key inside this text stays empty, since the caption is registered twice, under the names
    // in button and item.
    Text caption;
    // Registered for the button alone; the menu item gets no hint from this table.
    Text hint;
};

// The ampersand marks the shortcut letter. Within each language the three letters differ (N, G and
// S in Portuguese and Spanish, N, S and X in English), and a changed caption should keep them
// apart.
const Command kCommands[] = {
    {"B_Novo", "Novo1", {"", "&Novo", "&Nuevo", "&New"},
     {"", "Grava e insere um novo registro", "Graba e inserta un nuevo registro", "Saves and inserts a new record"}},
    {"B_Grava", "Grava1", {"", "&Grava", "&Graba", "&Save"},
     {"", "Grava e fecha a tela", "Graba y cierra la pantalla", "Saves and closes the screen"}},
    {"B_Sair", "Sair1", {"", "&Sair", "&Salir", "E&xit"}, {"", "Fechar a tela", "Cierra la pantalla", "Closes the screen"}},
};

// These are entries inside the request type radio group, not controls with a name of their own, so
// they are registered as strings. The form fetches each one by key, so the row order here does not
// set the order on screen.
const Text kItems[] = {
    {"Estoque", "Estoque", "Stock", "Stock"},
    {"AplicacaoDireta", "Aplicação Direta", "Aplicación Directa", "Direct Application"},
};

// The rows starting with MSG_ are messages, the two starting with CAP_ are captions the form swaps
// at run time. All three languages of a row must carry the same placeholders. The form's
// mensagem() fills them only when it gets exactly two arguments, as MSG_CONTA_GRUPO needs for %1
// and %2; the single %1 of MSG_TEXTO_CORTADO has to be filled by whoever shows it.
const Text kMessages[] = {
    {"MSG_EMPRESA", "Usuário não tem Permissão para esta Empresa! - Verifique!",
     "¡El usuario no tiene permiso para esta empresa! - ¡Verifique!",
     "The user has no permission for this company! - Please check!"},
    {"MSG_ALMOXARIFADO", "Almoxarifado inexistente ou não pertence a empresa selecionada!",
     "¡Almacén inexistente o no pertenece a la empresa seleccionada!",
     "The warehouse does not exist or does not belong to the selected company!"},
    {"MSG_BLOQUEADO", "Não é possível realizar esta operação com um material bloqueado !",
     "¡No es posible realizar esta operación con un material bloqueado!",
     "This operation is not possible with a blocked material!"},
    {"MSG_MATERIAL_ALMOXARIFADO", "Material não cadastrado para o almoxarifado informado ou não Existente !",
     "¡Material no registrado para el almacén informado o inexistente!",
     "The material is not registered for the given warehouse or does not exist!"},
    {"MSG_MATERIAL_INEXISTENTE", "Material não Existente !", "¡Material inexistente!", "The material does not exist!"},
    {"MSG_PERMISSAO_MATERIAL",
     "Usuário conectado não tem permissão para solicitar compra deste Material. Verificar permissão \"Solicitar "
     "Compra\" no cadastro de grupos de Família!",
     "El usuario conectado no tiene permiso para solicitar la compra de este material. ¡Verifique el permiso "
     "\"Solicitar Compra\" en el registro de grupos de familia!",
     "The connected user may not request purchases of this material. Check the \"Solicitar Compra\" permission in "
     "the family groups register!"},
    {"MSG_NAO_LIBERADO", "ATENÇÃO: De acordo com a identificação deste material, ele não está liberado para compra ! ",
     "ATENCIÓN: ¡Según la identificación de este material, no está liberado para compra! ",
     "ATTENTION: According to its identification, this material is not released for purchase! "},
    {"MSG_APLICACAO_DIRETA", "Para o material informado, o tipo de Aplicação deve ser Direta.",
     "Para el material informado, el tipo debe ser Aplicación Directa.",
     "For the given material, the type must be Direct Application."},
    {"MSG_FUNCIONARIO", "Funcionário Inexistente !", "¡Empleado inexistente!", "The employee does not exist!"},
    {"MSG_ORDEM_SERVICO", "Ordem de Serviço Inexistente ou Encerrada!", "¡Orden de servicio inexistente o cerrada!",
     "The service order does not exist or is closed!"},
    {"MSG_QUANTIDADE", "A quantidade deve ser maior ZERO !", "¡La cantidad debe ser mayor que CERO!",
     "The quantity must be greater than ZERO!"},
    {"MSG_TEXTO_CORTADO", "Texto cortado em %1 caracteres.", "Texto cortado a %1 caracteres.",
     "Text cut at %1 characters."},
    {"MSG_EMPENHO_SEM_MATERIAL_CONTA", "Material deve ser informado antes de selecionar  a Conta contábil !",
     "¡Debe informar el material antes de seleccionar la cuenta contable!",
     "The material must be given before choosing the ledger account!"},
    {"MSG_EMPENHO_SEM_MATERIAL", "Material deve ser informado antes de selecionar o empenho !",
     "¡Debe informar el material antes de seleccionar el compromiso!",
     "The material must be given before choosing the commitment!"},
    {"MSG_CONTA_INEXISTENTE", "Conta contábil inexistente !", "¡Cuenta contable inexistente!",
     "The ledger account does not exist!"},
    {"MSG_EMPENHO_INEXISTENTE", "Empenho Inexistente !", "¡Compromiso inexistente!", "The commitment does not exist!"},
    {"MSG_EMPENHO_DESATIVADO", "Empenho Desativado!!", "¡¡Compromiso desactivado!!", "Commitment deactivated!!"},
    {"MSG_CONTA_GRUPO",
     "Conta contábil inválida para o material informado (Material: %1).\rSó serão permitidas o uso das contas "
     "contábeis configuradas na aba \"Consumo\" do cadastro do grupo deste material(Grupo: %2).",
     "Cuenta contable inválida para el material informado (Material: %1).\rSolo se permitirán las cuentas contables "
     "configuradas en la pestaña \"Consumo\" del registro del grupo de este material (Grupo: %2).",
     "Ledger account not valid for the given material (Material: %1).\rOnly the ledger accounts configured on the "
     "\"Consumo\" tab of this material's group may be used (Group: %2)."},
    {"MSG_CONTA_EMPRESA", "Conta contábil inválida para esta empresa", "Cuenta contable inválida para esta empresa",
     "Ledger account not valid for this company"},
    {"MSG_CONTA_NAO_EXISTE", "Código conta contábil informado não existe",
     "El código de cuenta contable informado no existe", "The given ledger account code does not exist"},
    {"MSG_LOOKUP_SEM_MATERIAL", "Material deve ser informado antes de selecionar o empenho!",
     "¡Debe informar el material antes de seleccionar el compromiso!",
     "The material must be given before choosing the commitment!"},
    {"MSG_OBJETO_INEXISTENTE", "Objeto de Custo Inexistente !", "¡Objeto de costo inexistente!",
     "The cost object does not exist!"},
    {"MSG_OBJETO_INATIVO", "Objeto de Custo não esta Ativo!!", "¡¡El objeto de costo no está activo!!",
     "The cost object is not active!!"},
    {"CAP_EMPENHO", "Empenho", "Compromiso", "Commitment"},
    {"CAP_CONTA_CONTABIL", "Conta Contábil", "Cuenta Contable", "Ledger Account"},
};

} // namespace

// Captions and hints are tied to control names, while the items go in as plain strings to be
// fetched by key.
void RequestTexts::addCaptions(lang::LangComponent& component)
{
    for (const Text& t : kCaptions)
        component.addCaption(QString::fromLatin1(t.key), three(t));
    // Each command makes three entries. For the first row these are the caption of B_Novo, the
    // same caption for Novo1, and the hint of B_Novo, so a button and its menu item can't drift
    // apart.
    for (const Command& c : kCommands) {
        component.addCaption(QString::fromLatin1(c.button), three(c.caption));
        component.addCaption(QString::fromLatin1(c.item), three(c.caption));
        component.addHint(QString::fromLatin1(c.button), three(c.hint));
    }
    // The prefix is added here and is not part of the table: the key "Estoque" becomes
    // "ITEM_Estoque", which is what showSteps() asks for. It also keeps such short keys from
    // colliding with other strings.
    for (const Text& t : kItems)
        component.addString(QStringLiteral("ITEM_") + QString::fromLatin1(t.key), three(t));
}

// The keys are registered unchanged, so the name in the table is exactly the one a rule passes to
// texto() or mensagem(). A key changed here must be changed at its callers too.
void RequestTexts::addMessages(lang::LangComponent& component)
{
    for (const Text& t : kMessages)
        component.addString(QString::fromLatin1(t.key), three(t));
}
