-- Checks of the suite's PostgreSQL database, run by pg-suite-check.sh on a fresh
-- database holding the suite's scripts. Every check raises on a mismatch, which
-- stops psql (ON_ERROR_STOP) with the name of the failing case.

-- ------------------------------------------------------------------ helpers
CREATE SCHEMA chk;
GRANT USAGE ON SCHEMA chk TO PUBLIC;

CREATE FUNCTION chk.equal(p_case text, p_got anyelement, p_expected anyelement) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF p_got IS DISTINCT FROM p_expected THEN
        RAISE EXCEPTION 'check "%" failed: got [%], expected [%]', p_case, p_got, p_expected;
    END IF;
END;
$$;

-- Numbers: equal to 1e-9, or both null.
CREATE FUNCTION chk.near(p_case text, p_got numeric, p_expected numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF (p_got IS NULL) <> (p_expected IS NULL) OR abs(p_got - p_expected) > 1e-9 THEN
        RAISE EXCEPTION 'check "%" failed: got [%], expected [%]', p_case, p_got, p_expected;
    END IF;
END;
$$;

-- The statement must fail with exactly this message; whatever it did is undone.
CREATE FUNCTION chk.fails(p_case text, p_statement text, p_message text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    BEGIN
        EXECUTE p_statement;
    EXCEPTION WHEN OTHERS THEN
        IF SQLERRM IS DISTINCT FROM p_message THEN
            RAISE EXCEPTION 'check "%" failed: error [%], expected [%]', p_case, SQLERRM, p_message;
        END IF;
        RETURN;
    END;
    RAISE EXCEPTION 'check "%" failed: no error, expected [%]', p_case, p_message;
END;
$$;

-- The role password is made here and never written anywhere else.
CREATE TABLE chk.secret AS SELECT md5(CAST(random() AS text)) AS password;
GRANT SELECT ON chk.secret TO PUBLIC;

-- ------------------------------------------------------------------ fixture
DO $$
DECLARE
    login text;
BEGIN
    FOREACH login IN ARRAY ARRAY['talvo_chk_a', 'talvo_chk_b', 'talvo_chk_c', 'talvo_chk_x'] LOOP
        IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = login) THEN
            EXECUTE format('CREATE ROLE %I LOGIN', login);
        END IF;
    END LOOP;
END;
$$;

INSERT INTO talvo.config_talvo (id_config) VALUES (1);
-- Company 3 posts online and is a branch of company 1.
INSERT INTO talvo_fis.empresa (codigo_empresa, razao_social, contabiliza_online)
VALUES (1, 'EMPRESA UM', 0), (2, 'EMPRESA DOIS', 0), (3, 'EMPRESA TRES', 1);
INSERT INTO talvo_fis.filial VALUES (1, 3);

-- A works for companies 1 and 3; B is locked; C works for company 3 without the
-- right to delete requests; X is a login role the suite does not know.
INSERT INTO talvo.usuario VALUES ('TALVO_CHK_A', 'Usuário A', 1, 1), ('TALVO_CHK_B', 'Usuário B', 1, 0),
                                 ('TALVO_CHK_C', 'Usuário C', 3, 1);
INSERT INTO talvo.usuario_empresa VALUES ('TALVO_CHK_A', 1), ('TALVO_CHK_A', 3), ('TALVO_CHK_B', 1), ('TALVO_CHK_C', 3);
INSERT INTO talvo.programa VALUES ('SOLICITACAO_COMPRA', 'Solicitação de Compra'), ('OUTRO', 'Outro programa');
INSERT INTO talvo.permissao_programa VALUES ('TALVO_CHK_C', 'SOLICITACAO_COMPRA', 0, 0, 1),
                                            ('TALVO_CHK_A', 'OUTRO', 1, 0, 1);
SELECT talvo.grava_senha_papel('TALVO_USER', (SELECT password FROM chk.secret));
SELECT talvo.grava_senha_papel('TALVO_LIVRE', '');
SELECT talvo.sincroniza_usuarios();

INSERT INTO talvo_mat.familia VALUES (1, 'FAMILIA');
INSERT INTO talvo_mat.grupo (codigo_familia, codigo_grupo, nome) VALUES (1, 1, 'GRUPO');
INSERT INTO talvo_mat.unidade_medida VALUES ('UN', 'UNIDADE');
-- Warehouses 1 and 2 belong to company 1, warehouse 4 to company 2.
INSERT INTO talvo_mat.almoxarifado (codigo_almoxarifado, nome, codigo_empresa)
VALUES (1, 'ALMOX 1', 1), (2, 'ALMOX 2', 1), (4, 'ALMOX 4', 2);
INSERT INTO talvo_mat.material (codigo_material, nome, codigo_familia, codigo_grupo, codigo_almoxarifado,
                                codigo_unidade_medida)
SELECT code, 'MATERIAL DE TESTE', 1, 1, 1, 'UN' FROM unnest(ARRAY[9001, 9002, 9003]) AS code;

INSERT INTO talvo_mat.movimento_estoque VALUES
    (1, 9001, 1, '2025-03-05', 'E', 100, 10), (2, 9001, 1, '2025-04-10', 'S', 30, NULL),
    (3, 9001, 1, '2025-05-20 15:00', 'S', 12, NULL), (4, 9001, 1, '2025-06-01', 'E', 50, 16),
    (5, 9001, 1, '2025-06-10', 'S', 20, NULL), (6, 9001, 2, '2025-06-02', 'E', 10, 13),
    (7, 9001, 2, '2025-06-03', 'S', 7, NULL), (8, 9001, 4, '2025-06-02', 'E', 4, 99),
    (9, 9001, 4, '2025-06-03', 'S', 4, NULL);

INSERT INTO talvo_mat.ordem_compra VALUES (2025, 501, 1, '2025-05-02', 'E'), (2025, 502, 1, '2025-06-05', 'A'),
                                          (2025, 503, 1, '2025-06-07', 'C'), (2025, 504, 2, '2025-06-08', 'A');
INSERT INTO talvo_mat.item_ordem_compra VALUES
    (2025, 501, 1, 9001, 100, 100, 9.5), (2025, 502, 1, 9001, 40, 10, 11.25), (2025, 502, 2, 9002, 5, 0, 3),
    (2025, 503, 1, 9001, 10, 0, 99), (2025, 504, 1, 9001, 8, 0, 12);

INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, codigo_almoxarifado,
                                          data, codigo_material, quantidade, aprovado, id_item_compra, data_baixa)
