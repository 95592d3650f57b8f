-- The suite's tables and indexes, written once for both backends in the Oracle
-- dialect the module speaks: schema.object names, Oracle's types, NVL. The build
-- makes each backend's script from it (suite/ddl): the embedded file's keeps the
-- types (the driver reports reliable field types from them: NUMBER(p) integer codes,
-- NUMBER(p,s) amounts, DATE as Julian REAL day numbers, BLOB large objects) and names
-- an object schema__object; the server's has numeric(p,s), varchar(n), timestamp(0)
-- (a date keeps whole seconds) and bytea in real schemas. What differs between the
-- backends is in their own scripts beside this folder (the lot index among them).
-- Version 1 is what these scripts make: never change it here, add a numbered step
-- (SchemaSteps).

-- ---------------------------------------------------------------- talvo
CREATE TABLE talvo.config_talvo (
    id_config                    NUMBER(1) PRIMARY KEY CHECK (id_config = 1),
    utiliza_baixa_solicit_compra NUMBER(1) DEFAULT 0 NOT NULL,
    plano_contas_unificado       NUMBER(1) DEFAULT 0 NOT NULL,
    utiliza_replicacao_dados     NUMBER(1) DEFAULT 0 NOT NULL,
    data_solicitacao_compra      NUMBER(1) DEFAULT 1 NOT NULL,
    utiliza_lead_time            NUMBER(1) DEFAULT 0 NOT NULL,
    utiliza_grupo_contas         NUMBER(1) DEFAULT 0 NOT NULL
);

