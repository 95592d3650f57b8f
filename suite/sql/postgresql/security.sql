-- Who may do what. The suite's users are login roles named as in talvo.usuario
-- (case aside) and members of the group role talvo_usuarios, which holds the
-- grants; talvo.sincroniza_usuarios keeps the membership in step with
-- talvo.usuario. The owner of the objects (the installer) is no suite user: it
-- bypasses the row policies and the program rights.

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'talvo_usuarios') THEN
        CREATE ROLE talvo_usuarios NOLOGIN;
    END IF;
END;
$$;

-- Only the suite's users connect to its database.
DO $$
BEGIN
    EXECUTE format('REVOKE CONNECT ON DATABASE %I FROM PUBLIC', current_database());
    EXECUTE format('GRANT CONNECT ON DATABASE %I TO talvo_usuarios', current_database());
END;
$$;

-- Anyone connected may call the log-in check, which words the refusal of a user
-- the suite does not know; the schema's tables stay closed to them.
GRANT USAGE ON SCHEMA talvo TO PUBLIC;
GRANT USAGE ON SCHEMA talvo, talvo_fis, talvo_ger, talvo_rh, talvo_man, talvo_mat TO talvo_usuarios;
GRANT SELECT ON ALL TABLES IN SCHEMA talvo, talvo_fis, talvo_ger, talvo_rh, talvo_man, talvo_mat TO talvo_usuarios;
-- Role digests and other sessions' rows are read only through the suite's functions.
REVOKE ALL ON talvo.papel, talvo.sessao, talvo.talvo_session_linha,
              talvo_fis.inconsistencia_contabilizacao_linha FROM talvo_usuarios;
GRANT INSERT, UPDATE, DELETE ON talvo_mat.solicitacao_lote, talvo_mat.solicitacao_compra,
                               talvo_mat.solicitacao_compra_anexos TO talvo_usuarios;
GRANT INSERT, UPDATE, DELETE ON talvo.talvo_session, talvo_fis.inconsistencia_contabilizacao TO talvo_usuarios;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA talvo_mat TO talvo_usuarios;