VALUES (2025, 1, 1, 1, '2025-06-01', 9001, 5, 'S', NULL, NULL),
       (2025, 2, 1, 1, '2025-06-02', 9001, 7, 'P', NULL, NULL),
       (2025, 3, 1, 1, '2025-06-03', 9001, 11, 'N', NULL, NULL),
       (2025, 4, 1, 1, '2025-06-04', 9001, 13, 'S', 77, NULL),
       (2025, 5, 1, 1, '2025-06-05', 9001, 17, 'S', NULL, '2025-06-06'),
       (2025, 6, 1, 2, '2025-06-06', 9001, 19, 'P', NULL, NULL),
       (2025, 7, 1, 1, '2025-06-20', 9001, 23, 'S', NULL, NULL),
       (2025, 8, 1, 1, '2025-06-10', 9001, 29, NULL, NULL, NULL),
       (2025, 9, 2, 4, '2025-06-01', 9001, 31, 'S', NULL, NULL);

-- Ledger of company 1: 100003 the expenses root (account 3), 103101 a leaf under
-- it (3101). Company 3: its own root 3 and the blocked leaf 3119.
INSERT INTO talvo_fis.conta_contabil (codigo_conta_contabil, conta, descricao, codigo_empresa, codigo_conta_pai, bloqueada)
VALUES (100003, 3, 'DESPESAS', 1, NULL, 0), (103101, 3101, 'MATERIAIS', 1, 100003, 0),
       (300003, 3, 'DESPESAS', 3, NULL, 0), (303119, 3119, 'BLOQUEADA', 3, 300003, 1);

