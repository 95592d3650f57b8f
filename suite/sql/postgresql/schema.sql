-- The suite database on PostgreSQL: the same tables as the embedded one, in real
-- schemas. Oracle's types map to numeric(p,s), varchar(n), timestamp(0) (a date
-- keeps whole seconds) and bytea; names are the ones the module's SQL and the
-- error wording use.


-- ---------------------------------------------------------------- talvo
CREATE TABLE talvo.config_talvo (
    id_config                    numeric(1) PRIMARY KEY CHECK (id_config = 1),
    utiliza_baixa_solicit_compra numeric(1) DEFAULT 0 NOT NULL,
    plano_contas_unificado       numeric(1) DEFAULT 0 NOT NULL,
    utiliza_replicacao_dados     numeric(1) DEFAULT 0 NOT NULL,
    data_solicitacao_compra      numeric(1) DEFAULT 1 NOT NULL,
    utiliza_lead_time            numeric(1) DEFAULT 0 NOT NULL,
    utiliza_grupo_contas         numeric(1) DEFAULT 0 NOT NULL
);

CREATE TABLE talvo.usuario (
    usuario               varchar(30) PRIMARY KEY,
    nome                  varchar(60) NOT NULL,
    codigo_empresa_padrao numeric(10),
    ativo                 numeric(1) DEFAULT 1 NOT NULL
);

CREATE TABLE talvo.papel (
    papel      varchar(30) PRIMARY KEY,
    senha_sal  varchar(64),
    senha_hash varchar(128)
);

CREATE TABLE talvo.programa (
    programa  varchar(60) PRIMARY KEY,
    descricao varchar(100)
);

CREATE TABLE talvo.permissao_programa (
    usuario   varchar(30) NOT NULL REFERENCES talvo.usuario (usuario),
    programa  varchar(60) NOT NULL REFERENCES talvo.programa (programa),
    no_insert numeric(1) DEFAULT 0 NOT NULL,
    no_update numeric(1) DEFAULT 0 NOT NULL,
    no_delete numeric(1) DEFAULT 0 NOT NULL,
    PRIMARY KEY (usuario, programa)
);

-- ---------------------------------------------------------------- talvo_fis
CREATE TABLE talvo_fis.empresa (
    codigo_empresa     numeric(10) PRIMARY KEY,
    razao_social       varchar(100) NOT NULL,
    nome_fantasia      varchar(60),
    cnpj               varchar(18),
    logotipo           bytea,
    contabiliza_online numeric(1) DEFAULT 0 NOT NULL
);

CREATE TABLE talvo.usuario_empresa (
    usuario        varchar(30) NOT NULL REFERENCES talvo.usuario (usuario),
    codigo_empresa numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE TABLE talvo_fis.filial (
    codigo_empresa        numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_empresa_filial numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);
CREATE INDEX filial_ix1 ON talvo_fis.filial (codigo_empresa_filial);

CREATE TABLE talvo_fis.conta_contabil (
    codigo_conta_contabil numeric(10) PRIMARY KEY,
    conta                 numeric(10) NOT NULL,
    descricao             varchar(100) NOT NULL,
    codigo_empresa        numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_conta_pai      numeric(10) REFERENCES talvo_fis.conta_contabil (codigo_conta_contabil),
    possui_centro_custo   numeric(1) DEFAULT 0 NOT NULL,
    bloqueada             numeric(1) DEFAULT 0 NOT NULL
);
CREATE INDEX conta_contabil_ix1 ON talvo_fis.conta_contabil (conta, codigo_empresa);
CREATE INDEX conta_contabil_ix2 ON talvo_fis.conta_contabil (codigo_conta_pai);

-- ---------------------------------------------------------------- talvo_ger
CREATE TABLE talvo_ger.objeto_custo (
    codigo_objeto_custo numeric(10) PRIMARY KEY,
    descricao           varchar(100) NOT NULL,
    ativo               numeric(1) DEFAULT 1 NOT NULL
);

CREATE TABLE talvo_ger.empenho (
    codigo_empenho          numeric(10) PRIMARY KEY,
    descricao               varchar(100) NOT NULL,
    ativo                   numeric(1) DEFAULT 1 NOT NULL,
    tipo_empenho_financeiro numeric(1) DEFAULT 1 NOT NULL
);

CREATE TABLE talvo_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil numeric(10) NOT NULL REFERENCES talvo_fis.conta_contabil (codigo_conta_contabil),
    codigo_objeto_custo   numeric(10) NOT NULL REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);

