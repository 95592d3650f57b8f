-- Session state. Oracle keeps package state and global temporary tables per
-- session; here one unlogged table per kind holds the rows of every session,
-- keyed by the backend's process id and start time (a process id alone is reused
-- by a later connection), and the names the module uses are views that show and
-- take only the current session's rows. The state table is reached only through
-- the SECURITY DEFINER functions below: a user cannot write another session's
-- state, nor enable a role without its password.

-- The current session: "pid@start" of this backend. Read from the server each
-- time, never from a setting a user could change. Runs as the owner, who reads
-- every backend's start (superuser or pg_read_all_stats): a session whose user
-- was changed by SET SESSION AUTHORIZATION would not see its own.
CREATE FUNCTION talvo.sessao_chave() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER PARALLEL RESTRICTED
SET search_path = pg_catalog
AS $$
    SELECT a.pid || '@' || extract(epoch FROM a.backend_start)
      FROM pg_stat_get_activity(pg_backend_pid()) a
$$;

-- The user as the module sees it (USER is upper(session_user) in translated SQL).
CREATE FUNCTION talvo.usuario_conectado() RETURNS varchar
LANGUAGE sql STABLE PARALLEL SAFE
AS $$ SELECT CAST(upper(session_user) AS varchar) $$;

CREATE UNLOGGED TABLE talvo.sessao (
    chave    text PRIMARY KEY,
    usuario  varchar(30) NOT NULL,
    empresa  numeric(10),
    programa varchar(60),
    papel    varchar(30),
    nls      varchar(60)
);
REVOKE ALL ON talvo.sessao FROM PUBLIC;

-- The host's hand-over rows (Oracle: a global temporary table).
CREATE UNLOGGED TABLE talvo.talvo_session_linha (
    sessao  text NOT NULL DEFAULT talvo.sessao_chave(),
    name    varchar(100) NOT NULL,
    c_value varchar(4000),
    n_value numeric
);
CREATE INDEX talvo_session_linha_ix1 ON talvo.talvo_session_linha (sessao);

CREATE VIEW talvo.talvo_session AS
SELECT name, c_value, n_value
  FROM talvo.talvo_session_linha
 WHERE sessao = talvo.sessao_chave()
  WITH CASCADED CHECK OPTION;

