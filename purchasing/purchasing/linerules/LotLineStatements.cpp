/*
 * Builds the Oracle SQL that checks one line of a purchase lot: its material, cost object,
 * accounts, stock record and approval rules. Nothing is run here; the caller gets the text and
 * binds the parameters named in it. The approval statements are put together from small pieces
 * that share the aliases W, A and V. They compare the line with the lot's reference line, whose
 * statement returns its keys under the names those parameters carry, so its result is needed
 * first. No state is kept between calls.
 */
#include "purchasing/linerules/LotLineStatements.h"

namespace {

// The account belongs to the company or to a company it is a branch of.
const QString kAccountOfCompany = QStringLiteral(
    "(CC.CODIGO_EMPRESA = :codigo_empresa OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM TALVO_FIS.FILIAL FI"
    " WHERE FI.CODIGO_EMPRESA_FILIAL = :codigo_empresa))");
// Needs CONTA_CONTABIL under the alias CC, like the condition above. A null result of the function
// would drop the account.
const QString kLeafAccount = QStringLiteral("TALVO_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0");

// The rules of one key of the company: by cost object or by family and group.
struct RuleTables {
    QString rules;    // the rule table, alias A
    QString values;   // its value rows, alias V
    QString valueKey; // the column that joins them
};

const RuleTables kByCostObject{QStringLiteral("TALVO_GER.ALCADA_WF_CUSTO"), QStringLiteral("TALVO_GER.ALCADA_WF_CUSTO_VALOR"),
                               QStringLiteral("ID_ALCADA_WF_CUSTO")};
const RuleTables kByGroup{QStringLiteral("TALVO_GER.ALCADA_WF_GRUPO"), QStringLiteral("TALVO_GER.ALCADA_WF_GRUPO_VALOR"),
                          QStringLiteral("ID_ALCADA_WF_GRUPO")};

// Gives the part from FROM to the key condition, open at the end so that callers can append
// further AND conditions. The key must name the rule table as A and must not contain " WHERE ",
// which valueRowsOf searches for.
QString rulesOf(const RuleTables& t, const QString& key)
{
    return QStringLiteral(" FROM TALVO_GER.ALCADA_WF W JOIN %1 A ON W.ID_ALCADA_WF = A.ID_ALCADA_WF"
                          " WHERE W.CODIGO_EMPRESA = :codigo_empresa AND %2")
        .arg(t.rules, key);
}

QString levelsOf(const RuleTables& t, const QString& key)
{
    return QStringLiteral("SELECT A.NIVEL_1, A.NIVEL_2, A.NIVEL_3, A.NIVEL_4") + rulesOf(t, key)
           + QStringLiteral(" AND A.ALCADA_VALOR = 0");
}

// ALCADA_VALOR has two roles: on A it is the flag that picks rules by value, on V it is compared
// together with the row's four levels. A flagged rule without value rows gives nothing, as the
// join is an inner one.
QString valueRowsOf(const RuleTables& t, const QString& key)
{
    // For kByGroup this inserts JOIN TALVO_GER.ALCADA_WF_GRUPO_VALOR V ON V.ID_ALCADA_WF_GRUPO =
    // A.ID_ALCADA_WF_GRUPO ahead of the conditions.
    return QStringLiteral("SELECT V.ALCADA_VALOR, V.NIVEL_1, V.NIVEL_2, V.NIVEL_3, V.NIVEL_4")
           + rulesOf(t, key).replace(QStringLiteral(" WHERE "),
                                     QStringLiteral(" JOIN %1 V ON V.%2 = A.%2 WHERE ").arg(t.values, t.valueKey))
           + QStringLiteral(" AND A.ALCADA_VALOR = 1");
}

// One way only: what the line's rules have and the reference's lack.
QString approval(const RuleTables& t, const QString& lineKey, const QString& referenceKey)
{
    // DUAL gives one row even when no rule exists, with the counts at 0. MINUS compares whole rows
    // and takes two nulls as equal. If the line has value rows for 1000 and 5000 and the reference
    // has the same one for 1000 alone, VALORES is 1; the other way round it is 0. A line ruled by
    // levels against a reference ruled by value shows in NIVEIS, since the reference side is then
    // empty.
    return QStringLiteral("SELECT /*PRG #3400*/ (SELECT COUNT(*)") + rulesOf(t, lineKey)
           + QStringLiteral(") EXISTE,\n (SELECT COUNT(*) FROM (") + levelsOf(t, lineKey) + QStringLiteral(" MINUS ")
           + levelsOf(t, referenceKey) + QStringLiteral(")) NIVEIS,\n (SELECT COUNT(*) FROM (") + valueRowsOf(t, lineKey)
           + QStringLiteral(" MINUS ") + valueRowsOf(t, referenceKey) + QStringLiteral(")) VALORES\n FROM DUAL");
}

} // namespace

