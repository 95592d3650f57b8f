/*
 * Supplies the wording of the lot detail screen in three languages and builds the columns of its
 * line grid. Captions, hints and messages are handed to a LangComponent under a key, while the
 * grid's captions are set directly on its columns from a table kept here. The messages must be
 * added before closingReportFailure() is used, since it fetches its parts back from the component
 * by key. Likewise addLineColumns() has to run before translateLineColumns(), which only changes
 * columns it finds in the view.
 */
#include "purchasing/lotdetail/LotDetailTexts.h"

#include "purchasing/lotdetail/ClosingReportFailure.h"

#include "grid/Column.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"

#include <vector>

#include <cerrno>
#include <iterator>

namespace {

// The position in the list is the language: Portuguese, Spanish, English. The literals hold
// accented letters as UTF-8, so a Latin-1 conversion would garble them.
QStringList texts(const char* pt, const char* es, const char* en)
{
    return {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)};
}

// One column of the line grid. addLineColumns() and translateLineColumns() both walk the same
// table, so a new column needs one row there and nothing else.
struct LineColumn {
    const char* field;
    const char* pt;
    const char* es;
    const char* en;
    int width;  // 0: hidden
};

// Named because the account column is the one whose caption depends on more than the language; the
// table and the test in translateLineColumns() have to mean the same field.
const char* const kAccountField = "CODIGO_EMPENHO";

// The order of the rows is the order in which the columns are added to the grid. The last four
// have no captions and a width of 0: they are in the grid for their values, not to be seen.
const std::vector<LineColumn>& lineColumns()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<LineColumn> all{
        {"ID_SOLICITACAO_COMPRA", "Chave", "Llave", "Key", 56},
        {"ANO_SOLICITACAO", "Ano", "Año", "Year", 44},
        {"NUMERO_SOLICITACAO", "N° Solicitação", "N° Solicitud", "Request No.", 96},
        {"CODIGO_MATERIAL", "Código", "Código", "Code", 60},
        {"MATERIAL", "Material", "Material", "Material", 250},
        {"QUANTIDADE", "Qtde", "Cantidad", "Qty", 62},
        {"CODIGO_UNIDADE_MEDIDA", "Und", "Und", "Unit", 40},
        {"CODIGO_OBJETO_CUSTO_ORCAMENTO", "Obj. de Custo", "Obj. de Coste", "Cost Object", 96},
        {kAccountField, "Empenho", "Compromiso", "Commitment", 110},
        {"DATA_APROVACAO", "Data Aprovação", "Fecha Aprobación", "Approval Date", 128},
        {"AUTORIZANTE", "Usuário Aprovação", "Usuario Aprobación", "Approved By", 128},
        {"APROVADO", "", "", "", 0},
        {"ORDEM_COMPRA", "", "", "", 0},
        {"NUMERO_PROCESSO", "", "", "", 0},
        {"DATA_BAIXA", "", "", "", 0},
    };
    return all;
}

// A text with its key and its three wordings. Keys are plain ASCII and read as Latin-1, the
// wordings are UTF-8.
struct Worded {
    const char* key;
    const char* pt;
    const char* es;
    const char* en;
};

// In the order of ClosingReportFailure::Reason; %1 is the path.
const Worded kReportReasons[] = {
    {"REL_PASTA_NAO_CRIADA", "a pasta %1 não pôde ser criada", "la carpeta %1 no se pudo crear",
     "the folder %1 could not be created"},
    {"REL_PASTA_ALHEIA", "%1 não é uma pasta do próprio usuário", "%1 no es una carpeta del propio usuario",
     "%1 is not a folder of the user's own"},
    {"REL_PASTA_ABERTA", "a pasta %1 não pôde ser fechada aos outros usuários",
     "la carpeta %1 no se pudo cerrar a los demás usuarios", "the folder %1 could not be closed to other users"},
    {"REL_ARQUIVO_NAO_CRIADO", "o arquivo %1 não pôde ser criado", "el archivo %1 no se pudo crear",
     "the file %1 could not be created"},
    {"REL_IMPRESSAO_FALHOU", "o relatório não pôde ser impresso em %1", "el informe no se pudo imprimir en %1",
     "the report could not be printed to %1"},
    {"REL_IMPRESSAO_VAZIA", "a impressão do relatório não gerou nada em %1",
     "la impresión del informe no generó nada en %1", "printing the report produced nothing in %1"},
    {"REL_NAO_SUBSTITUIDO", "o arquivo %1 não pôde ser substituído", "el archivo %1 no se pudo reemplazar",
     "the file %1 could not be replaced"},
    {"REL_NAO_LIDO", "o arquivo %1 não pôde ser lido", "el archivo %1 no se pudo leer", "the file %1 could not be read"},
};

