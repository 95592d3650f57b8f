-- SET ROLE ... IDENTIFIED BY: the password is compared with a salted, iterated
-- SHA-256 digest kept in talvo.papel (never the password itself). The digest is
-- the one the embedded database stores: state = salt || password, then 20,000
-- rounds of state = sha256(state || salt), written in lower-case hex.
CREATE FUNCTION talvo.digest_senha(p_senha text, p_sal text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT
SET search_path = pg_catalog
AS $$
DECLARE
    salt bytea := convert_to(p_sal, 'UTF8');
    state bytea := convert_to(p_sal, 'UTF8') || convert_to(p_senha, 'UTF8');
BEGIN
    FOR i IN 1..20000 LOOP
        state := sha256(state || salt);
    END LOOP;
    RETURN encode(state, 'hex');
END;
$$;

-- Equal texts of equal length, compared to the end whatever differs first.
CREATE FUNCTION talvo.textos_iguais(p_a text, p_b text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog
AS $$
DECLARE
    a bytea := convert_to(coalesce(p_a, ''), 'UTF8');
    b bytea := convert_to(coalesce(p_b, ''), 'UTF8');
    difference integer := 0;
BEGIN
    IF length(a) <> length(b) THEN
        RETURN false;
    END IF;
    FOR i IN 0..length(a) - 1 LOOP
        difference := difference | (get_byte(a, i) # get_byte(b, i));
    END LOOP;
    RETURN difference = 0;
END;
$$;

-- Enables the role for the session: ORA-01924 for a role the suite does not know,
-- ORA-01979 for a wrong password. A role without digest is NOT IDENTIFIED.
CREATE FUNCTION talvo.set_role(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    name text := upper(btrim(coalesce(p_papel, '')));
    stored record;
BEGIN
    PERFORM talvo.sessao_atual();
    SELECT p.senha_sal, p.senha_hash INTO stored FROM talvo.papel p WHERE p.papel = name;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'ORA-01924: role ''%'' not granted or does not exist', name USING ERRCODE = '42704';
    END IF;
    IF coalesce(stored.senha_hash, '') <> ''
       AND NOT talvo.textos_iguais(talvo.digest_senha(coalesce(p_senha, ''), coalesce(stored.senha_sal, '')),
                                   stored.senha_hash) THEN
        RAISE EXCEPTION 'ORA-01979: missing or invalid password for role ''%''', name USING ERRCODE = '28P01';
    END IF;
    UPDATE talvo.sessao SET papel = name WHERE chave = talvo.sessao_chave();
END;
$$;

-- Stores a role's password as a new salt and its digest; an empty password leaves
-- the role NOT IDENTIFIED. For the installer only.
CREATE FUNCTION talvo.grava_senha_papel(p_papel text, p_senha text) RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
    salt text;
BEGIN
    IF coalesce(p_senha, '') <> '' THEN
        salt := replace(CAST(gen_random_uuid() AS text), '-', '');
    END IF;
    INSERT INTO talvo.papel (papel, senha_sal, senha_hash)
    VALUES (upper(btrim(p_papel)), salt, talvo.digest_senha(nullif(p_senha, ''), salt))
    ON CONFLICT (papel) DO UPDATE SET senha_sal = EXCLUDED.senha_sal, senha_hash = EXCLUDED.senha_hash;
END;
$$;
REVOKE ALL ON FUNCTION talvo.grava_senha_papel(text, text) FROM PUBLIC;