-- ---------------------------------------------------------------- talvo_rh
CREATE TABLE talvo_rh.funcionario (
    codigo_funcionario             numeric(10) PRIMARY KEY,
    nome                           varchar(100) NOT NULL,
    username                       varchar(30),
    codigo_empresa                 numeric(10) REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_objeto_custo            numeric(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    alterar_empenho_solicit_compra numeric(1) DEFAULT 0 NOT NULL
);
CREATE INDEX funcionario_ix1 ON talvo_rh.funcionario (upper(username));

CREATE TABLE talvo_ger.objeto_custo_funcionario (
    codigo_objeto_custo numeric(10) NOT NULL REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    codigo_funcionario  numeric(10) NOT NULL REFERENCES talvo_rh.funcionario (codigo_funcionario),
    PRIMARY KEY (codigo_funcionario, codigo_objeto_custo)
);

-- Approval-authority rules; nivel_1 .. nivel_4 name the approvers of each level.
CREATE TABLE talvo_ger.alcada_wf (
    id_alcada_wf   numeric(10) PRIMARY KEY,
    codigo_empresa numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    descricao      varchar(100)
);

CREATE TABLE talvo_ger.alcada_wf_custo (
    id_alcada_wf_custo  numeric(10) PRIMARY KEY,
    id_alcada_wf        numeric(10) NOT NULL REFERENCES talvo_ger.alcada_wf (id_alcada_wf),
    codigo_objeto_custo numeric(10) NOT NULL REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    alcada_valor        numeric(1) DEFAULT 0 NOT NULL,
    nivel_1             varchar(30),
    nivel_2             varchar(30),
    nivel_3             varchar(30),
    nivel_4             varchar(30)
);
CREATE INDEX alcada_wf_custo_ix1 ON talvo_ger.alcada_wf_custo (codigo_objeto_custo);

CREATE TABLE talvo_ger.alcada_wf_custo_valor (
    id_alcada_wf_custo_valor numeric(10) PRIMARY KEY,
    id_alcada_wf_custo       numeric(10) NOT NULL REFERENCES talvo_ger.alcada_wf_custo (id_alcada_wf_custo),
    alcada_valor             numeric(15,2) NOT NULL,
    nivel_1                  varchar(30),
    nivel_2                  varchar(30),
    nivel_3                  varchar(30),
    nivel_4                  varchar(30)
);
CREATE INDEX alcada_wf_custo_valor_ix1 ON talvo_ger.alcada_wf_custo_valor (id_alcada_wf_custo);

-- ---------------------------------------------------------------- talvo_man
CREATE TABLE talvo_man.ordem_servico (
    sequencial_ordem_servico numeric(10) PRIMARY KEY,
    codigo_empresa           numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data_abertura            timestamp(0) NOT NULL,
    descricao_ordem_servico  varchar(200) NOT NULL,
    data_pre_encerramento    timestamp(0),
    data_encerramento        timestamp(0)
);

-- ---------------------------------------------------------------- talvo_mat
CREATE TABLE talvo_mat.familia (
    codigo_familia numeric(10) PRIMARY KEY,
    nome           varchar(60) NOT NULL
);

CREATE TABLE talvo_mat.grupo (
    codigo_familia numeric(10) NOT NULL REFERENCES talvo_mat.familia (codigo_familia),
    codigo_grupo   numeric(10) NOT NULL,
    nome           varchar(60) NOT NULL,
    ativo          numeric(1) DEFAULT 1 NOT NULL,
    conta_contabil numeric(10),
    codigo_empenho numeric(10) REFERENCES talvo_ger.empenho (codigo_empenho),
    PRIMARY KEY (codigo_familia, codigo_grupo)
);

CREATE TABLE talvo_ger.alcada_wf_grupo (
    id_alcada_wf_grupo numeric(10) PRIMARY KEY,
    id_alcada_wf       numeric(10) NOT NULL REFERENCES talvo_ger.alcada_wf (id_alcada_wf),
    codigo_familia     numeric(10) NOT NULL,
    codigo_grupo       numeric(10) NOT NULL,
    alcada_valor       numeric(1) DEFAULT 0 NOT NULL,
    nivel_1            varchar(30),
    nivel_2            varchar(30),
    nivel_3            varchar(30),
    nivel_4            varchar(30),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);
CREATE INDEX alcada_wf_grupo_ix1 ON talvo_ger.alcada_wf_grupo (codigo_familia, codigo_grupo);

CREATE TABLE talvo_ger.alcada_wf_grupo_valor (
    id_alcada_wf_grupo_valor numeric(10) PRIMARY KEY,
    id_alcada_wf_grupo       numeric(10) NOT NULL REFERENCES talvo_ger.alcada_wf_grupo (id_alcada_wf_grupo),
    alcada_valor             numeric(15,2) NOT NULL,
    nivel_1                  varchar(30),
    nivel_2                  varchar(30),
    nivel_3                  varchar(30),
    nivel_4                  varchar(30)
);
CREATE INDEX alcada_wf_grupo_valor_ix1 ON talvo_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo);