// Stops the build when a reason is added to the enum without a row here, or the other way round,
// provided that NotRead stays the last reason. It compares the count alone: two rows swapped would
// still compile and give the wrong text, so the order must be checked by hand.
static_assert(std::size(kReportReasons) == size_t(ClosingReportFailure::Reason::NotRead) + 1);

// The system's reasons a user can act on; any other is told by its number (%1).
const Worded kSystemReasons[] = {
    {"SIS_NAO_EXISTE", "o caminho não existe", "la ruta no existe", "the path does not exist"},
    {"SIS_PERMISSAO", "permissão negada", "permiso denegado", "permission denied"},
    {"SIS_DISCO_CHEIO", "o disco está cheio", "el disco está lleno", "the disk is full"},
    {"SIS_SOMENTE_LEITURA", "o disco é somente para leitura", "el disco es de solo lectura", "the disk is read-only"},
    {"SIS_NAO_PASTA", "parte do caminho não é uma pasta", "parte de la ruta no es una carpeta",
     "part of the path is not a folder"},
    {"SIS_OUTRO", "erro %1 do sistema", "error %1 del sistema", "system error %1"},
};

// Turns an errno value into the key of its wording. Several numbers may share one key where the
// user would do the same about them, as with EACCES and EPERM.
const char* systemReasonKey(int error)
{
    switch (error) {
    case ENOENT:
        return "SIS_NAO_EXISTE";
    case EACCES:
    case EPERM:
        return "SIS_PERMISSAO";
    case ENOSPC:
#ifdef EDQUOT
    // A used-up quota is told as a full disk. Not every platform defines this number, hence the
    // condition around the case.
    case EDQUOT:
#endif
        return "SIS_DISCO_CHEIO";
    case EROFS:
        return "SIS_SOMENTE_LEITURA";
    case ENOTDIR:
        return "SIS_NAO_PASTA";
    // The text under this key is the only system reason with a %1 in it, which
    // closingReportFailure() fills with the number.
    default:
        return "SIS_OUTRO";
    }
}

// Registers both tables under their keys. closingReportFailure() looks the same keys up later, so
// a row left out here would leave it without a wording.
void addClosingReportReasons(lang::LangComponent& t)
{
    for (const Worded& w : kReportReasons)
        t.addString(QString::fromLatin1(w.key), texts(w.pt, w.es, w.en));
    for (const Worded& w : kSystemReasons)
        t.addString(QString::fromLatin1(w.key), texts(w.pt, w.es, w.en));
}

// Language 2 is Spanish and 3 is English; every other number, 1 and 0 included, gives Portuguese.
// It serves the grid captions, which are not held by the component.
QString pick(const char* pt, const char* es, const char* en, int language)
{
    return QString::fromUtf8(language == 2 ? es : language == 3 ? en : pt);
}

} // namespace