CREATE TABLE talvo.usuario (
    usuario               VARCHAR2(30) PRIMARY KEY,
    nome                  VARCHAR2(60) NOT NULL,
    codigo_empresa_padrao NUMBER(10),
    ativo                 NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE TABLE talvo.papel (
    papel      VARCHAR2(30) PRIMARY KEY,
    senha_sal  VARCHAR2(64),
    senha_hash VARCHAR2(128)
);

CREATE TABLE talvo.programa (
    programa  VARCHAR2(60) PRIMARY KEY,
    descricao VARCHAR2(100)
);

CREATE TABLE talvo.permissao_programa (
    usuario   VARCHAR2(30) NOT NULL REFERENCES talvo.usuario (usuario),
    programa  VARCHAR2(60) NOT NULL REFERENCES talvo.programa (programa),
    no_insert NUMBER(1) DEFAULT 0 NOT NULL,
    no_update NUMBER(1) DEFAULT 0 NOT NULL,
    no_delete NUMBER(1) DEFAULT 0 NOT NULL,
    PRIMARY KEY (usuario, programa)
);

-- ---------------------------------------------------------------- talvo_fis
CREATE TABLE talvo_fis.empresa (
    codigo_empresa     NUMBER(10) PRIMARY KEY,
    razao_social       VARCHAR2(100) NOT NULL,
    nome_fantasia      VARCHAR2(60),
    cnpj               VARCHAR2(18),
    logotipo           BLOB,
    contabiliza_online NUMBER(1) DEFAULT 0 NOT NULL
);

CREATE TABLE talvo.usuario_empresa (
    usuario        VARCHAR2(30) NOT NULL REFERENCES talvo.usuario (usuario),
    codigo_empresa NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE TABLE talvo_fis.filial (
    codigo_empresa        NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_empresa_filial NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    PRIMARY KEY (codigo_empresa, codigo_empresa_filial)
);
CREATE INDEX talvo_fis.filial_ix1 ON talvo_fis.filial (codigo_empresa_filial);

CREATE TABLE talvo_fis.conta_contabil (
    codigo_conta_contabil NUMBER(10) PRIMARY KEY,
    conta                 NUMBER(10) NOT NULL,
    descricao             VARCHAR2(100) NOT NULL,
    codigo_empresa        NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_conta_pai      NUMBER(10) REFERENCES talvo_fis.conta_contabil (codigo_conta_contabil),
    possui_centro_custo   NUMBER(1) DEFAULT 0 NOT NULL,
    bloqueada             NUMBER(1) DEFAULT 0 NOT NULL
);
CREATE INDEX talvo_fis.conta_contabil_ix1 ON talvo_fis.conta_contabil (conta, codigo_empresa);
CREATE INDEX talvo_fis.conta_contabil_ix2 ON talvo_fis.conta_contabil (codigo_conta_pai);

-- ---------------------------------------------------------------- talvo_ger
CREATE TABLE talvo_ger.objeto_custo (
    codigo_objeto_custo NUMBER(10) PRIMARY KEY,
    descricao           VARCHAR2(100) NOT NULL,
    ativo               NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE TABLE talvo_ger.empenho (
    codigo_empenho          NUMBER(10) PRIMARY KEY,
    descricao               VARCHAR2(100) NOT NULL,
    ativo                   NUMBER(1) DEFAULT 1 NOT NULL,
    tipo_empenho_financeiro NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE TABLE talvo_fis.conta_contabil_objeto_custo (
    codigo_conta_contabil NUMBER(10) NOT NULL REFERENCES talvo_fis.conta_contabil (codigo_conta_contabil),
    codigo_objeto_custo   NUMBER(10) NOT NULL REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    PRIMARY KEY (codigo_conta_contabil, codigo_objeto_custo)
);

-- ---------------------------------------------------------------- talvo_rh
CREATE TABLE talvo_rh.funcionario (
    codigo_funcionario             NUMBER(10) PRIMARY KEY,
    nome                           VARCHAR2(100) NOT NULL,
    username                       VARCHAR2(30),
    codigo_empresa                 NUMBER(10) REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_objeto_custo            NUMBER(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    alterar_empenho_solicit_compra NUMBER(1) DEFAULT 0 NOT NULL
);
CREATE INDEX talvo_rh.funcionario_ix1 ON talvo_rh.funcionario (upper(username));

CREATE TABLE talvo_ger.objeto_custo_funcionario (
    codigo_objeto_custo NUMBER(10) NOT NULL REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    codigo_funcionario  NUMBER(10) NOT NULL REFERENCES talvo_rh.funcionario (codigo_funcionario),
    PRIMARY KEY (codigo_funcionario, codigo_objeto_custo)
);

-- Approval-authority rules; nivel_1 .. nivel_4 name the approvers of each level.
CREATE TABLE talvo_ger.alcada_wf (
    id_alcada_wf   NUMBER(10) PRIMARY KEY,
    codigo_empresa NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    descricao      VARCHAR2(100)
);

CREATE TABLE talvo_ger.alcada_wf_custo (
    id_alcada_wf_custo  NUMBER(10) PRIMARY KEY,
    id_alcada_wf        NUMBER(10) NOT NULL REFERENCES talvo_ger.alcada_wf (id_alcada_wf),
    codigo_objeto_custo NUMBER(10) NOT NULL REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    alcada_valor        NUMBER(1) DEFAULT 0 NOT NULL,
    nivel_1             VARCHAR2(30),
    nivel_2             VARCHAR2(30),
    nivel_3             VARCHAR2(30),
    nivel_4             VARCHAR2(30)
);
CREATE INDEX talvo_ger.alcada_wf_custo_ix1 ON talvo_ger.alcada_wf_custo (codigo_objeto_custo);

CREATE TABLE talvo_ger.alcada_wf_custo_valor (
    id_alcada_wf_custo_valor NUMBER(10) PRIMARY KEY,
    id_alcada_wf_custo       NUMBER(10) NOT NULL REFERENCES talvo_ger.alcada_wf_custo (id_alcada_wf_custo),
    alcada_valor             NUMBER(15,2) NOT NULL,
    nivel_1                  VARCHAR2(30),
    nivel_2                  VARCHAR2(30),
    nivel_3                  VARCHAR2(30),
    nivel_4                  VARCHAR2(30)
);
CREATE INDEX talvo_ger.alcada_wf_custo_valor_ix1 ON talvo_ger.alcada_wf_custo_valor (id_alcada_wf_custo);

-- ---------------------------------------------------------------- talvo_man
CREATE TABLE talvo_man.ordem_servico (
    sequencial_ordem_servico NUMBER(10) PRIMARY KEY,
    codigo_empresa           NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data_abertura            DATE NOT NULL,
    descricao_ordem_servico  VARCHAR2(200) NOT NULL,
    data_pre_encerramento    DATE,
    data_encerramento        DATE
);

-- ---------------------------------------------------------------- talvo_mat
CREATE TABLE talvo_mat.familia (
    codigo_familia NUMBER(10) PRIMARY KEY,
    nome           VARCHAR2(60) NOT NULL
);

CREATE TABLE talvo_mat.grupo (
    codigo_familia NUMBER(10) NOT NULL REFERENCES talvo_mat.familia (codigo_familia),
    codigo_grupo   NUMBER(10) NOT NULL,
    nome           VARCHAR2(60) NOT NULL,
    ativo          NUMBER(1) DEFAULT 1 NOT NULL,
    conta_contabil NUMBER(10),
    codigo_empenho NUMBER(10) REFERENCES talvo_ger.empenho (codigo_empenho),
    PRIMARY KEY (codigo_familia, codigo_grupo)
);

CREATE TABLE talvo_ger.alcada_wf_grupo (
    id_alcada_wf_grupo NUMBER(10) PRIMARY KEY,
    id_alcada_wf       NUMBER(10) NOT NULL REFERENCES talvo_ger.alcada_wf (id_alcada_wf),
    codigo_familia     NUMBER(10) NOT NULL,
    codigo_grupo       NUMBER(10) NOT NULL,
    alcada_valor       NUMBER(1) DEFAULT 0 NOT NULL,
    nivel_1            VARCHAR2(30),
    nivel_2            VARCHAR2(30),
    nivel_3            VARCHAR2(30),
    nivel_4            VARCHAR2(30),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);
CREATE INDEX talvo_ger.alcada_wf_grupo_ix1 ON talvo_ger.alcada_wf_grupo (codigo_familia, codigo_grupo);

CREATE TABLE talvo_ger.alcada_wf_grupo_valor (
    id_alcada_wf_grupo_valor NUMBER(10) PRIMARY KEY,
    id_alcada_wf_grupo       NUMBER(10) NOT NULL REFERENCES talvo_ger.alcada_wf_grupo (id_alcada_wf_grupo),
    alcada_valor             NUMBER(15,2) NOT NULL,
    nivel_1                  VARCHAR2(30),
    nivel_2                  VARCHAR2(30),
    nivel_3                  VARCHAR2(30),
    nivel_4                  VARCHAR2(30)
);
CREATE INDEX talvo_ger.alcada_wf_grupo_valor_ix1 ON talvo_ger.alcada_wf_grupo_valor (id_alcada_wf_grupo);

CREATE TABLE talvo_mat.grupo_objeto_empenho (
    codigo_familia      NUMBER(10) NOT NULL,
    codigo_grupo        NUMBER(10) NOT NULL,
    codigo_empenho      NUMBER(10) NOT NULL REFERENCES talvo_ger.empenho (codigo_empenho),
    codigo_objeto_custo NUMBER(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_empenho),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);

CREATE TABLE talvo_mat.grupo_usuario (
    codigo_familia  NUMBER(10) NOT NULL,
    codigo_grupo    NUMBER(10) NOT NULL,
    usuario         VARCHAR2(30) NOT NULL REFERENCES talvo.usuario (usuario),
    solicita_compra NUMBER(1) DEFAULT 0 NOT NULL,
    PRIMARY KEY (codigo_familia, codigo_grupo, usuario),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);

-- conta_estoque names a ledger account by its key.
CREATE TABLE talvo_mat.grupo_conta_contabil (
    codigo_familia NUMBER(10) NOT NULL,
    codigo_grupo   NUMBER(10) NOT NULL,
    codigo_empresa NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    conta_estoque  NUMBER(10) NOT NULL REFERENCES talvo_fis.conta_contabil (codigo_conta_contabil),
    PRIMARY KEY (codigo_familia, codigo_grupo, codigo_empresa),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);

CREATE TABLE talvo_mat.unidade_medida (
    codigo_unidade_medida VARCHAR2(6) PRIMARY KEY,
    descricao             VARCHAR2(60) NOT NULL
);

CREATE TABLE talvo_mat.identificacao (
    codigo_identificacao NUMBER(10) PRIMARY KEY,
    descricao            VARCHAR2(60) NOT NULL,
    confirma             NUMBER(1),
    compra               NUMBER(1)
);

CREATE TABLE talvo_mat.almoxarifado (
    codigo_almoxarifado NUMBER(10) PRIMARY KEY,
    nome                VARCHAR2(60) NOT NULL,
    codigo_empresa      NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    codigo_objeto_custo NUMBER(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo)
);
CREATE INDEX talvo_mat.almoxarifado_ix1 ON talvo_mat.almoxarifado (codigo_empresa);

CREATE TABLE talvo_mat.endereco_almoxarifado (
    id_endereco_almoxarifado NUMBER(10) PRIMARY KEY,
    codigo_almoxarifado      NUMBER(10) NOT NULL REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    descricao                VARCHAR2(60) NOT NULL
);

CREATE TABLE talvo_mat.material (
    codigo_material       NUMBER(10) PRIMARY KEY,
    nome                  VARCHAR2(120) NOT NULL,
    codigo_familia        NUMBER(10) NOT NULL,
    codigo_grupo          NUMBER(10) NOT NULL,
    codigo_almoxarifado   NUMBER(10) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    codigo_identificacao  NUMBER(10) REFERENCES talvo_mat.identificacao (codigo_identificacao),
    codigo_unidade_medida VARCHAR2(6) REFERENCES talvo_mat.unidade_medida (codigo_unidade_medida),
    aplicacao_direta      NUMBER(1),
    tipo_material         CHAR(1) DEFAULT 'M' NOT NULL,
    situacao              CHAR(1) DEFAULT 'L' NOT NULL,
    data_visto            DATE,
    estoque_minimo        NUMBER(15,4),
    estoque_maximo        NUMBER(15,4),
    lead_time             NUMBER(5),
    xyz                   CHAR(1),
    FOREIGN KEY (codigo_familia, codigo_grupo) REFERENCES talvo_mat.grupo (codigo_familia, codigo_grupo)
);
CREATE INDEX talvo_mat.material_ix1 ON talvo_mat.material (codigo_familia, codigo_grupo);
CREATE INDEX talvo_mat.material_ix2 ON talvo_mat.material (nome);
-- Lists name a request's material by code, with its family and group: all read from
-- the index alone, without a visit to the material's row.
CREATE INDEX talvo_mat.material_ix3 ON talvo_mat.material (codigo_material, nome, codigo_familia, codigo_grupo);

CREATE TABLE talvo_mat.historico_bloqueio_material (
    id_historico_bloqueio_material NUMBER(10) PRIMARY KEY,
    codigo_material                NUMBER(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    data                           DATE NOT NULL,
    tipo                           CHAR(1) NOT NULL,
    motivo                         VARCHAR2(200)
);
CREATE INDEX talvo_mat.historico_bloqueio_material_ix1
    ON talvo_mat.historico_bloqueio_material (codigo_material, id_historico_bloqueio_material);

CREATE TABLE talvo_mat.conversao_unidade (
    codigo_material          NUMBER(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    unidade_medida_conversao VARCHAR2(6) NOT NULL REFERENCES talvo_mat.unidade_medida (codigo_unidade_medida),
    fator                    NUMBER(15,6) DEFAULT 1 NOT NULL,
    unidade_default          NUMBER(1) DEFAULT 0 NOT NULL,
    PRIMARY KEY (codigo_material, unidade_medida_conversao)
);

CREATE TABLE talvo_mat.estoque (
    codigo_material          NUMBER(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    codigo_almoxarifado      NUMBER(10) NOT NULL REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    id_endereco_almoxarifado NUMBER(10) REFERENCES talvo_mat.endereco_almoxarifado (id_endereco_almoxarifado),
    estoque_minimo           NUMBER(15,4),
    estoque_maximo           NUMBER(15,4),
    ativo                    NUMBER(1) DEFAULT 1 NOT NULL,
    PRIMARY KEY (codigo_material, codigo_almoxarifado)
);
CREATE INDEX talvo_mat.estoque_ix1 ON talvo_mat.estoque (codigo_almoxarifado);

-- Stock movements: tipo 'E' receipt, 'S' issue.
CREATE TABLE talvo_mat.movimento_estoque (
    id_movimento_estoque NUMBER(10) PRIMARY KEY,
    codigo_material      NUMBER(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    codigo_almoxarifado  NUMBER(10) NOT NULL REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    data                 DATE NOT NULL,
    tipo                 CHAR(1) NOT NULL CHECK (tipo IN ('E', 'S')),
    quantidade           NUMBER(15,4) NOT NULL CHECK (quantidade > 0),
    valor_unitario       NUMBER(15,4)
);
CREATE INDEX talvo_mat.movimento_estoque_ix1
    ON talvo_mat.movimento_estoque (codigo_material, codigo_almoxarifado, data);

CREATE TABLE talvo_mat.parametro_materiais (
    codigo_empresa         NUMBER(10) PRIMARY KEY REFERENCES talvo_fis.empresa (codigo_empresa),
    ativar_alcadas_compras NUMBER(1) DEFAULT 0
);

-- Purchase orders: situacao 'A' open, 'E' closed (fully received), 'C' cancelled.
CREATE TABLE talvo_mat.ordem_compra (
    ano_ordem_compra    NUMBER(4) NOT NULL,
    numero_ordem_compra NUMBER(10) NOT NULL,
    codigo_empresa      NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data_emissao        DATE NOT NULL,
    situacao            CHAR(1) DEFAULT 'A' NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra)
);
-- The request views ask each request's order whether it was cancelled: answered from
-- the index alone.
CREATE INDEX talvo_mat.ordem_compra_ix1 ON talvo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, situacao);

CREATE TABLE talvo_mat.item_ordem_compra (
    ano_ordem_compra    NUMBER(4) NOT NULL,
    numero_ordem_compra NUMBER(10) NOT NULL,
    sequencia           NUMBER(5) NOT NULL,
    codigo_material     NUMBER(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    quantidade          NUMBER(15,4) NOT NULL,
    quantidade_recebida NUMBER(15,4) DEFAULT 0 NOT NULL,
    valor_unitario      NUMBER(15,4) NOT NULL,
    PRIMARY KEY (ano_ordem_compra, numero_ordem_compra, sequencia),
    FOREIGN KEY (ano_ordem_compra, numero_ordem_compra)
        REFERENCES talvo_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra)
);
CREATE INDEX talvo_mat.item_ordem_compra_ix1 ON talvo_mat.item_ordem_compra (codigo_material);

CREATE TABLE talvo_mat.solicitacao_lote (
    id_solicitacao_lote      NUMBER(10) PRIMARY KEY,
    codigo_empresa           NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data_solicitacao         DATE NOT NULL,
    descricao                VARCHAR2(200) NOT NULL,
    data_criacao             DATE,
    usuario_criacao          VARCHAR2(30),
    origem                   CHAR(1) DEFAULT 'L',
    tipo                     NUMBER(1) DEFAULT 1,
    codigo_almoxarifado      NUMBER(10) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    codigo_funcionario       NUMBER(10) REFERENCES talvo_rh.funcionario (codigo_funcionario),
    sequencial_ordem_servico NUMBER(10) REFERENCES talvo_man.ordem_servico (sequencial_ordem_servico),
    prioridade               NUMBER(1) DEFAULT 0,
    uso_interno              VARCHAR2(250),
    data_fechamento          DATE,
    usuario_fechamento       VARCHAR2(30),
    relatorio_aprovacao      BLOB
);
-- The lot index (solicitacao_lote_ix1) is each backend's own: lot_index.sql.

CREATE TABLE talvo_mat.solicitacao_compra (
    ano_solicitacao                NUMBER(4) NOT NULL,
    numero_solicitacao             NUMBER(10) NOT NULL,
    id_solicitacao_compra          NUMBER(10),
    id_solicitacao_lote            NUMBER(10)
        CONSTRAINT fk_solicitacao_compra_lote REFERENCES talvo_mat.solicitacao_lote (id_solicitacao_lote),
    codigo_empresa                 NUMBER(10) NOT NULL REFERENCES talvo_fis.empresa (codigo_empresa),
    data                           DATE NOT NULL,
    tipo                           NUMBER(1) DEFAULT 1,
    origem                         CHAR(1) DEFAULT 'P',
    forma                          NUMBER(1),
    codigo_material                NUMBER(10) NOT NULL REFERENCES talvo_mat.material (codigo_material),
    quantidade                     NUMBER(15,4) NOT NULL CHECK (quantidade > 0),
    codigo_unidade_medida          VARCHAR2(6) REFERENCES talvo_mat.unidade_medida (codigo_unidade_medida),
    marca                          VARCHAR2(60),
    observacao                     VARCHAR2(1024),
    uso_interno                    VARCHAR2(250),
    previsao_entrega               DATE,
    codigo_almoxarifado            NUMBER(10) REFERENCES talvo_mat.almoxarifado (codigo_almoxarifado),
    codigo_funcionario             NUMBER(10) REFERENCES talvo_rh.funcionario (codigo_funcionario),
    sequencial_ordem_servico       NUMBER(10) REFERENCES talvo_man.ordem_servico (sequencial_ordem_servico),
    prioridade                     NUMBER(1) DEFAULT 0,
    codigo_empenho                 NUMBER(10),
    codigo_objeto_custo_orcamento  NUMBER(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    codigo_objeto_custo            NUMBER(10) REFERENCES talvo_ger.objeto_custo (codigo_objeto_custo),
    aprovado                       CHAR(1) CHECK (aprovado IN ('P', 'S', 'N')),
    data_aprovacao                 DATE,
    autorizante                    VARCHAR2(30),
    ano_processo                   NUMBER(4),
    numero_processo                NUMBER(10),
    codigo_usuario                 VARCHAR2(30),
    id_item_compra                 NUMBER(10),
    data_baixa                     DATE,
    quantidade_sem_baixar          NUMBER(15,4),
    quantidade_baixada             NUMBER(15,4),
    PRIMARY KEY (ano_solicitacao, numero_solicitacao)
);
CREATE UNIQUE INDEX talvo_mat.solicitacao_compra_uk1 ON talvo_mat.solicitacao_compra (id_solicitacao_compra);
CREATE INDEX talvo_mat.solicitacao_compra_ix1 ON talvo_mat.solicitacao_compra (id_solicitacao_lote);
CREATE INDEX talvo_mat.solicitacao_compra_ix2 ON talvo_mat.solicitacao_compra (data, codigo_empresa);
CREATE INDEX talvo_mat.solicitacao_compra_ix3 ON talvo_mat.solicitacao_compra (codigo_material, codigo_empresa);
CREATE INDEX talvo_mat.solicitacao_compra_ix4 ON talvo_mat.solicitacao_compra (ano_processo, numero_processo);
-- The lot list reads the requests outside lots of a period (id_solicitacao_lote IS NULL
-- and a range of data) and the requests of the period's lots: one seek each.
CREATE INDEX talvo_mat.solicitacao_compra_ix5 ON talvo_mat.solicitacao_compra (id_solicitacao_lote, data);

CREATE TABLE talvo_mat.solicitacao_compra_anexos (
    id_solicitacao_compra_anexos NUMBER(10) PRIMARY KEY,
    ano_solicitacao              NUMBER(4) NOT NULL,
    numero_solicitacao           NUMBER(10) NOT NULL,
    nome_arquivo                 VARCHAR2(255) NOT NULL,
    observacao                   VARCHAR2(250),
    anexo                        BLOB,
    enviar_fornecedor            NUMBER(1) DEFAULT 1,
    usuario                      VARCHAR2(30),
    data                         DATE,
    FOREIGN KEY (ano_solicitacao, numero_solicitacao)
        REFERENCES talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao) ON DELETE CASCADE
);
CREATE INDEX talvo_mat.solicitacao_compra_anexos_ix1
    ON talvo_mat.solicitacao_compra_anexos (ano_solicitacao, numero_solicitacao);

-- A lot's line rules compare every new line with the lot's lowest-numbered line:
-- one seek, however many lines the lot has.
CREATE INDEX talvo_mat.solicitacao_compra_ix6 ON talvo_mat.solicitacao_compra (id_solicitacao_lote, numero_solicitacao);

-- ---------------------------------------------------------------- request attachments
-- The largest file a purchase request accepts as an attachment, in megabytes
-- (null or 0: 100).
ALTER TABLE talvo.config_talvo ADD COLUMN tamanho_maximo_anexo NUMBER(6);
