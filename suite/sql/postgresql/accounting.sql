-- Ledger accounts and the online accounting of purchase requests.

-- 1 when another account has it as parent.
CREATE FUNCTION talvo_fis.pkg_conta_contabil__possui_filhos(p_conta numeric) RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_conta IS NULL THEN NULL
                WHEN EXISTS (SELECT 1 FROM talvo_fis.conta_contabil c WHERE c.codigo_conta_pai = round(p_conta))
                THEN 1 ELSE 0 END
$$;

-- What keeps the commitment's account of the company (or of a company it is a
-- branch of) from taking the request's reservation; empty when nothing does. A
-- leaf is preferred when both a leaf and a branch carry the code.
CREATE FUNCTION talvo_fis.inconsistencias_solicitacao(p_empresa numeric, p_empenho numeric) RETURNS text[]
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    account record;
    problems text[] := '{}';
    commitment text := CAST(round(p_empenho) AS text);
BEGIN
    SELECT cc.bloqueada,
           EXISTS (SELECT 1 FROM talvo_fis.conta_contabil f WHERE f.codigo_conta_pai = cc.codigo_conta_contabil) AS pai
      INTO account
      FROM talvo_fis.conta_contabil cc
     WHERE cc.conta = round(p_empenho)
       AND (cc.codigo_empresa = round(p_empresa)
            OR cc.codigo_empresa IN (SELECT fi.codigo_empresa FROM talvo_fis.filial fi
                                      WHERE fi.codigo_empresa_filial = round(p_empresa)))
     ORDER BY 2, 1
     LIMIT 1;
    IF NOT FOUND THEN
        RETURN ARRAY[format('Conta contábil %s não cadastrada para a empresa %s.', commitment, round(p_empresa))];
    END IF;
    IF account.pai THEN
        problems := problems || format('Conta contábil %s é sintética (possui contas filhas) e não aceita lançamentos.', commitment);
    END IF;
    IF account.bloqueada = 1 THEN
        problems := problems || format('Conta contábil %s está bloqueada para lançamentos.', commitment);
    END IF;
    RETURN problems;
END;
$$;

-- Posts the request's reservation; refuses the document with ORA-20100 (its text
-- carries CTB_ONLINE) and keeps the inconsistencies for grava_inconsistencia. They
-- go to the session's pipe, which the rollback of the refused statement leaves alone.
CREATE FUNCTION talvo_fis.pkg_contabilizacao__contabiliza_solicitacao(
    p_empresa numeric, p_empenho numeric, p_ano numeric, p_numero numeric, p_data timestamp)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    problems text[];
    problem text;
    document text;
BEGIN
    IF p_empresa IS NULL OR p_empenho IS NULL THEN
        RETURN;
    END IF;
    problems := talvo_fis.inconsistencias_solicitacao(p_empresa, p_empenho);
    IF cardinality(problems) = 0 THEN
        RETURN;
    END IF;
    document := coalesce(round(p_ano), 0) || '/' || coalesce(round(p_numero), 0);
    PERFORM talvo_fis.pkg_inconsistencia_contabil__zera_inconsistencia();
    FOREACH problem IN ARRAY problems LOOP
        PERFORM dbms_pipe.pack_message(CAST(json_build_array(round(p_empresa), p_data, coalesce(round(p_numero), 0),
                                                             'SOLICITAÇÃO DE COMPRA', document, problem) AS text));
        PERFORM dbms_pipe.send_message(talvo.sessao_pipe(), 0);
    END LOOP;
    RAISE EXCEPTION 'ORA-20100: CTB_ONLINE - Contabilização online recusou a Solicitação de Compra %: % inconsistência(s).',
        document, cardinality(problems);
END;
$$;

-- Writes the inconsistencies of the last refusal to this session's
-- talvo_fis.inconsistencia_contabilizacao; they stay pending until zera_inconsistencia.
CREATE FUNCTION talvo_fis.pkg_inconsistencia_contabil__grava_inconsistencia() RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    pending text[] := '{}';
    row_text text;
    item json;
BEGIN
    WHILE dbms_pipe.receive_message(talvo.sessao_pipe(), 0) = 0 LOOP
        pending := pending || dbms_pipe.unpack_message_text();
    END LOOP;
    FOREACH row_text IN ARRAY pending LOOP
        item := CAST(row_text AS json);
        INSERT INTO talvo_fis.inconsistencia_contabilizacao
            (codigo_empresa, data, chave, especie, documento, descricao_erro)
        VALUES (CAST(item->>0 AS numeric), CAST(item->>1 AS timestamp), CAST(item->>2 AS numeric),
                item->>3, item->>4, item->>5);
        PERFORM dbms_pipe.pack_message(row_text);
        PERFORM dbms_pipe.send_message(talvo.sessao_pipe(), 0);
    END LOOP;
END;
$$;

CREATE FUNCTION talvo_fis.pkg_inconsistencia_contabil__zera_inconsistencia() RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM dbms_pipe.purge(talvo.sessao_pipe());
END;
$$;
