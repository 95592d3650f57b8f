#include "purchasing/attachments/AttachmentSql.h"

// The list leaves the bytes out: they are read by key when an attachment is
// viewed, so a request with large files opens as fast and as small as any.
// Ordered by key, the list shows the files in the order they were added.
QString AttachmentSql::list()
{
    return QStringLiteral(
        "/*PRG #1598*/\n"
        "SELECT ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO, NUMERO_SOLICITACAO, NOME_ARQUIVO, OBSERVACAO,\n"
        "       ENVIAR_FORNECEDOR, USUARIO, DATA\n"
        "  FROM TALVO_MAT.SOLICITACAO_COMPRA_ANEXOS\n"
        " WHERE ANO_SOLICITACAO = :ano_solicitacao\n"
        "   AND NUMERO_SOLICITACAO = :numero_solicitacao\n"
        " ORDER BY ID_SOLICITACAO_COMPRA_ANEXOS");
}

QString AttachmentSql::modify()
{
    return QStringLiteral(
        "/*PRG #1598*/\n"
        "update talvo_mat.solicitacao_compra_anexos\n"
        "   set OBSERVACAO = :OBSERVACAO,\n"
        "       ENVIAR_FORNECEDOR = :ENVIAR_FORNECEDOR\n"
        " where ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS");
}

QString AttachmentSql::remove()
{
    return QStringLiteral(
        "/*PRG #1598*/\n"
        "delete from talvo_mat.solicitacao_compra_anexos\n"
        " where ID_SOLICITACAO_COMPRA_ANEXOS = :OLD_ID_SOLICITACAO_COMPRA_ANEXOS");
}

QString AttachmentSql::insert()
{
    return QStringLiteral(
        "/*PRG #1598*/\n"
        "insert into talvo_mat.solicitacao_compra_anexos\n"
        "  (ID_SOLICITACAO_COMPRA_ANEXOS, ANO_SOLICITACAO, NUMERO_SOLICITACAO, NOME_ARQUIVO, ANEXO,\n"
        "   ENVIAR_FORNECEDOR, USUARIO, DATA)\n"
        "values (:id_solicitacao_compra_anexos, :ano_solicitacao, :numero_solicitacao, :nome_arquivo, :anexo,\n"
        "        1, :usuario, :data)");
}

QString AttachmentSql::content()
{
    return QStringLiteral(
        "/*PRG #1598*/\n"
        "SELECT ANEXO FROM TALVO_MAT.SOLICITACAO_COMPRA_ANEXOS\n"
        " WHERE ID_SOLICITACAO_COMPRA_ANEXOS = :id_solicitacao_compra_anexos");
}