-- ------------------------------------------------------------------ server functions
SELECT chk.near(c.name, c.got, c.expected)
  FROM (VALUES
    -- 100 - 30 - 12 + 50 - 20
    ('stock now', talvo_mat.estoque_atual_almoxarifado(9001, 1, '2025-06-15'), 88),
    ('stock end of May', talvo_mat.estoque_atual_almoxarifado(9001, 1, '2025-05-31'), 58),
    -- the issue of 20 May at 15:00 has not happened at noon
    ('stock at noon', talvo_mat.estoque_atual_almoxarifado(9001, 1, '2025-05-20 12:00'), 70),
    ('stock other warehouse', talvo_mat.estoque_atual_almoxarifado(9001, 2, '2025-06-15'), 3),
    ('stock unknown material', talvo_mat.estoque_atual_almoxarifado(1, 1, '2025-06-15'), 0),
    ('stock null material', talvo_mat.estoque_atual_almoxarifado(NULL, 1, '2025-06-15'), NULL),
    ('stock null date', talvo_mat.estoque_atual_almoxarifado(9001, 1, NULL), NULL),
    -- 20 in warehouse 1 and 7 in warehouse 2, both company 1
    ('issues company 1', talvo_mat.saidas(9001, '2025-06-01', '2025-06-15', 1), 27),
    ('issues company 2', talvo_mat.saidas(9001, '2025-06-01', '2025-06-15', 2), 4),
    ('issues all companies', talvo_mat.saidas(9001, '2025-06-01', '2025-06-15', 0), 31),
    ('issues null company is all', talvo_mat.saidas(9001, '2025-06-01', '2025-06-15', NULL), 31),
    -- the last day counts whole: 12 issued at 15:00 on 20 May
    ('issues last day whole', talvo_mat.saidas(9001, '2025-05-01', '2025-05-20', 1), 12),
    -- and the first day from its start
    ('issues first day whole', talvo_mat.saidas(9001, '2025-05-20 18:00', '2025-05-20 09:00', 1), 12),
    ('issues null date', talvo_mat.saidas(9001, NULL, '2025-05-20', 1), NULL),
    -- April 30 + May 12 + June 27 = 69, over three months
    ('quarter July', talvo_mat.pkg_solicitacao_compra__consumo_medio_trimestre(9001, '2025-07-10', 1), 23),
    -- March 0 + April 30 + May 12 = 42
    ('quarter June', talvo_mat.pkg_solicitacao_compra__consumo_medio_trimestre(9001, '2025-06-15', 1), 14),
    ('quarter all companies', talvo_mat.pkg_solicitacao_compra__consumo_medio_trimestre(9001, '2025-07-01', 0),
     CAST(73 AS numeric) / 3),
    ('quarter null date', talvo_mat.pkg_solicitacao_compra__consumo_medio_trimestre(9001, NULL, 1), NULL),
    -- (100*10 + 50*16 + 10*13) / 160
    ('cost company 1', talvo_mat.custo_medio(9001, '2025-06-15', 1), 12.0625),
    ('cost before second receipt', talvo_mat.custo_medio(9001, '2025-05-31', 1), 10),
    ('cost all companies', talvo_mat.custo_medio(9001, '2025-06-15', 0), CAST(2326 AS numeric) / 164),
    ('cost no receipt', talvo_mat.custo_medio(9001, '2025-03-01', 1), NULL),
    -- the receipt of 5 March counts from any time of that day
    ('cost on the receipt day', talvo_mat.custo_medio(9001, '2025-03-05 00:00', 1), 10),
    -- order 502 of 5 June; the cancelled 503 does not count
    ('last price', talvo_mat.pkg_solicitacao_compra__valor_ultima_compra(9001, '2025-06-15', 1), 11.25),
    ('last price earlier', talvo_mat.pkg_solicitacao_compra__valor_ultima_compra(9001, '2025-06-04', 1), 9.5),
    ('last price none', talvo_mat.pkg_solicitacao_compra__valor_ultima_compra(9001, '2025-05-01', 1), NULL),
    ('last price all companies', talvo_mat.pkg_solicitacao_compra__valor_ultima_compra(9001, '2025-06-15', 0), 12),
    ('last price null material', talvo_mat.pkg_solicitacao_compra__valor_ultima_compra(NULL, '2025-06-15', 0), NULL),
    -- open orders only: 40 - 10 in company 1, 8 in company 2
    ('pending orders 1', talvo_mat.pkg_ordem_compra__quantidade_pendente(9001, 1), 30),
    ('pending orders all', talvo_mat.pkg_ordem_compra__quantidade_pendente(9001, 0), 38),
    ('pending orders other', talvo_mat.pkg_ordem_compra__quantidade_pendente(9002, 1), 5),
    ('pending orders none', talvo_mat.pkg_ordem_compra__quantidade_pendente(9003, 1), 0),
    ('pending orders null', talvo_mat.pkg_ordem_compra__quantidade_pendente(NULL, 1), NULL),
    -- requests 1 (itself, left out) and 2; 3 not approved, 4 bought, 5 written off,
    -- 6 other warehouse, 7 later, 8 incomplete, 9 other company
    ('pending requests others',
     talvo_mat.pkg_solicitacao_compra__quantidade_solicitacao(9001, 1, 1, '2025-06-15', 2025, 1), 7),
    ('pending requests no key',
     talvo_mat.pkg_solicitacao_compra__quantidade_solicitacao(9001, 1, 1, '2025-06-15', NULL, NULL), 12),
    ('pending requests any warehouse',
     talvo_mat.pkg_solicitacao_compra__quantidade_solicitacao(9001, 0, 1, '2025-06-15', 2025, 99), 31),
    ('pending requests everything',
     talvo_mat.pkg_solicitacao_compra__quantidade_solicitacao(9001, 0, 0, '2025-06-30', 0, 0), 85),
    ('pending requests null date',
     talvo_mat.pkg_solicitacao_compra__quantidade_solicitacao(9001, 0, 0, NULL, 0, 0), NULL),
    ('branch account', talvo_fis.pkg_conta_contabil__possui_filhos(100003), 1),
    ('leaf account', talvo_fis.pkg_conta_contabil__possui_filhos(103101), 0),
    ('unknown account', talvo_fis.pkg_conta_contabil__possui_filhos(42), 0),
    ('null account', talvo_fis.pkg_conta_contabil__possui_filhos(NULL), NULL)
  ) AS c(name, got, expected);