CREATE TABLE talvo_mat.grupo_objeto_empenho (
    codigo_familia      numeric(10) NOT NULL,
    codigo_grupo        numeric(10) NOT NULL,
    codigo_empenho      numeric(10) NOT NULL REFERENCES talvo_ger.empenho (codigo_empenho),
    codigo_objeto_custo numeric(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_empenho),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);

CREATE TABLE talvo_mat.grupo_usuario (
    codigo_familia  numeric(10) NOT NULL,
    codigo_grupo    numeric(10) NOT NULL,
    usuario         varchar(30) NOT NULL REFERENCES talvo.usuario (usuario),
    solicita_compra numeric(1) DEFAULT 0 NOT NULL,
    PRIMARY KEY (codigo_familia, codigo_grupo, usuario),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);

-- conta_estoque names a ledger account by its key.
CREATE TABLE talvo_mat.grupo_conta_contabil (
    codigo_familia numeric(10) NOT NULL,
    codigo_grupo   numeric(10) NOT NULL,
    codigo_empresa numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    conta_estoque  numeric(10) NOT NULL REFERENCES talvo_fis.conta_contabil (codigo_conta_contabil),
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_empresa),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);

CREATE TABLE talvo_mat.unidade_medida (
    codigo_unidade_medida varchar(6) PRIMARY KEY,
    descricao             varchar(60) NOT NULL
);

CREATE TABLE talvo_mat.identificacao (
    codigo_identificacao numeric(10) PRIMARY KEY,
    descricao            varchar(60) NOT NULL,
    confirma             numeric(1),
    compra               numeric(1)
);

CREATE TABLE talvo_mat.almoxarifado (
    codigo_almoxarifado numeric(10) PRIMARY KEY,
    nome                varchar(60) NOT NULL,
    codigo_empresa      numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_objeto_custo numeric(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo)
);
CREATE INDEX almoxarifado_ix1 ON talvo_mat.almoxarifado (codigo_empresa);

CREATE TABLE talvo_mat.endereco_almoxarifado (
    id_endereco_almoxarifado numeric(10) PRIMARY KEY,
    codigo_almoxarifado      numeric(10) NOT NULL REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    descricao                varchar(60) NOT NULL
);

CREATE TABLE talvo_mat.material (
    codigo_material       numeric(10) PRIMARY KEY,
    nome                  varchar(120) NOT NULL,
    codigo_familia        numeric(10) NOT NULL,
    codigo_grupo          numeric(10) NOT NULL,
    codigo_almoxarifado   numeric(10) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    codigo_identificacao  numeric(10) REFERENCES talvo_mat.identificacao (codigo_identificacao),
    codigo_unidade_medida varchar(6) REFERENCES talvo_mat.unidade_medida (codigo_unidade_medida),
    aplicacao_direta      numeric(1),
    tipo_material         char(1) DEFAULT 'M' NOT NULL,
    situacao              char(1) DEFAULT 'L' NOT NULL,
    data_visto            timestamp(0),
    estoque_minimo        numeric(15,4),
    estoque_maximo        numeric(15,4),
    lead_time             numeric(5),
    xyz                   char(1),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);
CREATE INDEX material_ix1 ON talvo_mat.material (codigo_familia, codigo_grupo);
CREATE INDEX material_ix2 ON talvo_mat.material (nome);
-- Lists name a request's material by code, with its family and group: all read from
-- the index alone, without a visit to the material's row.
CREATE INDEX material_ix3 ON talvo_mat.material (codigo_material, nome, codigo_familia, codigo_grupo);