// The keys are the names of the screen's components, so a component that is renamed needs its line
// here renamed with it. Texts that belong to no single component go in as strings at the end.
void LotDetailTexts::addCaptions(lang::LangComponent& t)
{
    t.addCaption(QString(), texts("Detalhe Solicitação de Compra ", "Detalle Solicitud de Compra ",
                                  "Purchase Request Details "));
    t.addCaption(QStringLiteral("lblLote"), texts("Lote", "Lote", "Lot"));
    t.addCaption(QStringLiteral("lblEmpresa"), texts("Empresa", "Empresa", "Company"));
    t.addCaption(QStringLiteral("lblData"), texts("Data", "Fecha", "Date"));
    t.addCaption(QStringLiteral("lblDescricao"), texts("Descrição", "Descripción", "Description"));
    t.addCaption(QStringLiteral("lblAlmoxarifado"), texts("Almoxarifado", "Almacén", "Warehouse"));
    t.addCaption(QStringLiteral("lblSolicitante"), texts("Solicitante", "Solicitante", "Requester"));
    t.addCaption(QStringLiteral("lblOrdemServico"), texts("Ordem Serviço", "Orden de Servicio", "Service Order"));
    t.addCaption(QStringLiteral("dbchkPrioridadeCompra"),
                 texts("Prioridade Compra", "Prioridad de Compra", "Purchase Priority"));
    t.addCaption(QStringLiteral("lblUsoInterno"), texts("Uso Interno", "Uso Interno", "Internal Use"));
    t.addCaption(QStringLiteral("rdgTipoSolicitacao"),
                 texts("Tipo Solicitação", "Tipo de Solicitud", "Request Type"));
    t.addCaption(QStringLiteral("grpSituacao"), texts("Situação", "Situación", "Status"));
    t.addCaption(QStringLiteral("lblUsuarioFechamento"), texts("Usuário: ", "Usuario: ", "User: "));
    t.addCaption(QStringLiteral("lblDataFechamento"), texts("Data: ", "Fecha: ", "Date: "));
    t.addCaption(QStringLiteral("btnAdicionarSolicitacao"), texts("Adicionar", "Agregar", "Add"));
    t.addCaption(QStringLiteral("btnModificaSolicitacao"), texts("Modificar", "Modificar", "Change"));
    t.addCaption(QStringLiteral("btnExcluiSolicitacao"), texts("Excluir", "Borrar", "Delete"));
    // The ampersand stands before the shortcut letter, and each language marks its own: the same
    // entry has E in &Exclui, B in &Borra and D in &Delete. When a wording changes, check that its
    // letter is still free among its neighbours.
    t.addCaption(QStringLiteral("Adiciona1"), texts("&Adiciona", "&Agrega", "&Add"));
    t.addCaption(QStringLiteral("Modifica1"), texts("&Modifica", "&Modifica", "&Change"));
    t.addCaption(QStringLiteral("Exclui1"), texts("&Exclui", "&Borra", "&Delete"));
    t.addCaption(QStringLiteral("lblAguardandoAprovacao"),
                 texts("Aguardando Aprovação", "Esperan Aprobación", "Awaiting Approval"));
    t.addCaption(QStringLiteral("lblAprovadas"), texts("Aprovadas", "Aprobadas", "Approved"));
    t.addCaption(QStringLiteral("lblReprovadas"), texts("Reprovadas", "Reprobadas", "Refused"));
    t.addCaption(QStringLiteral("lblEmCompra"), texts("Em Compra", "En Compra", "In Purchasing"));
    t.addCaption(QStringLiteral("lblCompradas"), texts("Compradas", "Compradas", "Purchased"));
    t.addCaption(QStringLiteral("lblBaixadas"), texts("Baixadas", "Descargadas", "Written Off"));
    // The framework's tool bar and menu speak the screen's language too.
    t.addCaption(QStringLiteral("B_Novo"), texts("&Novo", "&Nuevo", "&New"));
    t.addCaption(QStringLiteral("B_Grava"), texts("&Grava", "&Graba", "&Save"));
    t.addCaption(QStringLiteral("B_Sair"), texts("&Sair", "&Salir", "E&xit"));
    // A hint is registered apart from the caption of the same component, so B_Novo, B_Grava and
    // B_Sair have an entry of each kind.
    t.addHint(QStringLiteral("B_Novo"), texts("Gravar e inserir um registro", "Grabar e insertar un registro",
                                              "Save and insert a record"));
    t.addHint(QStringLiteral("B_Grava"), texts("Gravar e fechar a tela", "Grabar y cerrar la pantalla",
                                               "Save and close the screen"));
    t.addHint(QStringLiteral("B_Sair"), texts("Fechar a janela", "Cerrar la ventana", "Close the window"));
    t.addCaption(QStringLiteral("Novo1"), texts("&Novo", "&Nuevo", "&New"));
    t.addCaption(QStringLiteral("Grava1"), texts("&Grava", "&Graba", "&Save"));
    t.addCaption(QStringLiteral("Sair1"), texts("&Sair", "&Salir", "E&xit"));
    t.addHint(QStringLiteral("btnFecharReabrir"),
              texts("Fechar/Reabrir Solicitação", "Cerrar/Reabrir Solicitud", "Close/Reopen Request"));
    t.addHint(QStringLiteral("btnPesqAlmoxarifado"),
              texts("Pesquisar Almoxarifado", "Buscar Almacén", "Look Up Warehouse"));
    t.addHint(QStringLiteral("btnPesquisaSolicitante"),
              texts("Pesquisar Solicitante", "Buscar Solicitante", "Look Up Requester"));
    t.addHint(QStringLiteral("btnPesquisaOrdemServico"),
              texts("Pesquisar Ordem Serviço", "Buscar Orden de Servicio", "Look Up Service Order"));
    t.addString(QStringLiteral("ITEM_ESTOQUE"), texts("Estoque", "Stock", "Stock"));
    t.addString(QStringLiteral("ITEM_APLICACAO"), texts("Aplicação Direta", "Aplicación Directa", "Direct Use"));
    // Two captions for opposite acts, kept as strings because a single button, btnFecharReabrir,
    // stands for both, as its hint says.
    t.addString(QStringLiteral("CAP_FECHAR"), texts("&Fechar", "&Cerrar", "&Close"));
    t.addString(QStringLiteral("CAP_REABRIR"), texts("&Reabrir", "&Reabrir", "&Reopen"));
}