-- ------------------------------------------------------------------ role digest
-- The embedded database's digest of the same password and salt.
SELECT chk.equal('digest', talvo.digest_senha('senha', '00ff'),
                 '0b7ad5c302f7aa56983c5818ee44b88f516f1cf3e4f58cf2bbb93da19951914e');
SELECT chk.equal('digest of non-ASCII text', talvo.digest_senha('çã', 'abc'),
                 '68ff452f050ba9f4c4850da4795be044e78de038b6b00b9255b83faad28d4edc');
SELECT chk.equal('no password kept', (SELECT count(*) FROM talvo.papel
                                      WHERE senha_hash = (SELECT password FROM chk.secret)), CAST(0 AS bigint));
SELECT chk.equal('salted digest stored',
                 (SELECT talvo.digest_senha((SELECT password FROM chk.secret), senha_sal) = senha_hash
                    FROM talvo.papel WHERE papel = 'TALVO_USER'), true);

-- ------------------------------------------------------------------ error wording
SELECT chk.equal(c.raw, talvo.pkg_erro__mensagem_erro(c.raw), c.expected)
  FROM (VALUES
    ('UNIQUE constraint failed: talvo_mat__solicitacao_compra.ano_solicitacao, '
     'talvo_mat__solicitacao_compra.numero_solicitacao',
     'Já existe um registro de Solicitação de Compra com este(s) valor(es) de Ano Solicitação, Nº Solicitação.'),
    ('NOT NULL constraint failed: talvo_mat__solicitacao_lote.descricao',
     'O campo Descrição de Lote de Solicitação de Compra é obrigatório e não foi informado.'),
    ('FOREIGN KEY constraint failed',
     'Operação não permitida: o registro faz referência a um cadastro inexistente, ou é referenciado por outros registros.'),
    ('CHECK constraint failed: quantidade > 0', 'Valor inválido: a regra "quantidade > 0" não foi atendida.'),
    ('ORA-02292: integrity constraint (TALVO_MAT.FK_SOLICITACAO_COMPRA_LOTE) violated - child record found',
     'Não é possível excluir o registro de Lote de Solicitação de Compra: existem registros de Solicitação de Compra ligados a ele.'),
    ('ORA-02291: integrity constraint (TALVO_MAT.FK_SOLICITACAO_COMPRA_LOTE) violated - parent key not found',
     'O registro de Solicitação de Compra faz referência a um registro de Lote de Solicitação de Compra inexistente.'),
    ('ORA-02292: integrity constraint (TALVO_MAT.FK_OUTRA) violated - child record found',
     'Não é possível excluir o registro: existem registros ligados a ele (FK_OUTRA).'),
    ('ORA-01400: cannot insert NULL into ("TALVO_MAT"."SOLICITACAO_COMPRA"."QUANTIDADE")',
     'O campo Quantidade de Solicitação de Compra é obrigatório e não foi informado.'),
    ('ORA-00001: unique constraint (TALVO_MAT.PK_X) violated', 'Já existe um registro com estes valores (TALVO_MAT.PK_X).'),
    ('ORA-20100: CTB_ONLINE - Contabilização recusada', 'CTB_ONLINE - Contabilização recusada'),
    ('ORA-01017: invalid username/password; logon denied', 'Usuário ou senha inválidos; conexão recusada.'),
    ('ORA-03113: end-of-file on communication channel (terminating connection due to administrator command)',
     'A conexão com o servidor de banco de dados foi perdida. O que estava sendo gravado não foi gravado; tente novamente.'),
    ('ORA-03114: not connected to the database server (connection refused)',
     'Não há conexão com o servidor de banco de dados. Verifique a rede e tente novamente.'),
    ('ORA-28000: the account is locked', 'O usuário está bloqueado.'),
    ('ORA-01979: missing or invalid password for role ''TALVO_USER''', 'Senha inválida para o perfil de acesso do sistema.'),
    ('ORA-01924: role ''X'' not granted or does not exist', 'Perfil de acesso não concedido ou inexistente.'),
    ('ORA-00942: table or view does not exist', 'ORA-00942: table or view does not exist'),
    ('UNIQUE constraint failed: talvo_x__tabela_nova.campo_livre',
     'Já existe um registro de Tabela Nova com este(s) valor(es) de Campo Livre.'),
    ('  no such table: talvo_mat__nada  ', 'no such table: talvo_mat__nada'),
    ('database is locked', 'O banco de dados está ocupado por outra operação. Tente novamente.'),
    ('', 'Ocorreu um erro no banco de dados, sem mensagem do servidor.'),
    ('   ', 'Ocorreu um erro no banco de dados, sem mensagem do servidor.'),
    ('duplicate key value violates unique constraint "solicitacao_compra_uk1"',
     'Já existe um registro com estes valores (SOLICITACAO_COMPRA_UK1).'),
    ('null value in column "descricao" of relation "solicitacao_lote" violates not-null constraint',
     'O campo Descrição de Lote de Solicitação de Compra é obrigatório e não foi informado.'),
    ('update or delete on table "solicitacao_lote" violates foreign key constraint "fk_solicitacao_compra_lote" '
     'on table "solicitacao_compra"',
     'Não é possível excluir o registro de Lote de Solicitação de Compra: existem registros de Solicitação de Compra ligados a ele.'),
    ('insert or update on table "solicitacao_compra" violates foreign key constraint "fk_solicitacao_compra_lote"',
     'O registro de Solicitação de Compra faz referência a um registro de Lote de Solicitação de Compra inexistente.'),
    ('new row for relation "solicitacao_compra" violates check constraint "solicitacao_compra_quantidade_check"',
     'Valor inválido: a regra "solicitacao_compra_quantidade_check" não foi atendida.'),
    ('new row violates row-level security policy for table "solicitacao_compra"',
     'O usuário não tem permissão para gravar este registro de Solicitação de Compra.')
  ) AS c(raw, expected);
