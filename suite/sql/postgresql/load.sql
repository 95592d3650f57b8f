-- A bulk copy into the suite (DemoTransfer) runs as the owner, in one transaction:
-- the rows it copies were checked where they were made, so the rules that act on a
-- user's save (keys, settlement figures, online accounting, program rights) are
-- held off while it runs, and the sequences then continue where the source's did.

-- The tables whose triggers act on a user's save.
CREATE FUNCTION talvo.carga_tabelas() RETURNS text[]
LANGUAGE sql IMMUTABLE
AS $$ SELECT ARRAY['talvo_mat.solicitacao_lote', 'talvo_mat.solicitacao_compra', 'talvo_mat.solicitacao_compra_anexos'] $$;

CREATE FUNCTION talvo.carga_inicio() RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    name text;
BEGIN
    FOREACH name IN ARRAY talvo.carga_tabelas() LOOP
        EXECUTE format('ALTER TABLE %s DISABLE TRIGGER USER', name);
    END LOOP;
END;
$$;

CREATE FUNCTION talvo.carga_fim() RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    name text;
BEGIN
    FOREACH name IN ARRAY talvo.carga_tabelas() LOOP
        EXECUTE format('ALTER TABLE %s ENABLE TRIGGER USER', name);
    END LOOP;
END;
$$;

-- The sequence (schema.name) gives p_proximo next; only the suite's own sequences.
CREATE FUNCTION talvo.carga_sequencia(p_sequencia text, p_proximo numeric) RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    found_sequence regclass;
BEGIN
    SELECT c.oid INTO found_sequence
      FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE c.relkind = 'S' AND n.nspname || '.' || c.relname = lower(p_sequencia)
       AND n.nspname IN ('talvo', 'talvo_fis', 'talvo_ger', 'talvo_rh', 'talvo_man', 'talvo_mat');
    IF found_sequence IS NULL THEN
        RAISE EXCEPTION 'ORA-02289: sequence does not exist: %', p_sequencia USING ERRCODE = '42P01';
    END IF;
    PERFORM setval(found_sequence, CAST(p_proximo AS bigint), false);
END;
$$;

REVOKE ALL ON FUNCTION talvo.carga_inicio(), talvo.carga_fim(), talvo.carga_sequencia(text, numeric) FROM PUBLIC;