CREATE TABLE talvo_mat.historico_bloqueio_material (
    id_historico_bloqueio_material numeric(10) PRIMARY KEY,
    codigo_material                numeric(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    data                           timestamp(0) NOT NULL,
    tipo                           char(1) NOT NULL,
    motivo                         varchar(200)
);
CREATE INDEX historico_bloqueio_material_ix1
    ON talvo_mat.historico_bloqueio_material (codigo_material, id_historico_bloqueio_material);

CREATE TABLE talvo_mat.conversao_unidade (
    codigo_material          numeric(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    unidade_medida_conversao varchar(6) NOT NULL REFERENCES talvo_mat.unidade_medida (codigo_unidade_medida),
    fator                    numeric(15,6) DEFAULT 1 NOT NULL,
    unidade_default          numeric(1) DEFAULT 0 NOT NULL,
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);

CREATE TABLE talvo_mat.estoque (
    codigo_material          numeric(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    codigo_almoxarifado      numeric(10) NOT NULL REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    id_endereco_almoxarifado numeric(10) REFERENCES talvo_mat.endereco_almoxarifado (id_endereco_almoxarifado),
    estoque_minimo           numeric(15,4),
    estoque_maximo           numeric(15,4),
    ativo                    numeric(1) DEFAULT 1 NOT NULL,
    PRIMARY KEY (codigo_material, codigo_almoxarifado)
);
CREATE INDEX estoque_ix1 ON talvo_mat.estoque (codigo_almoxarifado);

-- Stock movements: tipo 'E' receipt, 'S' issue.
CREATE TABLE talvo_mat.movimento_estoque (
    id_movimento_estoque numeric(10) PRIMARY KEY,
    codigo_material      numeric(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    codigo_almoxarifado  numeric(10) NOT NULL REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    data                 timestamp(0) NOT NULL,
    tipo                 char(1) NOT NULL CHECK (tipo IN ('E', 'S')),
    quantidade           numeric(15,4) NOT NULL CHECK (quantidade > 0),
    valor_unitario       numeric(15,4)
);
CREATE INDEX movimento_estoque_ix1
    ON talvo_mat.movimento_estoque (codigo_material, codigo_almoxarifado, data);

CREATE TABLE talvo_mat.parametro_materiais (
    codigo_empresa         numeric(10) PRIMARY KEY REFERENCES talvo_fis.empresa (codigo_empresa),
    ativar_alcadas_compras numeric(1) DEFAULT 0
);

-- Purchase orders: situacao 'A' open, 'E' closed (fully received), 'C' cancelled.
CREATE TABLE talvo_mat.ordem_compra (
    ano_ordem_compra    numeric(4) NOT NULL,
    numero_ordem_compra numeric(10) NOT NULL,
    codigo_empresa      numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data_emissao        timestamp(0) NOT NULL,
    situacao            char(1) DEFAULT 'A' NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);
-- The request views ask each request's order whether it was cancelled: answered from
-- the index alone.
CREATE INDEX ordem_compra_ix1 ON talvo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, situacao);

CREATE TABLE talvo_mat.item_ordem_compra (
    ano_ordem_compra    numeric(4) NOT NULL,
    numero_ordem_compra numeric(10) NOT NULL,
    sequencia           numeric(5) NOT NULL,
    codigo_material     numeric(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    quantidade          numeric(15,4) NOT NULL,
    quantidade_recebida numeric(15,4) DEFAULT 0 NOT NULL,
    valor_unitario      numeric(15,4) NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, sequencia),
    FOREIGN KEY (ano_ordem_compra, numero_ordem_compra)
        REFERENCES talvo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra)
);
CREATE INDEX item_ordem_compra_ix1 ON talvo_mat.item_ordem_compra (codigo_material);

CREATE TABLE talvo_mat.solicitacao_lote (
    id_solicitacao_lote      numeric(10) PRIMARY KEY,
    codigo_empresa           numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data_solicitacao         timestamp(0) NOT NULL,
    descricao                varchar(200) NOT NULL,
    data_criacao             timestamp(0),
    usuario_criacao          varchar(30),
    origem                   char(1) DEFAULT 'L',
    tipo                     numeric(1) DEFAULT 1,
    codigo_almoxarifado      numeric(10) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    codigo_funcionario       numeric(10) REFERENCES talvo_rh.funcionario (codigo_funcionario),
    sequencial_ordem_servico numeric(10) REFERENCES talvo_man.ordem_servico (sequencial_ordem_servico),
    prioridade               numeric(1) DEFAULT 0,
    uso_interno              varchar(250),
    data_fechamento          timestamp(0),
    usuario_fechamento       varchar(30),
    relatorio_aprovacao      bytea
);
CREATE INDEX solicitacao_lote_ix1 ON talvo_mat.solicitacao_lote (data_solicitacao, codigo_empresa);

CREATE TABLE talvo_mat.solicitacao_compra (
    ano_solicitacao                numeric(4) NOT NULL,
    numero_solicitacao             numeric(10) NOT NULL,
    id_solicitacao_compra          numeric(10),
    id_solicitacao_lote            numeric(10)
        CONSTRAINT fk_solicitacao_compra_lote REFERENCES talvo_mat.solicitacao_lote (id_solicitacao_lote),
    codigo_empresa                 numeric(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data                           timestamp(0) NOT NULL,
    tipo                           numeric(1) DEFAULT 1,
    origem                         char(1) DEFAULT 'P',
    forma                          numeric(1),
    codigo_material                numeric(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    quantidade                     numeric(15,4) NOT NULL CHECK (quantidade > 0),
    codigo_unidade_medida          varchar(6) REFERENCES talvo_mat.unidade_medida (codigo_unidade_medida),
    marca                          varchar(60),
    observacao                     varchar(1024),
    uso_interno                    varchar(250),
    previsao_entrega               timestamp(0),
    codigo_almoxarifado            numeric(10) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    codigo_funcionario             numeric(10) REFERENCES talvo_rh.funcionario (codigo_funcionario),
    sequencial_ordem_servico       numeric(10) REFERENCES talvo_man.ordem_servico (sequencial_ordem_servico),
    prioridade                     numeric(1) DEFAULT 0,
    codigo_empenho                 numeric(10),
    codigo_objeto_custo_orcamento  numeric(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    codigo_objeto_custo            numeric(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    aprovado                       char(1) CHECK (aprovado IN ('P', 'S', 'N')),
    data_aprovacao                 timestamp(0),
    autorizante                    varchar(30),
    ano_processo                   numeric(4),
    numero_processo                numeric(10),
    codigo_usuario                 varchar(30),
    id_item_compra                 numeric(10),
    data_baixa                     timestamp(0),
    quantidade_sem_baixar          numeric(15,4),
    quantidade_baixada             numeric(15,4),
    PRIMARY KEY (ano_solicitacao, numero_solicitacao)
);
CREATE UNIQUE INDEX solicitacao_compra_uk1 ON talvo_mat.solicitacao_compra (id_solicitacao_compra);
CREATE INDEX solicitacao_compra_ix1 ON talvo_mat.solicitacao_compra (id_solicitacao_lote);
CREATE INDEX solicitacao_compra_ix2 ON talvo_mat.solicitacao_compra (data, codigo_empresa);
CREATE INDEX solicitacao_compra_ix3 ON talvo_mat.solicitacao_compra (codigo_material, codigo_empresa);
CREATE INDEX solicitacao_compra_ix4 ON talvo_mat.solicitacao_compra (ano_processo, numero_processo);
-- The lot list reads the requests outside lots of a period (id_solicitacao_lote IS NULL
-- and a range of data) and the requests of the period's lots: one seek each.
CREATE INDEX solicitacao_compra_ix5 ON talvo_mat.solicitacao_compra (id_solicitacao_lote, data);

CREATE TABLE talvo_mat.solicitacao_compra_anexos (
    id_solicitacao_compra_anexos numeric(10) PRIMARY KEY,
    ano_solicitacao              numeric(4) NOT NULL,
    numero_solicitacao           numeric(10) NOT NULL,
    nome_arquivo                 varchar(255) NOT NULL,
    observacao                   varchar(250),
    anexo                        bytea,
    enviar_fornecedor            numeric(1) DEFAULT 1,
    usuario                      varchar(30),
    data                         timestamp(0),
    FOREIGN KEY (ano_solicitacao, numero_solicitacao)
        REFERENCES talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao) ON DELETE CASCADE
);
CREATE INDEX solicitacao_compra_anexos_ix1
    ON talvo_mat.solicitacao_compra_anexos (ano_solicitacao, numero_solicitacao);

-- A lot's line rules compare every new line with the lot's lowest-numbered line:
-- one seek, however many lines the lot has.
CREATE INDEX solicitacao_compra_ix6 ON talvo_mat.solicitacao_compra (id_solicitacao_lote, numero_solicitacao);

-- ---------------------------------------------------------------- request attachments
-- The largest file a purchase request accepts as an attachment, in megabytes
-- (null or 0: 100).
ALTER TABLE talvo.config_talvo ADD COLUMN tamanho_maximo_anexo numeric(6);