SELECT chk.equal('null wording', talvo.pkg_erro__mensagem_erro(NULL),
                 'Ocorreu um erro no banco de dados, sem mensagem do servidor.');

-- ------------------------------------------------------------------ keys and settlement
SELECT chk.equal('keys from the sequence',
                 (SELECT array_agg(id_solicitacao_compra ORDER BY numero_solicitacao) FROM talvo_mat.solicitacao_compra),
                 CAST(ARRAY[1, 2, 3, 4, 5, 6, 7, 8, 9] AS numeric[]));
SELECT chk.equal('settlement figures follow the request',
                 (SELECT array_agg(quantidade_sem_baixar || '/' || quantidade_baixada ORDER BY numero_solicitacao)
                    FROM talvo_mat.solicitacao_compra WHERE numero_solicitacao IN (4, 5)),
                 ARRAY['13.0000/0.0000', '17.0000/17.0000']);

-- ------------------------------------------------------------------ log-in check
SELECT chk.equal('active users join the group', pg_has_role('talvo_chk_a', 'talvo_usuarios', 'MEMBER')
                 AND pg_has_role('talvo_chk_c', 'talvo_usuarios', 'MEMBER'), true);
SELECT chk.equal('locked and unknown users do not', pg_has_role('talvo_chk_b', 'talvo_usuarios', 'MEMBER')
                 OR pg_has_role('talvo_chk_x', 'talvo_usuarios', 'MEMBER'), false);

SET SESSION AUTHORIZATION talvo_chk_x;
SELECT chk.fails('unknown user', 'SELECT talvo.logon()', 'ORA-01017: invalid username/password; logon denied');
SELECT chk.fails('unknown user without log-in', 'SELECT talvo.pkg_talvo__get_empresa()',
                 'ORA-01017: invalid username/password; logon denied');
SELECT chk.fails('unknown user reads no request', 'SELECT count(*) FROM talvo_mat.solicitacao_compra',
                 'permission denied for schema talvo_mat');
RESET SESSION AUTHORIZATION;

SET SESSION AUTHORIZATION talvo_chk_b;
SELECT chk.fails('locked user', 'SELECT talvo.logon()', 'ORA-28000: the account is locked');
RESET SESSION AUTHORIZATION;

-- ------------------------------------------------------------------ session of user A
SET SESSION AUTHORIZATION talvo_chk_a;
SELECT talvo.logon();
SELECT chk.equal('connected user', talvo.usuario_conectado(), CAST('TALVO_CHK_A' AS varchar));
SELECT chk.near('default company', talvo.pkg_talvo__get_empresa(), 1);
SELECT talvo.pkg_talvo__set_empresa(3);
SELECT chk.near('company set', talvo.pkg_talvo__get_empresa(), 3);
SELECT chk.equal('default program', talvo.pkg_talvo__get_programa(), CAST('SOLICITACAO_COMPRA' AS varchar));
SELECT chk.near('every right without a row', talvo.pkg_talvo__get_no_insert(), NULL);
SELECT talvo.pkg_talvo__set_programa(' outro ');
SELECT chk.equal('program set', talvo.pkg_talvo__get_programa(), CAST('OUTRO' AS varchar));
SELECT chk.near('no insert in OUTRO', talvo.pkg_talvo__get_no_insert(), 1);
SELECT chk.near('update in OUTRO', talvo.pkg_talvo__get_no_update(), 0);
SELECT talvo.pkg_talvo__set_programa('SOLICITACAO_COMPRA');
SELECT chk.near(c.name, talvo.permissao_empresa(c.company), c.expected)
  FROM (VALUES ('company 1 allowed', 1, 1), ('company 2 refused', 2, 0), ('company 0 refused', 0, 0),
               ('null company refused', NULL, 0)) AS c(name, company, expected);