-- One user's accounting inconsistencies, written by grava_inconsistencia.
CREATE UNLOGGED TABLE talvo_fis.inconsistencia_contabilizacao_linha (
    sessao         text NOT NULL DEFAULT talvo.sessao_chave(),
    codigo_empresa numeric(10),
    data           timestamp(0),
    chave          numeric(10),
    especie        varchar(60),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_linha_ix1 ON talvo_fis.inconsistencia_contabilizacao_linha (sessao);

CREATE VIEW talvo_fis.inconsistencia_contabilizacao AS
SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
  FROM talvo_fis.inconsistencia_contabilizacao_linha
 WHERE sessao = talvo.sessao_chave()
  WITH CASCADED CHECK OPTION;

-- The pipe that keeps a refused accounting's inconsistencies: a pipe outlives the
-- rollback of the statement that was refused, as Oracle's package state does.
CREATE FUNCTION talvo.sessao_pipe() RETURNS text
LANGUAGE sql STABLE
AS $$ SELECT 'talvo_ctb$' || talvo.sessao_chave() $$;

-- Log-in check: the connected user must be a known, active user of the suite.
-- Forgets what dead sessions left behind and starts this session's state afresh
-- with the user's default company.
CREATE FUNCTION talvo.logon() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    found_user record;
    live text[];
    dead record;
BEGIN
    SELECT u.ativo, u.codigo_empresa_padrao INTO found_user
      FROM talvo.usuario u WHERE u.usuario = talvo.usuario_conectado();
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01017: invalid username/password; logon denied' USING ERRCODE = '28000';
    END IF;
    IF found_user.ativo IS DISTINCT FROM 1 THEN
        RAISE EXCEPTION 'ORA-28000: the account is locked' USING ERRCODE = '28000';
    END IF;
    -- Only an owner who sees every backend's start can tell an ended session from
    -- another user's; otherwise nothing but this session's rows is cleared.
    IF NOT EXISTS (SELECT 1 FROM pg_stat_get_activity(NULL) a WHERE a.backend_start IS NULL) THEN
        SELECT array_agg(a.pid || '@' || extract(epoch FROM a.backend_start)) INTO live
          FROM pg_stat_get_activity(NULL) a;
    END IF;
    live := coalesce(live, ARRAY[talvo.sessao_chave()]);
    DELETE FROM talvo.sessao s WHERE s.chave <> ALL (live) OR s.chave = talvo.sessao_chave();
    DELETE FROM talvo.talvo_session_linha l WHERE l.sessao <> ALL (live) OR l.sessao = talvo.sessao_chave();
    DELETE FROM talvo_fis.inconsistencia_contabilizacao_linha l
     WHERE l.sessao <> ALL (live) OR l.sessao = talvo.sessao_chave();
    FOR dead IN SELECT p.name FROM dbms_pipe.db_pipes p
                 WHERE p.name LIKE 'talvo\_ctb$%'
                   AND (substr(p.name, 11) <> ALL (live) OR p.name = talvo.sessao_pipe()) LOOP
        PERFORM dbms_pipe.purge(dead.name);
        PERFORM dbms_pipe.remove_pipe(dead.name);
    END LOOP;
    INSERT INTO talvo.sessao (chave, usuario, empresa)
    VALUES (talvo.sessao_chave(), talvo.usuario_conectado(), found_user.codigo_empresa_padrao);
END;
$$;

-- This session's state; the first use logs on, so a session that never called
-- talvo.logon is checked all the same.
CREATE FUNCTION talvo.sessao_atual() RETURNS talvo.sessao
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    state talvo.sessao;
BEGIN
    SELECT * INTO state FROM talvo.sessao WHERE chave = talvo.sessao_chave();
    -- SET SESSION AUTHORIZATION changes the user of a running session.
    IF NOT FOUND OR state.usuario IS DISTINCT FROM talvo.usuario_conectado() THEN
        PERFORM talvo.logon();
        SELECT * INTO state FROM talvo.sessao WHERE chave = talvo.sessao_chave();
    END IF;
    RETURN state;
END;
$$;

CREATE FUNCTION talvo.pkg_talvo__set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM talvo.sessao_atual();
    UPDATE talvo.sessao SET empresa = round(p_empresa) WHERE chave = talvo.sessao_chave();
END;
$$;

CREATE FUNCTION talvo.pkg_talvo__get_empresa() RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT (talvo.sessao_atual()).empresa $$;

CREATE FUNCTION talvo.pkg_talvo__set_programa(p_programa varchar) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM talvo.sessao_atual();
    UPDATE talvo.sessao SET programa = nullif(upper(btrim(p_programa)), '') WHERE chave = talvo.sessao_chave();
END;
$$;

-- While the host has named no program, the rights of SOLICITACAO_COMPRA apply.
CREATE FUNCTION talvo.pkg_talvo__get_programa() RETURNS varchar
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT coalesce((talvo.sessao_atual()).programa, CAST('SOLICITACAO_COMPRA' AS varchar)) $$;

CREATE FUNCTION talvo.pkg_talvo__get_papel() RETURNS varchar
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT (talvo.sessao_atual()).papel $$;

-- Dates and numbers travel typed, so there is nothing to convert; the call is
-- remembered for the session as Oracle would.
CREATE FUNCTION talvo.set_nls_parameters() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    PERFORM talvo.sessao_atual();
    UPDATE talvo.sessao SET nls = 'BRAZILIAN PORTUGUESE' WHERE chave = talvo.sessao_chave();
END;
$$;

-- A right of the connected user on a program: null (every right) when no row
-- names them.
CREATE FUNCTION talvo.direito_programa(p_coluna text, p_programa varchar) RETURNS numeric
LANGUAGE plpgsql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    result numeric;
BEGIN
    SELECT CASE p_coluna WHEN 'no_insert' THEN p.no_insert
                         WHEN 'no_update' THEN p.no_update
                         WHEN 'no_delete' THEN p.no_delete END
      INTO result
      FROM talvo.permissao_programa p
     WHERE p.usuario = talvo.usuario_conectado() AND p.programa = upper(p_programa);
    RETURN result;
END;
$$;

-- The same on the session's program.
CREATE FUNCTION talvo.direito_programa(p_coluna text) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$ SELECT talvo.direito_programa(p_coluna, talvo.pkg_talvo__get_programa()) $$;

CREATE FUNCTION talvo.pkg_talvo__get_no_insert() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT talvo.direito_programa('no_insert') $$;
CREATE FUNCTION talvo.pkg_talvo__get_no_update() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT talvo.direito_programa('no_update') $$;
CREATE FUNCTION talvo.pkg_talvo__get_no_delete() RETURNS numeric
LANGUAGE sql STABLE AS $$ SELECT talvo.direito_programa('no_delete') $$;

-- 1 when the connected user may work for the company, else 0 (0 for a null).
CREATE FUNCTION talvo.permissao_empresa(p_empresa numeric) RETURNS numeric
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM talvo.usuario_empresa ue
                              WHERE ue.usuario = talvo.usuario_conectado()
                                AND ue.codigo_empresa = round(p_empresa))
                THEN 1 ELSE 0 END
$$;