QString LotLineStatements::ativarAlcadas()
{
    return QStringLiteral("SELECT /*PRG #3401*/ NVL(ATIVAR_ALCADAS_COMPRAS,0) ATIVAR FROM TALVO_MAT.PARAMETRO_MATERIAIS"
                          " WHERE CODIGO_EMPRESA = :codigo_empresa");
}

// The lot parameter stands twice and must carry the same value in both places. An empty lot gives
// no row.
QString LotLineStatements::dadosPrimeiroItemIncluido()
{
    return QStringLiteral(
        "SELECT /*PRG #3402*/ NVL(S.CODIGO_OBJETO_CUSTO_ORCAMENTO,0) OBJETO_REFERENCIA, NVL(M.CODIGO_FAMILIA,0)"
        " FAMILIA_REFERENCIA, NVL(M.CODIGO_GRUPO,0) GRUPO_REFERENCIA, S.*\n"
        "  FROM TALVO_MAT.SOLICITACAO_COMPRA S\n"
        "  JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = S.CODIGO_MATERIAL\n"
        " WHERE S.ID_SOLICITACAO_LOTE = :id_solicitacao_lote\n"
        "   AND S.NUMERO_SOLICITACAO = (SELECT MIN(X.NUMERO_SOLICITACAO) FROM TALVO_MAT.SOLICITACAO_COMPRA X"
        " WHERE X.ID_SOLICITACAO_LOTE = :id_solicitacao_lote)");
}

// Both keys stand in one statement, hence the separate parameter names. A null bound for :objeto
// matches no rule, so EXISTE is 0.
QString LotLineStatements::alcadasPorObjetoCusto()
{
    return approval(kByCostObject, QStringLiteral("A.CODIGO_OBJETO_CUSTO = :objeto"),
                    QStringLiteral("A.CODIGO_OBJETO_CUSTO = :objeto_referencia"));
}

// A group is identified by family and code together; the group code alone could match a group of
// another family.
QString LotLineStatements::alcadasPorFamiliaGrupo()
{
    return approval(kByGroup, QStringLiteral("A.CODIGO_FAMILIA = :familia AND A.CODIGO_GRUPO = :grupo"),
                    QStringLiteral("A.CODIGO_FAMILIA = :familia_referencia AND A.CODIGO_GRUPO = :grupo_referencia"));
}

// USER is the database login of the session, so the result depends on who is connected and not on
// a parameter. DISTINCT folds several stock rows of the material in the warehouse into one.
QString LotLineStatements::materialNoAlmoxarifado(bool stockLine)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT /*PRG #3403*/ M.CODIGO_MATERIAL\n"
        "  FROM TALVO_MAT.ESTOQUE E\n"
        "  JOIN TALVO_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
        "  LEFT JOIN TALVO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO\n"
        "  JOIN TALVO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL\n"
        "  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "  JOIN TALVO_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = G.CODIGO_FAMILIA AND U.CODIGO_GRUPO = G.CODIGO_GRUPO\n"
        " WHERE E.CODIGO_MATERIAL = :codigo_material\n"
        "   AND E.CODIGO_ALMOXARIFADO = :codigo_almoxarifado\n"
        "   AND G.ATIVO = 1\n"
        "   AND U.USUARIO = TRIM(USER)\n"
        "   AND U.SOLICITA_COMPRA = 1\n"
        "   AND M.TIPO_MATERIAL IN ('M', 'S')");
    // A null APLICACAO_DIRETA counts as 0, so such a material still passes for a stock line.
    if (stockLine)
        sql += QStringLiteral("\n   AND NVL(M.APLICACAO_DIRETA,0) = 0");
    return sql;
}