SELECT talvo.set_nls_parameters();

-- What A sees: the requests of companies 1 and 3, never company 2's.
SELECT chk.equal('rows of allowed companies', (SELECT count(*) FROM talvo_mat.solicitacao_compra), CAST(8 AS bigint));
SELECT chk.equal('view of the user', (SELECT count(*) FROM talvo_mat.v_solicitacao_compra_usuario), CAST(8 AS bigint));
-- open: not in purchasing (4 has a purchase item) and not written off (5)
SELECT chk.equal('open requests', (SELECT count(*) FROM talvo_mat.v_solicitacao_compra_aberto), CAST(6 AS bigint));

-- Writing needs the role, enabled with its password.
SELECT chk.fails('write without role',
                 'UPDATE talvo_mat.solicitacao_compra SET observacao = ''x'' WHERE numero_solicitacao = 1',
                 'ORA-01031: insufficient privileges');
SELECT chk.fails('wrong role password', 'SELECT talvo.set_role(''talvo_user'', ''errada'')',
                 'ORA-01979: missing or invalid password for role ''TALVO_USER''');
SELECT chk.fails('missing role password', 'SELECT talvo.set_role(''TALVO_USER'', NULL)',
                 'ORA-01979: missing or invalid password for role ''TALVO_USER''');
SELECT chk.fails('unknown role', 'SELECT talvo.set_role(''NENHUM'', ''x'')',
                 'ORA-01924: role ''NENHUM'' not granted or does not exist');
SELECT chk.equal('no role yet', talvo.pkg_talvo__get_papel(), NULL);
SELECT chk.fails('digests are not readable', 'SELECT count(*) FROM talvo.papel', 'permission denied for table papel');
SELECT chk.fails('session state is not writable', 'UPDATE talvo.sessao SET papel = ''TALVO_USER''',
                 'permission denied for table sessao');
SELECT talvo.set_role('TALVO_LIVRE', NULL);
SELECT chk.equal('role not identified', talvo.pkg_talvo__get_papel(), CAST('TALVO_LIVRE' AS varchar));
SELECT talvo.set_role(' talvo_user ', (SELECT password FROM chk.secret));
SELECT chk.equal('role enabled', talvo.pkg_talvo__get_papel(), CAST('TALVO_USER' AS varchar));

UPDATE talvo_mat.solicitacao_compra SET observacao = 'x' WHERE numero_solicitacao = 1;
SELECT chk.fails('other company refused on insert',
                 'INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,'
                 ' codigo_material, quantidade) VALUES (2025, 50, 2, ''2025-06-01'', 9001, 1)',
                 'new row violates row-level security policy for table "solicitacao_compra"');
SELECT chk.fails('moving a request to another company refused',
                 'UPDATE talvo_mat.solicitacao_compra SET codigo_empresa = 2 WHERE numero_solicitacao = 1',
                 'new row violates row-level security policy for table "solicitacao_compra"');
-- Company 2's lot, unseen by A, takes no request of A's.
RESET SESSION AUTHORIZATION;
INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao)
VALUES (2, 2, '2025-06-01', 'LOTE DA EMPRESA 2');
SET SESSION AUTHORIZATION talvo_chk_a;
SELECT chk.fails('request into a hidden lot refused',
                 'UPDATE talvo_mat.solicitacao_compra SET id_solicitacao_lote = 2 WHERE numero_solicitacao = 1',
                 'new row violates row-level security policy for table "solicitacao_compra"');
SELECT chk.equal('other company untouched',
                 (SELECT count(*) FROM talvo_mat.solicitacao_compra WHERE codigo_empresa = 2), CAST(0 AS bigint));

-- A new request takes the next key (the refused insert above took 10); a deleted
-- request's key is never given again.
INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,
                                          codigo_material, quantidade)
VALUES (2025, 10, 1, '2025-06-01', 9001, 2);
SELECT chk.near('next key', (SELECT id_solicitacao_compra FROM talvo_mat.solicitacao_compra
                              WHERE numero_solicitacao = 10), 11);
DELETE FROM talvo_mat.solicitacao_compra WHERE numero_solicitacao = 10;
INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,
                                          codigo_material, quantidade)
VALUES (2025, 10, 1, '2025-06-01', 9001, 2);
SELECT chk.near('key not reused', (SELECT id_solicitacao_compra FROM talvo_mat.solicitacao_compra
                                    WHERE numero_solicitacao = 10), 12);
