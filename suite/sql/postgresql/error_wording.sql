-- talvo.pkg_erro.mensagem_erro: a database error as the user reads it. Oracle's
-- texts (ORA-00001, 01400, 02291, 02292, 01017, 28000, 01979, 01924, 03113, 03114), SQLite's
-- constraint texts and PostgreSQL's own become Portuguese naming the record and the
-- field; the suite's application errors (ORA-20000 to ORA-20999) show their text;
-- anything else comes back trimmed, and an empty text becomes a sentence.

CREATE FUNCTION talvo.erro_nome_objeto(p_nome text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    -- talvo_mat__material, TALVO_MAT.MATERIAL, "TALVO_MAT"."MATERIAL" -> material
    SELECT CASE WHEN strpos(n, '__') > 0 THEN substr(n, strpos(n, '__') + 2) ELSE n END
      FROM (SELECT lower(regexp_replace(replace(p_nome, '"', ''), '^.*\.', '')) AS n) x
$$;

CREATE FUNCTION talvo.erro_humanizado(p_nome text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT coalesce(string_agg(upper(left(w.word, 1)) || substr(w.word, 2), ' ' ORDER BY w.n), '')
      FROM unnest(string_to_array(lower(p_nome), '_')) WITH ORDINALITY AS w(word, n)
     WHERE w.word <> ''
$$;

CREATE FUNCTION talvo.erro_nome_registro(p_tabela text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT coalesce(
        (SELECT r.nome FROM (VALUES
            ('solicitacao_compra', 'Solicitação de Compra'),
            ('solicitacao_lote', 'Lote de Solicitação de Compra'),
            ('solicitacao_compra_anexos', 'Anexo da Solicitação de Compra'),
            ('material', 'Material'),
            ('almoxarifado', 'Almoxarifado'),
            ('endereco_almoxarifado', 'Endereço de Almoxarifado'),
            ('estoque', 'Estoque'),
            ('movimento_estoque', 'Movimento de Estoque'),
            ('familia', 'Família'),
            ('grupo', 'Grupo'),
            ('unidade_medida', 'Unidade de Medida'),
            ('conversao_unidade', 'Conversão de Unidade'),
            ('identificacao', 'Identificação'),
            ('ordem_compra', 'Ordem de Compra'),
            ('item_ordem_compra', 'Item da Ordem de Compra'),
            ('empresa', 'Empresa'),
            ('filial', 'Filial'),
            ('conta_contabil', 'Conta Contábil'),
            ('empenho', 'Empenho'),
            ('objeto_custo', 'Objeto de Custo'),
            ('funcionario', 'Funcionário'),
            ('ordem_servico', 'Ordem de Serviço'),
            ('usuario', 'Usuário'),
            ('talvo_session', 'Sessão')) AS r(tabela, nome)
          WHERE r.tabela = talvo.erro_nome_objeto(p_tabela)),
        talvo.erro_humanizado(talvo.erro_nome_objeto(p_tabela)))
$$;

CREATE FUNCTION talvo.erro_nome_campo(p_coluna text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
    SELECT coalesce(
        (SELECT c.nome FROM (VALUES
            ('ano_solicitacao', 'Ano Solicitação'),
            ('numero_solicitacao', 'Nº Solicitação'),
            ('id_solicitacao_lote', 'Lote'),
            ('id_solicitacao_compra', 'Chave'),
            ('codigo_empresa', 'Empresa'),
            ('codigo_material', 'Material'),
            ('codigo_almoxarifado', 'Almoxarifado'),
            ('codigo_funcionario', 'Solicitante'),
            ('codigo_unidade_medida', 'Unidade de Medida'),
            ('codigo_empenho', 'Empenho'),
            ('codigo_objeto_custo', 'Objeto de Custo'),
            ('codigo_objeto_custo_orcamento', 'Objeto de Custo'),
            ('sequencial_ordem_servico', 'Ordem Serviço'),
            ('data_solicitacao', 'Data'),
            ('data', 'Data'),
            ('descricao', 'Descrição'),
            ('quantidade', 'Quantidade'),
            ('nome_arquivo', 'Nome Arquivo'),
            ('aprovado', 'Aprovação'),
            ('razao_social', 'Razão Social'),
            ('nome', 'Nome')) AS c(coluna, nome)
          WHERE c.coluna = talvo.erro_nome_objeto(p_coluna)),
        talvo.erro_humanizado(talvo.erro_nome_objeto(p_coluna)))
$$;

-- A named constraint's wording: the records it links, for the constraints the suite
-- names in its own errors.
CREATE FUNCTION talvo.erro_restricao(p_restricao text, p_filho_existe boolean) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    name text := upper(talvo.erro_nome_objeto(coalesce(p_restricao, '')));
    child text;
    parent text;
BEGIN
    IF name = 'FK_SOLICITACAO_COMPRA_LOTE' THEN
        child := talvo.erro_nome_registro('solicitacao_compra');
        parent := talvo.erro_nome_registro('solicitacao_lote');
        IF p_filho_existe THEN
            RETURN format('Não é possível excluir o registro de %s: existem registros de %s ligados a ele.', parent, child);
        END IF;
        RETURN format('O registro de %s faz referência a um registro de %s inexistente.', child, parent);
    END IF;
    IF p_filho_existe THEN
        RETURN format('Não é possível excluir o registro: existem registros ligados a ele (%s).', name);
    END IF;
    RETURN format('O registro faz referência a um cadastro inexistente (%s).', name);
END;
$$;

CREATE FUNCTION talvo.erro_oracle(p_texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    code text[] := regexp_match(p_texto, 'ORA-(\d{5}):\s*(.*)');
    number integer;
    detail text;
    constraint_name text;
    null_column text[];
BEGIN
    IF code IS NULL THEN
        RETURN NULL;
    END IF;
    number := CAST(code[1] AS integer);
    detail := regexp_replace(code[2], '^\s+|\s+$', '', 'g');
    constraint_name := coalesce((regexp_match(detail, '\(([^)]+)\)'))[1], '');
    null_column := regexp_match(detail, '\("?(\w+)"?\."?(\w+)"?\."?(\w+)"?\)');
    CASE number
    WHEN 1 THEN
        RETURN format('Já existe um registro com estes valores (%s).', constraint_name);
    WHEN 1400 THEN
        IF null_column IS NOT NULL THEN
            RETURN format('O campo %s de %s é obrigatório e não foi informado.',
                          talvo.erro_nome_campo(null_column[3]), talvo.erro_nome_registro(null_column[2]));
        END IF;
        RETURN 'Um campo obrigatório não foi informado.';
    WHEN 2291 THEN RETURN talvo.erro_restricao(constraint_name, false);
    WHEN 2292 THEN RETURN talvo.erro_restricao(constraint_name, true);
    WHEN 1017 THEN RETURN 'Usuário ou senha inválidos; conexão recusada.';
    WHEN 28000 THEN RETURN 'O usuário está bloqueado.';
    WHEN 1979 THEN RETURN 'Senha inválida para o perfil de acesso do sistema.';
    WHEN 1924 THEN RETURN 'Perfil de acesso não concedido ou inexistente.';
    WHEN 3113 THEN RETURN 'A conexão com o servidor de banco de dados foi perdida. O que estava sendo gravado não '
                          || 'foi gravado; tente novamente.';
    WHEN 3114 THEN RETURN 'Não há conexão com o servidor de banco de dados. Verifique a rede e tente novamente.';
    ELSE
        -- Application errors raised by the suite's own rules carry their text.
        IF number BETWEEN 20000 AND 20999 AND detail <> '' THEN
            RETURN detail;
        END IF;
        RETURN NULL;
    END CASE;
END;
$$;

-- SQLite's constraint texts (a database copied from the embedded one reports them).
CREATE FUNCTION talvo.erro_sqlite(p_texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    matched text[];
    fields text[];
BEGIN
    matched := coalesce(regexp_match(p_texto, 'UNIQUE constraint failed: (\w+)\.(\w+)(.*)$'),
                      regexp_match(p_texto, 'PRIMARY KEY constraint failed: (\w+)\.(\w+)(.*)$'));
    IF matched IS NOT NULL THEN
        fields := ARRAY[talvo.erro_nome_campo(matched[2])]
               || ARRAY(SELECT talvo.erro_nome_campo(m[1])
                          FROM regexp_matches(matched[3], ',\s*\w+\.(\w+)', 'g') AS m);
        RETURN format('Já existe um registro de %s com este(s) valor(es) de %s.',
                      talvo.erro_nome_registro(matched[1]), array_to_string(fields, ', '));
    END IF;
    matched := regexp_match(p_texto, 'NOT NULL constraint failed: (\w+)\.(\w+)');
    IF matched IS NOT NULL THEN
        RETURN format('O campo %s de %s é obrigatório e não foi informado.',
                      talvo.erro_nome_campo(matched[2]), talvo.erro_nome_registro(matched[1]));
    END IF;
    IF strpos(p_texto, 'FOREIGN KEY constraint failed') > 0 THEN
        RETURN 'Operação não permitida: o registro faz referência a um cadastro inexistente, '
               'ou é referenciado por outros registros.';
    END IF;
    matched := regexp_match(p_texto, 'CHECK constraint failed: (.+)$');
    IF matched IS NOT NULL THEN
        RETURN format('Valor inválido: a regra "%s" não foi atendida.', regexp_replace(matched[1], '^\s+|\s+$', '', 'g'));
    END IF;
    RETURN NULL;
END;
$$;

-- PostgreSQL's own texts: the server reports the constraint, table and column by name.
CREATE FUNCTION talvo.erro_postgres(p_texto text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    matched text[];
BEGIN
    matched := regexp_match(p_texto, 'duplicate key value violates unique constraint "([^"]+)"');
    IF matched IS NOT NULL THEN
        RETURN format('Já existe um registro com estes valores (%s).', upper(matched[1]));
    END IF;
    matched := regexp_match(p_texto, 'null value in column "([^"]+)" of relation "([^"]+)" violates not-null constraint');
    IF matched IS NOT NULL THEN
        RETURN format('O campo %s de %s é obrigatório e não foi informado.',
                      talvo.erro_nome_campo(matched[1]), talvo.erro_nome_registro(matched[2]));
    END IF;
    matched := regexp_match(p_texto, 'update or delete on table "[^"]+" violates foreign key constraint "([^"]+)"');
    IF matched IS NOT NULL THEN
        RETURN talvo.erro_restricao(matched[1], true);
    END IF;
    matched := regexp_match(p_texto, 'insert or update on table "[^"]+" violates foreign key constraint "([^"]+)"');
    IF matched IS NOT NULL THEN
        RETURN talvo.erro_restricao(matched[1], false);
    END IF;
    matched := regexp_match(p_texto, 'violates check constraint "([^"]+)"');
    IF matched IS NOT NULL THEN
        RETURN format('Valor inválido: a regra "%s" não foi atendida.', matched[1]);
    END IF;
    matched := regexp_match(p_texto, 'new row violates row-level security policy for table "([^"]+)"');
    IF matched IS NOT NULL THEN
        RETURN format('O usuário não tem permissão para gravar este registro de %s.', talvo.erro_nome_registro(matched[1]));
    END IF;
    matched := regexp_match(p_texto, 'permission denied for (?:table|view|relation) (\S+)');
    IF matched IS NOT NULL THEN
        RETURN format('O usuário não tem permissão para esta operação em %s.', talvo.erro_nome_registro(matched[1]));
    END IF;
    RETURN NULL;
END;
$$;

CREATE FUNCTION talvo.pkg_erro__mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
    text_in text := regexp_replace(coalesce(p_mensagem, ''), '^\s+|\s+$', '', 'g');
    wording text;
BEGIN
    IF text_in = '' THEN
        RETURN 'Ocorreu um erro no banco de dados, sem mensagem do servidor.';
    END IF;
    wording := coalesce(nullif(talvo.erro_oracle(text_in), ''), nullif(talvo.erro_sqlite(text_in), ''),
                        nullif(talvo.erro_postgres(text_in), ''));
    IF wording IS NULL AND strpos(text_in, 'database is locked') > 0 THEN
        wording := 'O banco de dados está ocupado por outra operação. Tente novamente.';
    END IF;
    RETURN coalesce(wording, text_in);
END;
$$;