// NOT EXISTS makes the two halves exclude each other, and both answer in the column TIPO, so the
// caller reads one column either way. The newest entry is the one with the highest id.
QString LotLineStatements::materialBloqueado()
{
    return QStringLiteral(
        "SELECT /*PRG #3404*/ H.TIPO FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H\n"
        " WHERE H.CODIGO_MATERIAL = :codigo_material\n"
        "   AND H.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)"
        " FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H2 WHERE H2.CODIGO_MATERIAL = :codigo_material)\n"
        "UNION ALL\n"
        "SELECT M.SITUACAO TIPO FROM TALVO_MAT.MATERIAL M\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material\n"
        "   AND NOT EXISTS (SELECT 1 FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H3 WHERE H3.CODIGO_MATERIAL = :codigo_material)");
}

// No row means that the material does not exist or that the user may not request its group; the
// two cannot be told apart. An inactive group still gives a row, unlike in materialNoAlmoxarifado,
// so the caller can tell that case by GRUPO_ATIVO.
QString LotLineStatements::materialPermitido()
{
    return QStringLiteral(
        "SELECT /*PRG #3405*/ M.NOME MATERIAL, F.CODIGO_FAMILIA, F.NOME FAMILIA, G.CODIGO_GRUPO, G.NOME GRUPO,"
        " G.ATIVO GRUPO_ATIVO, NVL(M.APLICACAO_DIRETA,0) APLICACAO_DIRETA\n"
        "  FROM TALVO_MAT.MATERIAL M\n"
        "  JOIN TALVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        "  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "  JOIN TALVO_MAT.GRUPO_USUARIO U ON U.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND U.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material\n"
        "   AND U.USUARIO = TRIM(USER)\n"
        "   AND U.SOLICITA_COMPRA = 1");
}

QString LotLineStatements::unidadeDefault()
{
    return QStringLiteral("SELECT /*PRG #3406*/ UNIDADE_MEDIDA_CONVERSAO FROM TALVO_MAT.CONVERSAO_UNIDADE"
                          " WHERE CODIGO_MATERIAL = :codigo_material AND UNIDADE_DEFAULT = 1");
}

// SYSDATE is the database server's clock, not the workstation's. CONFIRMA and COMPRA read 0 both
// for null flags and for a material without identification; CODIGO_IDENTIFICACAO tells these
// apart.
QString LotLineStatements::liberacaoCompra()
{
    return QStringLiteral(
        "SELECT /*PRG #3407*/ SYSDATE DATA_APROVACAO, I.CODIGO_IDENTIFICACAO, NVL(I.CONFIRMA,0) CONFIRMA,"
        " NVL(I.COMPRA,0) COMPRA, M.DATA_VISTO, G.ATIVO GRUPO_ATIVO, F.CODIGO_FAMILIA, F.NOME FAMILIA, G.CODIGO_GRUPO,"
        " G.NOME GRUPO\n"
        "  FROM TALVO_MAT.MATERIAL M\n"
        "  LEFT JOIN TALVO_MAT.IDENTIFICACAO I ON I.CODIGO_IDENTIFICACAO = M.CODIGO_IDENTIFICACAO\n"
        "  JOIN TALVO_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA\n"
        "  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material");
}

// The commitment code is matched to the account's CONTA, not to its CODIGO_CONTA_CONTABIL. An
// account that is not a leaf gives no row.
QString LotLineStatements::possuiCentroCusto()
{
    return QStringLiteral("SELECT /*PRG #3408*/ CC.POSSUI_CENTRO_CUSTO FROM TALVO_GER.EMPENHO E\n"
                          "  JOIN TALVO_FIS.CONTA_CONTABIL CC ON E.CODIGO_EMPENHO = CC.CONTA\n"
                          " WHERE E.CODIGO_EMPENHO = :codigo_empenho\n   AND ")
           + kAccountOfCompany + QStringLiteral("\n   AND ") + kLeafAccount;
}

QString LotLineStatements::funcionario()
{
    return QStringLiteral("SELECT /*PRG #3409*/ F.CODIGO_FUNCIONARIO, F.CODIGO_OBJETO_CUSTO FROM TALVO_RH.FUNCIONARIO F"
                          " WHERE UPPER(F.USERNAME) = UPPER(:username)");
}

