-- The request's key comes from its own sequence, so a number is never given again,
-- neither after its request was deleted nor after a save that took it was rolled
-- back; the settlement figures read by the pending-request list follow the request.
CREATE FUNCTION talvo_mat.solicitacao_compra_biu() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF TG_OP = 'INSERT' AND NEW.id_solicitacao_compra IS NULL THEN
        NEW.id_solicitacao_compra := nextval('talvo_mat.sq_id_solicitacao_compra');
    END IF;
    NEW.quantidade_sem_baixar := NEW.quantidade;
    NEW.quantidade_baixada := CASE WHEN NEW.data_baixa IS NULL THEN 0 ELSE NEW.quantidade END;
    RETURN NEW;
END;
$$;

CREATE TRIGGER solicitacao_compra_bi
BEFORE INSERT ON talvo_mat.solicitacao_compra
FOR EACH ROW EXECUTE FUNCTION talvo_mat.solicitacao_compra_biu();

CREATE TRIGGER solicitacao_compra_baixa_bu
BEFORE UPDATE OF quantidade, data_baixa ON talvo_mat.solicitacao_compra
FOR EACH ROW EXECUTE FUNCTION talvo_mat.solicitacao_compra_biu();

-- A lot that still has requests is not deleted: its requests may already be in
-- purchasing, and deleting them with it would lose them.
CREATE FUNCTION talvo_mat.solicitacao_lote_bd() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM talvo_mat.solicitacao_compra s WHERE s.id_solicitacao_lote = OLD.id_solicitacao_lote) THEN
        RAISE EXCEPTION 'ORA-02292: integrity constraint (TALVO_MAT.FK_SOLICITACAO_COMPRA_LOTE) violated - child record found'
            USING ERRCODE = '23503';
    END IF;
    RETURN OLD;
END;
$$;

CREATE TRIGGER solicitacao_lote_bd
BEFORE DELETE ON talvo_mat.solicitacao_lote
FOR EACH ROW EXECUTE FUNCTION talvo_mat.solicitacao_lote_bd();

-- Online accounting: a request of a company that posts online reserves its budget
-- on the ledger account of its commitment at once.
CREATE FUNCTION talvo_mat.solicitacao_compra_ctb() RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM talvo_fis.empresa e
                WHERE e.codigo_empresa = NEW.codigo_empresa AND e.contabiliza_online = 1) THEN
        PERFORM talvo_fis.pkg_contabilizacao__contabiliza_solicitacao(
            NEW.codigo_empresa, NEW.codigo_empenho, NEW.ano_solicitacao, NEW.numero_solicitacao, NEW.data);
    END IF;
    RETURN NULL;
END;
$$;

CREATE TRIGGER solicitacao_compra_ctb_ai
AFTER INSERT ON talvo_mat.solicitacao_compra
FOR EACH ROW WHEN (NEW.codigo_empenho IS NOT NULL)
EXECUTE FUNCTION talvo_mat.solicitacao_compra_ctb();

CREATE TRIGGER solicitacao_compra_ctb_au
AFTER UPDATE OF codigo_empenho, codigo_empresa, quantidade ON talvo_mat.solicitacao_compra
FOR EACH ROW WHEN (NEW.codigo_empenho IS NOT NULL)
EXECUTE FUNCTION talvo_mat.solicitacao_compra_ctb();