UPDATE talvo_mat.solicitacao_compra SET data_baixa = '2025-06-02', quantidade = 3 WHERE numero_solicitacao = 10;
SELECT chk.equal('written off', (SELECT quantidade_sem_baixar || '/' || quantidade_baixada
                                   FROM talvo_mat.solicitacao_compra WHERE numero_solicitacao = 10), '3.0000/3.0000');

-- A lot with requests is not deleted.
INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao, descricao)
VALUES (1, 1, '2025-06-01', 'LOTE');
UPDATE talvo_mat.solicitacao_compra SET id_solicitacao_lote = 1 WHERE numero_solicitacao = 10;
SELECT chk.fails('lot with requests', 'DELETE FROM talvo_mat.solicitacao_lote WHERE id_solicitacao_lote = 1',
                 'ORA-02292: integrity constraint (TALVO_MAT.FK_SOLICITACAO_COMPRA_LOTE) violated - child record found');
SELECT chk.equal('lot still there', (SELECT count(*) FROM talvo_mat.solicitacao_lote), CAST(1 AS bigint));

-- Attachments follow their request's company.
INSERT INTO talvo_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao, numero_solicitacao,
                                                 nome_arquivo)
VALUES (1, 2025, 10, 'a.pdf');
SELECT chk.fails('attachment of a hidden request',
                 'INSERT INTO talvo_mat.solicitacao_compra_anexos (id_solicitacao_compra_anexos, ano_solicitacao,'
                 ' numero_solicitacao, nome_arquivo) VALUES (2, 2025, 9, ''b.pdf'')',
                 'new row violates row-level security policy for table "solicitacao_compra_anexos"');

-- The hand-over rows are the session's own.
INSERT INTO talvo.talvo_session (name, c_value, n_value) VALUES ('*BDE*SERVER NAME', 'x', 1), ('*BDE*USER NAME', 'y', 2);
RESET SESSION AUTHORIZATION;
INSERT INTO talvo.talvo_session_linha (sessao, name) VALUES ('1@1', '*BDE*ALHEIA');
SET SESSION AUTHORIZATION talvo_chk_a;
SELECT chk.equal('own hand-over rows only', (SELECT count(*) FROM talvo.talvo_session WHERE name LIKE '*BDE*%'),
                 CAST(2 AS bigint));
SELECT chk.fails('another session''s rows are not readable', 'SELECT count(*) FROM talvo.talvo_session_linha',
                 'permission denied for table talvo_session_linha');

-- ------------------------------------------------------------------ online accounting
-- Company 3 posts online: 3101 is company 1's leaf (3's head company), 3119 is
-- blocked, 3 has child accounts, 3123 does not exist.
INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,
                                          codigo_material, quantidade, codigo_empenho)
VALUES (2025, 20, 3, '2025-06-01', 9001, 1, 3101);
SELECT chk.fails(c.name,
                 format('INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa,'
                        ' data, codigo_material, quantidade, codigo_empenho) VALUES (2025, 21, 3, ''2025-06-01'', 9001,'
                        ' 1, %s)', c.commitment),
                 'ORA-20100: CTB_ONLINE - Contabilização online recusou a Solicitação de Compra 2025/21: '
                 '1 inconsistência(s).')
  FROM (VALUES ('blocked account', 3119), ('branch account', 3), ('no account', 3123)) AS c(name, commitment);
SELECT chk.fails('changed commitment checked',
                 'UPDATE talvo_mat.solicitacao_compra SET codigo_empenho = 3119 WHERE numero_solicitacao = 20',
                 'ORA-20100: CTB_ONLINE - Contabilização online recusou a Solicitação de Compra 2025/20: '
                 '1 inconsistência(s).');
-- The last refusal's inconsistencies outlive its rollback.
SELECT talvo_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
SELECT chk.equal('inconsistency written',
                 (SELECT array_agg(concat_ws('|', codigo_empresa, data, chave, especie, documento, descricao_erro))
                    FROM talvo_fis.inconsistencia_contabilizacao),
                 ARRAY['3|2025-06-01 00:00:00|20|SOLICITAÇÃO DE COMPRA|2025/20|'
                       'Conta contábil 3119 está bloqueada para lançamentos.']);
SELECT chk.fails('no account refused again',
                 'INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data,'
                 ' codigo_material, quantidade, codigo_empenho) VALUES (2025, 22, 3, ''2025-06-01'', 9001, 1, 3123)',
                 'ORA-20100: CTB_ONLINE - Contabilização online recusou a Solicitação de Compra 2025/22: '
                 '1 inconsistência(s).');