-- The request views run with the reader's rights, so that the row policies below
-- hold through them (a view runs with its owner's, who bypasses them). The views
-- themselves are the embedded file's too (common/views.sql); this is the server's.
ALTER VIEW talvo_mat.v_solicitacao_compra_usuario SET (security_invoker = true);
ALTER VIEW talvo_mat.v_solicitacao_compra_aberto SET (security_invoker = true);
ALTER VIEW talvo_mat.v_almoxarifado SET (security_invoker = true);

-- A user works only for the companies talvo.usuario_empresa gives: the server
-- itself hides the other companies' lots, requests and attachments and refuses
-- to write them, whatever the client sends.
ALTER TABLE talvo_mat.solicitacao_lote ENABLE ROW LEVEL SECURITY;
CREATE POLICY empresa_do_usuario ON talvo_mat.solicitacao_lote
    USING (codigo_empresa IN (SELECT ue.codigo_empresa FROM talvo.usuario_empresa ue
                               WHERE ue.usuario = talvo.usuario_conectado()))
    WITH CHECK (codigo_empresa IN (SELECT ue.codigo_empresa FROM talvo.usuario_empresa ue
                                    WHERE ue.usuario = talvo.usuario_conectado()));

-- A request goes only into a lot the user sees: the foreign key alone would take
-- another company's lot (it looks past the policies), and a line there would keep
-- that company from deleting its own lot.
ALTER TABLE talvo_mat.solicitacao_compra ENABLE ROW LEVEL SECURITY;
CREATE POLICY empresa_do_usuario ON talvo_mat.solicitacao_compra
    USING (codigo_empresa IN (SELECT ue.codigo_empresa FROM talvo.usuario_empresa ue
                               WHERE ue.usuario = talvo.usuario_conectado()))
    WITH CHECK (codigo_empresa IN (SELECT ue.codigo_empresa FROM talvo.usuario_empresa ue
                                    WHERE ue.usuario = talvo.usuario_conectado())
                AND (id_solicitacao_lote IS NULL
                     OR EXISTS (SELECT 1 FROM talvo_mat.solicitacao_lote l
                                 WHERE l.id_solicitacao_lote = solicitacao_compra.id_solicitacao_lote)));

-- An attachment follows its request: visible and writable when the request is.
ALTER TABLE talvo_mat.solicitacao_compra_anexos ENABLE ROW LEVEL SECURITY;
CREATE POLICY empresa_do_usuario ON talvo_mat.solicitacao_compra_anexos
    USING (EXISTS (SELECT 1 FROM talvo_mat.solicitacao_compra s
                    WHERE s.ano_solicitacao = solicitacao_compra_anexos.ano_solicitacao
                      AND s.numero_solicitacao = solicitacao_compra_anexos.numero_solicitacao))
    WITH CHECK (EXISTS (SELECT 1 FROM talvo_mat.solicitacao_compra s
                         WHERE s.ano_solicitacao = solicitacao_compra_anexos.ano_solicitacao
                           AND s.numero_solicitacao = solicitacao_compra_anexos.numero_solicitacao));

-- The program rights of talvo.permissao_programa, and the application role: a
-- suite user writes the requests only in a session that enabled a role with
-- talvo.set_role (SET ROLE ... IDENTIFIED BY), and only what the program allows.
-- ORA-01031 otherwise. The request tables are the purchase-request program's: its
-- rights hold whatever program the session names (any user may name any), and the
-- session's program can only take more away.
CREATE FUNCTION talvo.verifica_direito() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    right_column text;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM talvo.usuario u WHERE u.usuario = talvo.usuario_conectado()) THEN
        RETURN NULL;  -- the installer or an administrator: no suite user, no program rights
    END IF;
    IF talvo.pkg_talvo__get_papel() IS NULL THEN
        RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
    END IF;
    right_column := CASE TG_OP WHEN 'INSERT' THEN 'no_insert' WHEN 'UPDATE' THEN 'no_update' ELSE 'no_delete' END;
    IF coalesce(talvo.direito_programa(right_column), 0) <> 0
       OR coalesce(talvo.direito_programa(right_column, 'SOLICITACAO_COMPRA'), 0) <> 0 THEN
        RAISE EXCEPTION 'ORA-01031: insufficient privileges' USING ERRCODE = '42501';
    END IF;
    RETURN NULL;
END;
$$;

CREATE TRIGGER direito_programa
BEFORE INSERT OR UPDATE OR DELETE ON talvo_mat.solicitacao_lote
FOR EACH STATEMENT EXECUTE FUNCTION talvo.verifica_direito();
CREATE TRIGGER direito_programa
BEFORE INSERT OR UPDATE OR DELETE ON talvo_mat.solicitacao_compra
FOR EACH STATEMENT EXECUTE FUNCTION talvo.verifica_direito();
CREATE TRIGGER direito_programa
BEFORE INSERT OR UPDATE OR DELETE ON talvo_mat.solicitacao_compra_anexos
FOR EACH STATEMENT EXECUTE FUNCTION talvo.verifica_direito();

-- Makes the login roles of talvo.usuario's active users members of talvo_usuarios
-- and takes the membership from its locked ones. A login role this database does
-- not know is left alone: the cluster may hold other suite databases (a training
-- copy beside the real one) whose users these are, and talvo.logon refuses it
-- here all the same. Run by the installer after changing talvo.usuario; a user
-- without a login role of that name is left for the DBA.
CREATE FUNCTION talvo.sincroniza_usuarios() RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    login record;
BEGIN
    FOR login IN
        SELECT r.rolname, u.ativo = 1 AS ativo,
               pg_has_role(r.oid, 'talvo_usuarios', 'MEMBER') AND NOT r.rolsuper AS membro
          FROM pg_roles r
          JOIN talvo.usuario u ON u.usuario = upper(r.rolname)
         WHERE r.rolcanlogin AND NOT r.rolsuper
    LOOP
        IF login.ativo AND NOT login.membro THEN
            EXECUTE format('GRANT talvo_usuarios TO %I', login.rolname);
        ELSIF login.ativo IS NOT TRUE AND login.membro THEN
            EXECUTE format('REVOKE talvo_usuarios FROM %I', login.rolname);
        END IF;
    END LOOP;
END;
$$;
REVOKE ALL ON FUNCTION talvo.sincroniza_usuarios() FROM PUBLIC;
