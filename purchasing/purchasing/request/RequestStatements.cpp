/*
 * Builds the Oracle SQL texts for checking a purchase request, filling its fields and panel, and
 * feeding its lookups; nothing is run here. Parameters are bound and columns read by name, so the
 * parameter names and aliases are a contract with the callers. The constants at the top are pieces
 * that several statements join together, and they rely on fixed table aliases such as M, E and A.
 * The allowed-accounts statement is kept as a list of lines because RequestAccountRules blanks its
 * last line and lookupContaContabil rewrites parts of it. A change to the wording of those lines
 * or of accountOfCompany must keep both uses working.
 */
#include "purchasing/request/RequestStatements.h"

namespace {

// Expects the material under the alias M and adds its group as G. A group is identified by family
// and group code together, so both must be in the join.
const QString kMaterialGroup = QStringLiteral(
    "  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n");
// Joins the group's user rows as U. It does not pick the user: the statement must add the test on
// U.USUARIO in its WHERE, or a material would appear once for every user of its group.
const QString kUserGroup = QStringLiteral(
    "  JOIN TALVO_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND U.CODIGO_GRUPO = M.CODIGO_GRUPO\n");
// Supplies the FROM clause with E, A, EA and M, one row per stock record, so a material held in
// several places repeats and the statements built on it select DISTINCT. The address is a LEFT
// JOIN so that records without one are kept.
const QString kStockRecords = QStringLiteral(
    "  FROM TALVO_MAT.ESTOQUE E\n"
    "  JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
    "  LEFT JOIN TALVO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO\n"
    "  JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n");
// A material is blocked when the latest entry of its history says so; one without
// history counts as released ('D'). Two entries of the same day: the released one
// wins (MAX of 'B' and any other letter), so a same-day release is not undone.
const QString kNotBlocked = QStringLiteral(
    "   AND 'B' <>  NVL((SELECT MAX(H.TIPO) FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
    "                    WHERE H.CODIGO_MATERIAL = M.CODIGO_MATERIAL\n"
    "                      AND H.DATA = (SELECT MAX(H2.DATA) FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H2\n"
    "                                     WHERE H2.CODIGO_MATERIAL = M.CODIGO_MATERIAL)),'D')\n");
// Correlated with the warehouse under the alias A. It asks only for a stock record, whatever its
// quantity. It starts with AND and has no closing line break, so it goes last, after an existing
// WHERE.
const QString kWarehouseHasStock = QStringLiteral(
    "   AND EXISTS (SELECT 1 FROM TALVO_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO )");

} // namespace

// Gives a row only when the material exists, its group is active and the user may request
// purchases for that group; an empty result does not tell which of these failed. The user is
// Oracle's USER, the session's own, so there is no user parameter to bind.
QString RequestStatements::validacao()
{
    return QStringLiteral("SELECT /*PRG #1598*/ M.CODIGO_MATERIAL\n"
                          "  FROM TALVO_MAT.MATERIAL M\n")
        + kMaterialGroup + kUserGroup
        + QStringLiteral(" WHERE M.CODIGO_MATERIAL = :cod_material\n"
                         "   AND G.ATIVO = 1\n"
                         "   AND U.USUARIO = TRIM(USER)\n"
                         "   AND U.SOLICITA_COMPRA = 1");
}

// GRUPO_ATIVO is returned and not filtered on, so the caller can tell an inactive group from an
// unknown material. Unit and identification are LEFT JOINs: a material without them still gives
// its row, with EFETUA_COMPRA as 0.
QString RequestStatements::pesquisaMaterial()
{
    return QStringLiteral(
        "SELECT /*PRG #1598*/ M.NOME MATERIAL, M.CODIGO_FAMILIA, F.NOME FAMILIA, M.CODIGO_GRUPO, G.NOME GRUPO,\n"
        "       UM.DESCRICAO UNIDADE_MEDIDA, G.ATIVO GRUPO_ATIVO, NVL(I.COMPRA,0) EFETUA_COMPRA\n"
        "  FROM TALVO_MAT.MATERIAL M\n"
        "  JOIN TALVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        "  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "  LEFT JOIN TALVO_MAT.UNIDADE_MEDIDA UM ON UM.CODIGO_UNIDADE_MEDIDA = M.CODIGO_UNIDADE_MEDIDA\n"
        "  LEFT JOIN TALVO_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO\n"
        " WHERE M.CODIGO_MATERIAL = :material");
}