// Messages are fetched by key, not attached to a component. Where a text contains %1, the marker
// has to survive in all three languages, or the value is lost in the one that lacks it.
void LotDetailTexts::addMessages(lang::LangComponent& t)
{
    t.addString(QStringLiteral("MSG_SEM_ITENS"),
                texts("Náo há itens informados na Solicitação de Compra",
                      "No hay ítems informados en la Solicitud de Compra",
                      "The purchase request has no items"));
    t.addString(QStringLiteral("MSG_FECHAR"),
                texts("Deseja fechar a Solicitação de Compra?", "¿Desea cerrar la Solicitud de Compra?",
                      "Do you want to close the purchase request?"));
    t.addString(QStringLiteral("MSG_REABRIR"),
                texts("Deseja reabrir a Solicitação de Compra?", "¿Desea reabrir la Solicitud de Compra?",
                      "Do you want to reopen the purchase request?"));
    // The status is quoted as the user reads it on the screen; the Portuguese and English words
    // are those of the lblAguardandoAprovacao caption, so a change there has to be repeated here.
    t.addString(QStringLiteral("MSG_REABRIR_RECUSADO"),
                texts("Só é possível reabrir Solicitações de Compra que estejam na situação \"Aguardando Aprovação\".",
                      "Solo es posible reabrir Solicitudes de Compra que estén en la situación \"Esperando Aprobación\".",
                      "Only purchase requests in the \"Awaiting Approval\" status can be reopened."));
    t.addString(QStringLiteral("MSG_SEM_SOLICITACOES"),
                texts("ATENÇÃO! Não existem solicitações para excluir.", "¡ATENCIÓN! No hay solicitudes para borrar.",
                      "ATTENTION! There are no requests to delete."));
    t.addString(QStringLiteral("MSG_ALMOXARIFADO"),
                texts("Almoxarifado não cadastrado!", "¡Almacén no registrado!", "Warehouse not registered!"));
    t.addString(QStringLiteral("MSG_FUNCIONARIO"),
                texts("Funcionário não cadastrado!", "¡Empleado no registrado!", "Employee not registered!"));
    t.addString(QStringLiteral("MSG_ORDEM_SERVICO"),
                texts("Ordem Serviço não cadastrada!", "¡Orden de Servicio no registrada!",
                      "Service order not registered!"));
    t.addString(QStringLiteral("MSG_LINHA_EXCLUIDA"),
                texts("Esta solicitação não existe mais: foi excluída em outra estação.",
                      "Esta solicitud ya no existe: fue borrada en otra estación.",
                      "This request no longer exists: it was deleted at another workstation."));
    // The %1 takes the whole reason put together by closingReportFailure(), path and system reason
    // included. The text also tells the user that the stored report is unchanged, so a closing
    // must not touch that report before the new one has been written.
    t.addString(QStringLiteral("MSG_RELATORIO_FALHOU"),
                texts("A Solicitação de Compra não foi fechada: o relatório de fechamento não pôde ser gravado (%1). "
                      "O relatório guardado antes não foi alterado.",
                      "La Solicitud de Compra no fue cerrada: el informe de cierre no se pudo grabar (%1). "
                      "El informe guardado antes no fue modificado.",
                      "The purchase request was not closed: its closing report could not be written (%1). "
                      "The report stored before was left unchanged."));
    // The %1 is the length limit, put in by whoever shows the message.
    t.addString(QStringLiteral("MSG_TEXTO_CORTADO"),
                texts("Texto cortado em %1 caracteres.", "Texto cortado a %1 caracteres.", "Text cut at %1 characters."));
    addClosingReportReasons(t);
}