// The first half reads the cost objects listed for the employee, the second the employee's own
// one. A cost object found in both gives two rows, so what counts is whether a row comes.
QString LotLineStatements::objetoCustoDoUsuario()
{
    return QStringLiteral(
        "SELECT /*PRG #3410*/ OFN.CODIGO_OBJETO_CUSTO FROM TALVO_GER.OBJETO_CUSTO_FUNCIONARIO OFN\n"
        "  JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = OFN.CODIGO_FUNCIONARIO\n"
        " WHERE UPPER(F.USERNAME) = UPPER(:username) AND OFN.CODIGO_OBJETO_CUSTO = :objeto\n"
        "UNION ALL\n"
        "SELECT F.CODIGO_OBJETO_CUSTO FROM TALVO_RH.FUNCIONARIO F\n"
        " WHERE UPPER(F.USERNAME) = UPPER(:username) AND F.CODIGO_OBJETO_CUSTO = :objeto");
}

QString LotLineStatements::objetoCustoDaConta()
{
    return QStringLiteral(
        "SELECT /*PRG #3411*/ O.CODIGO_OBJETO_CUSTO FROM TALVO_FIS.CONTA_CONTABIL_OBJETO_CUSTO X\n"
        "  JOIN TALVO_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO\n"
        " WHERE X.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil AND O.CODIGO_OBJETO_CUSTO = :objeto AND O.ATIVO = 1");
}

// EXISTS, unlike a join, does not repeat the commitment when both the company and the one it is a
// branch of have the account.
QString LotLineStatements::contaFinanceira()
{
    return QStringLiteral("SELECT /*PRG #3412*/ E.CODIGO_EMPENHO FROM TALVO_GER.EMPENHO E\n"
                          " WHERE E.CODIGO_EMPENHO = :codigo_empenho AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1\n"
                          "   AND EXISTS (SELECT 1 FROM TALVO_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO AND ")
           + kAccountOfCompany + QStringLiteral(" AND ") + kLeafAccount + QStringLiteral(")");
}

// The group's own account without account groups; with them, the account the
// group's row of the company (or of the company it is a branch of) names, the
// company's own row first.
QString LotLineStatements::contaEstoque()
{
    // UTILIZA_GRUPO_CONTAS lets one half through: 0 the first, 1 the second, null neither. Its
    // subquery needs CONFIG_TALVO to hold no more than one row, or Oracle raises an error. For
    // company 12, a branch of 3, the row of 12 gets ORDEM 0 and the row of 3 gets ORDEM 1, so the
    // caller must take the first row.
    return QStringLiteral(
        "SELECT /*PRG #3413*/ CONTA FROM (\n"
        "SELECT G.CONTA_CONTABIL CONTA, 0 ORDEM FROM TALVO_MAT.MATERIAL M\n"
        "  JOIN TALVO_MAT.GRUPO G ON G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material\n"
        "   AND (SELECT C.UTILIZA_GRUPO_CONTAS FROM TALVO.CONFIG_TALVO C) = 0\n"
        "UNION ALL\n"
        "SELECT CC.CONTA, DECODE(GC.CODIGO_EMPRESA, :codigo_empresa, 0, 1) ORDEM FROM TALVO_MAT.MATERIAL M\n"
        "  JOIN TALVO_MAT.GRUPO_CONTA_CONTABIL GC ON GC.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND GC.CODIGO_GRUPO = M.CODIGO_GRUPO\n"
        "  JOIN TALVO_FIS.CONTA_CONTABIL CC ON CC.CODIGO_CONTA_CONTABIL = GC.CONTA_ESTOQUE\n"
        " WHERE M.CODIGO_MATERIAL = :codigo_material\n"
        "   AND (SELECT C.UTILIZA_GRUPO_CONTAS FROM TALVO.CONFIG_TALVO C) = 1\n"
        "   AND (GC.CODIGO_EMPRESA = :codigo_empresa OR GC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA"
        " FROM TALVO_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :codigo_empresa))\n"
        ") ORDER BY ORDEM");
}

QString LotLineStatements::objetoCustoAlmoxarifado()
{
    return QStringLiteral("SELECT /*PRG #3414*/ A.CODIGO_OBJETO_CUSTO FROM TALVO_MAT.V_ALMOXARIFADO A"
                          " WHERE A.CODIGO_ALMOXARIFADO = :codigo_almoxarifado");
}

// Tests for a stock row, whatever its quantity; without DISTINCT, several rows may come.
QString LotLineStatements::estoque()
{
    return QStringLiteral("SELECT /*PRG #3415*/ 1 EXISTE FROM TALVO_MAT.ESTOQUE"
                          " WHERE CODIGO_ALMOXARIFADO = :codigo_almoxarifado AND CODIGO_MATERIAL = :codigo_material");
}