// A null lead time reads as 0, but an unknown material still gives no row.
QString RequestStatements::leadTime()
{
    return QStringLiteral("SELECT /*PRG #1598*/ NVL(LEAD_TIME,0) LEAD_TIME FROM TALVO_MAT.MATERIAL"
                          " WHERE CODIGO_MATERIAL = :material");
}

// Gives one row in every case, with 0 for a group without configuration, which is why
// proposeForMaterial can read it unchecked.
QString RequestStatements::checagem()
{
    return QStringLiteral("SELECT /*PRG #1598*/ COUNT(*) CONTADOR FROM TALVO_MAT.GRUPO_OBJETO_EMPENHO"
                          " WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo");
}

// The group's own commitment, kept in the group's row; it can be null even when the group exists.
QString RequestStatements::checagem2()
{
    return QStringLiteral("SELECT /*PRG #1598*/ CODIGO_EMPENHO FROM TALVO_MAT.GRUPO"
                          " WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo");
}

// Looks for one commitment in the group's configuration. fillCostObjectFromGroup reads the cost
// object from it, while proposeForPrefilled only wants to know whether the commitment is there.
QString RequestStatements::checagem3()
{
    return QStringLiteral("SELECT /*PRG #1598*/ CODIGO_EMPENHO, CODIGO_OBJETO_CUSTO FROM TALVO_MAT.GRUPO_OBJETO_EMPENHO"
                          " WHERE CODIGO_FAMILIA = :familia AND CODIGO_GRUPO = :grupo AND CODIGO_EMPENHO = :empenho");
}

QString RequestStatements::contaContabil()
{
    // Correlated with the account under the alias CC, and shared by the count and the single
    // object so that both look at the same rows.
    const QString allowedObjects = QStringLiteral(
        "FROM TALVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = CC.CODIGO_CONTA_CONTABIL");
    // Gives the linked cost object only when there is exactly one: object 7 alone gives 7, objects
    // 7 and 9 give NULL, and so does none. MIN is there to reduce the subquery to one value; with
    // a count of 1 it is the object itself.
    const QString onlyObject = QStringLiteral("DECODE((SELECT COUNT(*) ") + allowedObjects
        + QStringLiteral("), 1, (SELECT MIN(X.CODIGO_OBJETO_CUSTO) ") + allowedObjects + QStringLiteral("), NULL)");
    // An account is tied to a commitment by CONTA holding the commitment's code. With no single
    // object the description's subquery compares with NULL, finds nothing and gives a null
    // DESCRICAO. accountOfCompany adds :CODIGO_EMPRESA in capitals next to :codigo_empresa, and
    // the rules bind only the latter, so this relies on parameter names ignoring case, as Oracle's
    // do.
    return QStringLiteral("SELECT /*PRG #1598*/ E.CODIGO_EMPENHO, CC.POSSUI_CENTRO_CUSTO,\n"
                          "       (SELECT COUNT(*) ")
        + allowedObjects + QStringLiteral(") POSSUI_OBJETO_CUSTO,\n       ") + onlyObject
        + QStringLiteral(" CODIGO_OBJETO_CUSTO,\n"
                         "       CC.CODIGO_CONTA_CONTABIL, CC.CONTA,\n"
                         "       (SELECT OC.DESCRICAO FROM TALVO_GER.OBJETO_CUSTO OC WHERE OC.CODIGO_OBJETO_CUSTO = ")
        + onlyObject
        + QStringLiteral(") DESCRICAO\n"
                         "  FROM TALVO_FIS.CONTA_CONTABIL CC\n"
                         "  JOIN TALVO_GER.EMPENHO E ON E.CODIGO_EMPENHO = CC.CONTA\n"
                         " WHERE CC.CONTA = :codigo_empenho\n   AND ")
        + accountOfCompany(QStringLiteral(":codigo_empresa"));
}

// The account belongs to the company or to a company the company is a branch of.
QString RequestStatements::accountOfCompany(const QString& companyTest)
{
    // Needs the account under the alias CC. If company 5 is a branch of company 2, a request of
    // company 5 accepts accounts of 5 and of 2. Only the direct comparison takes the argument; the
    // branch part keeps the request's company even when "1" is passed. The outer brackets keep the
    // OR together when the text follows an AND.
    return QStringLiteral("(CC.CODIGO_EMPRESA = %1 OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA"
                          " FROM TALVO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA))")
        .arg(companyTest);
}