// The captions start out in Portuguese; translateLineColumns() replaces them afterwards.
void LotDetailTexts::addLineColumns(grid::TableView& view)
{
    for (const LineColumn& c : lineColumns()) {
        grid::Column& column = view.addColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.pt), c.width);
        // A column of width 0 is added all the same and only made invisible, so its field can
        // still be reached through the grid.
        column.setVisible(c.width > 0);
    }
}

// Can be called again whenever the language or the chart of accounts changes, as it sets each
// caption afresh from the table and never builds on the caption shown before.
void LotDetailTexts::translateLineColumns(grid::TableView& view, int language, bool unifiedChart)
{
    for (const LineColumn& c : lineColumns()) {
        grid::Column* column = view.columnByFieldName(QString::fromLatin1(c.field));
        // A column missing from this view is passed over, and so are the hidden ones, which have
        // no wording.
        if (!column || c.width == 0)
            continue;
        // The comparison is on the characters, not on the pointers. Under the unified chart the
        // caption comes from the three words given here, and the table's own wording is used in
        // all other cases.
        if (qstrcmp(c.field, kAccountField) == 0 && unifiedChart)
            column->setCaption(pick("Conta Contábil", "Cuenta de Mayor", "Ledger Account", language));
        else
            column->setCaption(pick(c.pt, c.es, c.en, language));
    }
}

// Builds the message from the inside out. For NotRead on /tmp/a.pdf with EACCES, the English
// reason is first "the file /tmp/a.pdf could not be read", then gains ": permission denied", and
// at last goes into the brackets of MSG_RELATORIO_FALHOU.
QString LotDetailTexts::closingReportFailure(const lang::LangComponent& t, const ClosingReportFailure& failure)
{
    // The reason's number is the index into the table, which is why the table has to follow the
    // order of the enum.
    QString reason = t.text(QString::fromLatin1(kReportReasons[int(failure.reason())].key)).arg(failure.path());
    // Zero means that the system gave no reason, and the message then ends with the path's
    // sentence.
    if (failure.systemError() != 0) {
        const char* key = systemReasonKey(failure.systemError());
        QString system = t.text(QString::fromLatin1(key));
        // Only this text has a marker; calling arg() on the others would make Qt print a warning.
        // The number is put in before the parts are joined, so a path that itself contains %1 is
        // left as it is.
        if (qstrcmp(key, "SIS_OUTRO") == 0)
            system = system.arg(failure.systemError());
        reason += QStringLiteral(": ") + system;
    }
    return t.text(QStringLiteral("MSG_RELATORIO_FALHOU")).arg(reason);
}