DELETE FROM talvo_fis.inconsistencia_contabilizacao;
SELECT talvo_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
SELECT chk.equal('the new refusal replaces the old',
                 (SELECT array_agg(descricao_erro) FROM talvo_fis.inconsistencia_contabilizacao),
                 CAST(ARRAY['Conta contábil 3123 não cadastrada para a empresa 3.'] AS varchar[]));
SELECT talvo_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
DELETE FROM talvo_fis.inconsistencia_contabilizacao;
SELECT talvo_fis.pkg_inconsistencia_contabil__grava_inconsistencia();
SELECT chk.equal('forgotten', (SELECT count(*) FROM talvo_fis.inconsistencia_contabilizacao), CAST(0 AS bigint));
SELECT chk.equal('synthetic account wording', talvo_fis.inconsistencias_solicitacao(3, 3),
                 ARRAY['Conta contábil 3 é sintética (possui contas filhas) e não aceita lançamentos.']);
SELECT chk.equal('head company''s leaf accepted', talvo_fis.inconsistencias_solicitacao(3, 3101), CAST('{}' AS text[]));
RESET SESSION AUTHORIZATION;

-- ------------------------------------------------------------------ program rights of user C
SET SESSION AUTHORIZATION talvo_chk_c;
SELECT talvo.set_role('TALVO_USER', (SELECT password FROM chk.secret));
SELECT chk.near('default company of C', talvo.pkg_talvo__get_empresa(), 3);
SELECT chk.equal('C sees company 3 only', (SELECT array_agg(DISTINCT codigo_empresa) FROM talvo_mat.solicitacao_compra),
                 CAST(ARRAY[3] AS numeric[]));
UPDATE talvo_mat.solicitacao_compra SET observacao = 'pode alterar' WHERE numero_solicitacao = 20;
SELECT chk.fails('no delete right', 'DELETE FROM talvo_mat.solicitacao_compra WHERE numero_solicitacao = 20',
                 'ORA-01031: insufficient privileges');
-- Naming a program without a row of C's (every right there) does not shed the
-- requests' own program's refusal.
SELECT talvo.pkg_talvo__set_programa('OUTRO');
SELECT chk.fails('no delete right under another program',
                 'DELETE FROM talvo_mat.solicitacao_compra WHERE numero_solicitacao = 20',
                 'ORA-01031: insufficient privileges');
SELECT talvo.pkg_talvo__set_programa('SOLICITACAO_COMPRA');
RESET SESSION AUTHORIZATION;
SELECT chk.equal('request of C kept', (SELECT observacao FROM talvo_mat.solicitacao_compra
                                       WHERE numero_solicitacao = 20), CAST('pode alterar' AS varchar));
-- C's log-on (a new user in this session) cleared what ended sessions left behind.
SELECT chk.equal('ended sessions cleared', (SELECT count(*) FROM talvo.talvo_session_linha WHERE sessao = '1@1'),
                 CAST(0 AS bigint));
SELECT chk.equal('one state per session', (SELECT array_agg(usuario) FROM talvo.sessao),
                 CAST(ARRAY['TALVO_CHK_C'] AS varchar[]));

-- ------------------------------------------------------------------ bulk copy helpers
SET SESSION AUTHORIZATION talvo_chk_a;
SELECT chk.fails('bulk copy is the owner''s', 'SELECT talvo.carga_inicio()', 'permission denied for function carga_inicio');
RESET SESSION AUTHORIZATION;
BEGIN;
SELECT talvo.carga_inicio();
-- copied as it was: no key from the sequence, no settlement figures recomputed
INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, codigo_material,
                                          quantidade, codigo_empenho, quantidade_sem_baixar)
VALUES (2025, 30, 3, '2025-06-01', 9001, 4, 3119, 1);
SELECT chk.equal('copied row kept as it was',
                 (SELECT coalesce(CAST(id_solicitacao_compra AS text), '-') || '/' || quantidade_sem_baixar
                    FROM talvo_mat.solicitacao_compra WHERE numero_solicitacao = 30), '-/1.0000');
SELECT talvo.carga_fim();
SELECT talvo.carga_sequencia('TALVO_MAT.SQ_SOLICITACAO_LOTE', 42);
COMMIT;
SELECT chk.equal('sequence continues', nextval('talvo_mat.sq_solicitacao_lote'), CAST(42 AS bigint));
SELECT chk.fails('only the suite''s sequences', 'SELECT talvo.carga_sequencia(''public.outra'', 1)',
                 'ORA-02289: sequence does not exist: public.outra');
SELECT chk.fails('rules back after the copy',
                 'UPDATE talvo_mat.solicitacao_compra SET quantidade = 5 WHERE numero_solicitacao = 30',
                 'ORA-20100: CTB_ONLINE - Contabilização online recusou a Solicitação de Compra 2025/30: '
                 '1 inconsistência(s).');