// The commitments configured on the group's "Consumo" tab and the group's own.
QString RequestStatements::configuredCommitments()
{
    // The brackets let the text stand as a table in a FROM, where the callers name it GC. UNION
    // removes a commitment that is both configured and the group's own, and a group without its
    // own commitment adds no null row.
    return QStringLiteral(
        "(SELECT GOE.CODIGO_EMPENHO FROM TALVO_MAT.GRUPO_OBJETO_EMPENHO GOE\n"
        "   LEFT JOIN TALVO_GER.OBJETO_CUSTO OCG ON OCG.CODIGO_OBJETO_CUSTO = GOE.CODIGO_OBJETO_CUSTO\n"
        "  WHERE GOE.CODIGO_FAMILIA = :CODIGO_FAMILIA AND GOE.CODIGO_GRUPO = :CODIGO_GRUPO\n"
        " UNION\n"
        " SELECT GR.CODIGO_EMPENHO FROM TALVO_MAT.GRUPO GR\n"
        "  WHERE GR.CODIGO_FAMILIA = :CODIGO_FAMILIA AND GR.CODIGO_GRUPO = :CODIGO_GRUPO AND GR.CODIGO_EMPENHO IS NOT NULL)");
}

// The first part offers the company's accounts, marked '0', and only while the group has no usable
// commitment of its own; the second offers the group's, marked '1'. So a group whose commitments
// 10 and 20 have accounts that pass both company tests lists just those two, and a group with none
// lists the company's. refuseAccount picks its message from this mark. The first line, the last
// line and the accountOfCompany texts are changed by callers, so they must keep their place and
// wording.
QStringList RequestStatements::verificaContaContabil()
{
    // Lets through only accounts for which POSSUI_FILHOS gives 0. The same condition goes into all
    // three existence tests below, so the two parts agree on which accounts can be used.
    const QString postable = QStringLiteral("TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0");
    // The existence test of the first part names company 1 where the second names
    // the request's company: the list the suite has always shown.
    return {
        QStringLiteral("SELECT /*PRG #1598*/ * FROM ("),
        QStringLiteral("SELECT E.DESCRICAO \"DESCRIÇÃO\", E.CODIGO_EMPENHO \"CÓDIGO\", '0' MENSAGEM"),
        QStringLiteral("  FROM TALVO_GER.EMPENHO E"),
        QStringLiteral(" WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"),
        QStringLiteral("   AND EXISTS (SELECT 1 FROM TALVO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO AND ")
            + postable + QStringLiteral(" AND ") + accountOfCompany(QStringLiteral(":CODIGO_EMPRESA")) + QStringLiteral(")"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM ") + configuredCommitments()
            + QStringLiteral(" GC JOIN TALVO_FIS.CONTA_CONTABIL CC ON CC.CONTA = GC.CODIGO_EMPENHO WHERE ") + postable
            + QStringLiteral(" AND ") + accountOfCompany(QStringLiteral("1")) + QStringLiteral(")"),
        QStringLiteral("UNION"),
        QStringLiteral("SELECT E.DESCRICAO \"DESCRIÇÃO\", E.CODIGO_EMPENHO \"CÓDIGO\", '1' MENSAGEM"),
        QStringLiteral("  FROM ") + configuredCommitments() + QStringLiteral(" GC"),
        QStringLiteral("  JOIN TALVO_GER.EMPENHO E ON E.CODIGO_EMPENHO = GC.CODIGO_EMPENHO"),
        QStringLiteral(" WHERE EXISTS (SELECT 1 FROM TALVO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = GC.CODIGO_EMPENHO AND ")
            + postable + QStringLiteral(" AND ") + accountOfCompany(QStringLiteral(":CODIGO_EMPRESA")) + QStringLiteral(")"),
        QStringLiteral(")"),
        verificaContaContabilLastLine(),
    };
}

// Filters the outer SELECT, which sees only the alias. Being quoted and accented, the alias must
// be spelled exactly as in the inner parts. The line has to stay a complete clause of its own,
// since it is blanked or removed whole.
QString RequestStatements::verificaContaContabilLastLine()
{
    return QStringLiteral("WHERE \"CÓDIGO\" = :CODIGO_EMPENHO");
}

// A row means the user may work with the company. An unknown company and one without permission
// both come back empty.
QString RequestStatements::permissaoEmpresa()
{
    return QStringLiteral("SELECT /*PRG #1598*/ E.CODIGO_EMPRESA FROM TALVO_FIS.EMPRESA E"
                          " WHERE E.CODIGO_EMPRESA = :p_codigo_empresa AND talvo.permissao_empresa(e.codigo_empresa) = 1");
}

// The warehouse must belong to the given company and have a stock record; the name is returned for
// display, and no row means the code is not accepted.
QString RequestStatements::almoxarifado()
{
    return QStringLiteral("SELECT /*PRG #1598*/ A.NOME FROM TALVO_MAT.V_ALMOXARIFADO A\n"
                          " WHERE A.CODIGO_EMPRESA = :codigo_empresa AND A.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n")
        + kWarehouseHasStock;
}

// Each switch adds one condition. :codigo_almoxarifado exists only with withWarehouse, so it may
// be bound only then. Without it, a material kept in two warehouses gives two rows, one for each.
QString RequestStatements::materialNoAlmoxarifado(bool onlyStock, bool withWarehouse)
{
    // M.NOME has to stay in the list: Oracle refuses to order a SELECT DISTINCT by a column that
    // is not selected.
    QString sql = QStringLiteral("SELECT DISTINCT /*PRG #1598*/ M.CODIGO_FAMILIA, M.CODIGO_GRUPO, M.CODIGO_MATERIAL,"
                                 " A.CODIGO_ALMOXARIFADO, nvl(M.aplicacao_direta,0)aplicacao_direta, M.TIPO_MATERIAL, M.NOME\n")
        + kStockRecords
        + QStringLiteral("  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO"
                         " AND G.ATIVO = 1\n"
                         " WHERE M.CODIGO_MATERIAL = :codigo_material\n");
    // A null APLICACAO_DIRETA counts as 0, so such materials are kept as stock ones.
    if (onlyStock)
        sql += QStringLiteral("   AND nvl(M.APLICACAO_DIRETA,0) = 0\n");
    if (withWarehouse)
        sql += QStringLiteral("   AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n");
    return sql + QStringLiteral(" ORDER BY M.NOME");
}

QString RequestStatements::funcionario()
{
    return QStringLiteral("SELECT /*PRG #1598*/ NOME FROM TALVO_RH.FUNCIONARIO WHERE CODIGO_FUNCIONARIO = :funcionario");
}

// An order already closed or pre-closed gives no row, just like an unknown one. lookupOrdemServico
// has the same two conditions, so the orders it lists pass here.
QString RequestStatements::ordemServico()
{
    return QStringLiteral("SELECT /*PRG #1598*/ os.descricao_ordem_servico FROM TALVO_MAN.ORDEM_SERVICO os"
                          " WHERE os.sequencial_ordem_servico = :sequencial_ordem_servico"
                          " AND os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL");
}

// ATIVO is returned and not filtered on, so that commitmentRule can give one message for an
// unknown commitment and another for an inactive one.
QString RequestStatements::empenho()
{
    return QStringLiteral("SELECT /*PRG #1598*/ Codigo_Empenho, ativo FROM TALVO_GER.EMPENHO WHERE CODIGO_EMPENHO = :empenho");
}

// ATIVO is returned for the same reason as in empenho: costObjectRule tells a missing cost object
// from an inactive one.
QString RequestStatements::objetoCusto()
{
    return QStringLiteral("SELECT /*PRG #1598*/ Codigo_Objeto_Custo, ativo FROM TALVO_GER.OBJETO_CUSTO"
                          " WHERE CODIGO_OBJETO_CUSTO = :objeto");
}

// The name is compared without regard to case. verificaPermissaoEmpenho reads the column by
// position, so it must stay the first one.
QString RequestStatements::permissaoEmpenho()
{
    return QStringLiteral("SELECT /*PRG #1598*/ f.alterar_empenho_solicit_compra FROM TALVO_RH.FUNCIONARIO f"
                          " WHERE UPPER(f.Username) = UPPER(:username)");
}

QString RequestStatements::aplicacaoDireta()
{
    return QStringLiteral("SELECT /*PRG #1598*/ nvl(APLICACAO_DIRETA,0) APLICACAO_DIRETA, TIPO_MATERIAL"
                          " FROM TALVO_MAT.MATERIAL WHERE CODIGO_MATERIAL = :material");
}

QString RequestStatements::familiaGrupo()
{
    return QStringLiteral("SELECT /*PRG #1598*/ CODIGO_FAMILIA, CODIGO_GRUPO FROM TALVO_MAT.MATERIAL"
                          " WHERE CODIGO_MATERIAL = :material");
}

QString RequestStatements::painelEstoque()
{
    // A warehouse of 0 means no choice was made: the stock record's warehouse is used, or the
    // material's own when the record has none. It fills %1 in both places below, for the current
    // stock and for the pending requests.
    const QString warehouse = QStringLiteral(
        "DECODE(:codigo_almoxarifado, 0, NVL(e.codigo_almoxarifado, m.codigo_almoxarifado), :codigo_almoxarifado)");
    // On 15 March the current consumption runs from 1 March to now and the previous one from 1
    // February to the last day of February. Both use the company of the material's own warehouse,
    // not the request's. Minimum and maximum come from the stock record and fall back to the
    // material when null. With warehouse 0 only the record of the material's own warehouse is
    // kept, and a material without an active stock record gives no row.
    return QStringLiteral("SELECT /*prg #1597*/\n"
                          "  talvo_mat.estoque_atual_almoxarifado(m.codigo_material, %1, sysdate) ESTOQUE_ATUAL,\n"
                          "  nvl(e.estoque_minimo, m.estoque_minimo) ESTOQUE_MINIMO,\n"
                          "  nvl(e.estoque_maximo, m.estoque_maximo) ESTOQUE_MAXIMO,\n"
                          "  talvo_mat.saidas(m.codigo_material, TRUNC(sysdate,'MM'), sysdate, a.codigo_empresa) CONSUMO_ATUAL,\n"
                          "  talvo_mat.saidas(m.codigo_material, ADD_MONTHS(TRUNC(sysdate,'MM'),-1), TRUNC(sysdate,'MM')-1,"
                          " a.codigo_empresa) CONSUMO_ANTERIOR,\n"
                          "  NVL(talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(m.codigo_material, :data_solicitacao,"
                          " a.codigo_empresa),0) CONSUMO_TRIMESTRAL,\n"
                          "  NVL(talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao(m.codigo_material, %1, :codigo_empresa,"
                          " :data_solicitacao, :ano_solicitacao, :numero_solicitacao),0) SOLICITACOES_PENDENTES,\n"
                          "  NVL(talvo_mat.pkg_ordem_compra.quantidade_pendente(m.codigo_material, :codigo_empresa),0)"
                          " ORDENS_PENDENTES,\n"
                          "  NVL(talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(m.codigo_material, :data_solicitacao,"
                          " :codigo_empresa),0) PRECO_ULTIMA_COMPRA\n"
                          "  FROM talvo_mat.material m\n"
                          "  JOIN talvo_mat.almoxarifado a ON m.codigo_almoxarifado = a.codigo_almoxarifado\n"
                          "  LEFT JOIN talvo_mat.estoque e ON e.codigo_material = m.codigo_material\n"
                          " WHERE m.codigo_material = :codigo_material\n"
                          "   AND nvl(e.codigo_almoxarifado,m.codigo_almoxarifado) = decode(:codigo_almoxarifado, 0,"
                          " m.codigo_almoxarifado, :codigo_almoxarifado)\n"
                          "   AND e.ativo = 1")
        .arg(warehouse);
}

// Uses the same permission function as permissaoEmpresa, so a company picked from this list also
// passes that check.
QString RequestStatements::lookupEmpresa()
{
    return QStringLiteral("SELECT /*PRG #1598*/ empresa.codigo_empresa \"Código\", empresa.razao_social \"Razão Social\""
                          " FROM TALVO_FIS.EMPRESA empresa WHERE talvo.permissao_empresa(empresa.codigo_empresa) = 1");
}

// Has the same source and conditions as almoxarifado, without the code, so what is listed here is
// accepted there. The company must be bound first.
QString RequestStatements::lookupAlmoxarifado()
{
    return QStringLiteral("SELECT /*PRG #1598*/ A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\""
                          " FROM TALVO_MAT.V_ALMOXARIFADO A WHERE A.CODIGO_EMPRESA = :codigo_empresa\n")
        + kWarehouseHasStock;
}

// With fromStock the list starts from the stock records of one warehouse, and :codigo_almoxarifado
// must be bound; without it the list covers the materials table and has no such parameter.
// DISTINCT is needed only for the stock records, where a material can repeat.
QString RequestStatements::lookupMaterial(bool fromStock, bool onlyStock)
{
    QString sql = fromStock ? QStringLiteral("SELECT DISTINCT /*PRG #1598*/ M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\"\n")
                                  + kStockRecords
                            : QStringLiteral("SELECT /*PRG #1598*/ M.CODIGO_MATERIAL \"Código\", M.NOME \"Descrição\"\n"
                                             "  FROM TALVO_MAT.MATERIAL M\n");
    // Both starts supply the alias M, so the same joins fit either. kNotBlocked begins with AND,
    // so it must come after the WHERE.
    sql += kMaterialGroup + kUserGroup
        + QStringLiteral(" WHERE G.ATIVO = 1\n"
                         "   AND U.USUARIO = TRIM(USER)\n"
                         "   AND U.SOLICITA_COMPRA = 1\n")
        + kNotBlocked;
    if (fromStock)
        sql += QStringLiteral("   AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n");
    // Leaves out direct-application materials; it works with either start because the column
    // belongs to the material.
    if (onlyStock)
        sql += QStringLiteral("   AND nvl(M.APLICACAO_DIRETA,0) = 0\n");
    return sql + QStringLiteral(" ORDER BY M.NOME");
}

QString RequestStatements::lookupFuncionario()
{
    return QStringLiteral("SELECT /*PRG #1598*/ codigo_funcionario \"Código\", nome \"Nome\" FROM TALVO_RH.FUNCIONARIO");
}

// Lists only orders neither closed nor pre-closed, the latest opened first.
QString RequestStatements::lookupOrdemServico()
{
    return QStringLiteral("SELECT /*PRG #1598*/ os.sequencial_ordem_servico \"Código\", os.data_abertura \"Data Abertura\","
                          " os.descricao_ordem_servico \"Descrição\" FROM TALVO_MAN.ORDEM_SERVICO os"
                          " WHERE os.data_pre_encerramento IS NULL AND os.data_encerramento IS NULL"
                          " order by os.data_abertura desc");
}

// Applies the same two tests on the commitment as the first part of verificaContaContabil, but
// does not look at accounts, company or group.
QString RequestStatements::lookupEmpenho()
{
    return QStringLiteral("SELECT /*PRG #1598*/ CODIGO_EMPENHO \"Código\", DESCRICAO \"Descrição\" FROM TALVO_GER.EMPENHO"
                          " WHERE ATIVO = 1 AND TIPO_EMPENHO_FINANCEIRO = 1");
}

// The allowed-accounts list, with the request's company in the existence test of
// the first part where the statement of the rule has company 1.
QString RequestStatements::lookupContaContabil()
{
    QStringList lines = verificaContaContabil();
    // Drops the filter on one code, and with it the :CODIGO_EMPENHO parameter, so the dialog shows
    // the complete list.
    lines.removeLast();
    // The replacement works on the text: it finds its place only because the statement was built
    // with the same accountOfCompany("1"). Only the line with the NOT EXISTS test contains it; the
    // others stay as they are.
    for (QString& line : lines)
        line.replace(accountOfCompany(QStringLiteral("1")), accountOfCompany(QStringLiteral(":CODIGO_EMPRESA")));
    // Takes the place of the "SELECT * FROM (" line, so the opening bracket must be repeated here.
    // MENSAGEM is left out because the list has no use for it.
    lines.first() = QStringLiteral("SELECT /*PRG #1598*/ \"CÓDIGO\" \"Código\", \"DESCRIÇÃO\" \"Descrição\" FROM (");
    return lines.join(QLatin1Char('\n'));
}

QString RequestStatements::lookupObjetoCusto(bool onlyAccountObjects)
{
    // Offers the active cost objects the user is linked to, either through the employee link table
    // or as the one in the employee's own record. The brackets around the two tests matter,
    // because the condition added below must apply to both.
    QString sql = QStringLiteral(
        "SELECT DISTINCT /*PRG #1598*/ O.CODIGO_OBJETO_CUSTO \"Código\", O.DESCRICAO \"Descrição\"\n"
        "  FROM TALVO_GER.OBJETO_CUSTO O\n"
        " WHERE O.Ativo = 1\n"
        "   AND (O.CODIGO_OBJETO_CUSTO IN (SELECT OFN.CODIGO_OBJETO_CUSTO FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO OFN\n"
        "                                    JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OFN.CODIGO_FUNCIONARIO\n"
        "                                   WHERE F.UserName = :username)\n"
        "        OR O.CODIGO_OBJETO_CUSTO IN (SELECT F.CODIGO_OBJETO_CUSTO FROM TALVO_RH.FUNCIONARIO F\n"
        "                                   WHERE F.UserName = :username))\n");
    // Adds :codigo_conta_contabil, to be bound only when this switch is on. The result is what
    // both the user and the account allow: with objects 7 and 9 for the user and 9 and 12 for the
    // account, only 9 is listed.
    if (onlyAccountObjects)
        sql += QStringLiteral("   AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM TALVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
                              " WHERE X.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil)\n");
    return sql;
}
