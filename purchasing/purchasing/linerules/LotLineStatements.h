#pragma once

#include <QString>

// The statements of a lot's line rules, each with its parameters named in it.
// Codes are bound as numbers; the user name as text.
class LotLineStatements {
public:
    // nvl(ativar_alcadas_compras,0) of the company (codigo_empresa).
    static QString ativarAlcadas();
    // Q_DadosPrimeiroItemIncluido: the lot's reference line, its cost object, family
    // and group first (id_solicitacao_lote). The line with the lowest number: the
    // same line whatever plan the database chooses.
    static QString dadosPrimeiroItemIncluido();
    // Approval rules of the line against the reference, in one row: EXISTE (rules for
    // the line's own key), NIVEIS and VALORES (rows the line's rules have and the
    // reference's lack). By cost object (codigo_empresa, objeto, objeto_referencia)
    // or by family and group (codigo_empresa, familia, grupo, familia_referencia,
    // grupo_referencia).
    static QString alcadasPorObjetoCusto();
    static QString alcadasPorFamiliaGrupo();
    // The material in the warehouse (codigo_material, codigo_almoxarifado) for the
    // connected user; a stock line also leaves out direct-application materials.
    static QString materialNoAlmoxarifado(bool stockLine);
    // Material_Bloqueado: the newest history entry, else the material's situation.
    static QString materialBloqueado();
    // The material as the connected user may request it (codigo_material).
    static QString materialPermitido();
    static QString unidadeDefault();
    // Server time, identification flags, approval visa and group of the material;
    // CODIGO_IDENTIFICACAO null when the material has no identification.
    static QString liberacaoCompra();
    // possui_centro_custo of the line's account (codigo_empenho, codigo_empresa).
    static QString possuiCentroCusto();
    // Q_Funcionario: the employee of the user (username).
    static QString funcionario();
    // The cost object among the user's (objeto, username).
    static QString objetoCustoDoUsuario();
    // The cost object active and listed for the account (codigo_conta_contabil, objeto).
    static QString objetoCustoDaConta();
    // The commitment active, financial and a leaf account of the company.
    static QString contaFinanceira();
    // The stock account of the material (codigo_material, codigo_empresa).
    static QString contaEstoque();
    static QString objetoCustoAlmoxarifado();
    static QString estoque();
};
