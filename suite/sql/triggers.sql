-- Settlement figures read by the pending-request list follow the request itself.
CREATE TRIGGER talvo_mat__solicitacao_compra_baixa_ai
AFTER INSERT ON talvo_mat__solicitacao_compra
BEGIN
    UPDATE talvo_mat__solicitacao_compra
       SET quantidade_sem_baixar = NEW.quantidade,
           quantidade_baixada = CASE WHEN NEW.data_baixa IS NULL THEN 0 ELSE NEW.quantidade END
     WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER talvo_mat__solicitacao_compra_baixa_au
AFTER UPDATE OF quantidade, data_baixa ON talvo_mat__solicitacao_compra
BEGIN
    UPDATE talvo_mat__solicitacao_compra
       SET quantidade_sem_baixar = NEW.quantidade,
           quantidade_baixada = CASE WHEN NEW.data_baixa IS NULL THEN 0 ELSE NEW.quantidade END
     WHERE rowid = NEW.rowid;
END;

-- A lot that still has requests is not deleted: its requests may already be in
-- purchasing, and deleting them with it would lose them.
CREATE TRIGGER talvo_mat__solicitacao_lote_bd
BEFORE DELETE ON talvo_mat__solicitacao_lote
WHEN EXISTS (SELECT 1 FROM talvo_mat__solicitacao_compra s
              WHERE s.id_solicitacao_lote = OLD.id_solicitacao_lote)
BEGIN
    SELECT RAISE(ABORT, 'ORA-02292: integrity constraint (TALVO_MAT.FK_SOLICITACAO_COMPRA_LOTE) violated - child record found');
END;

-- Online accounting: a request of a company that posts online reserves its budget
-- on the ledger account of its commitment at once; the server function refuses the
-- document (an error carrying CTB_ONLINE) and keeps the inconsistencies found for
-- talvo_fis.pkg_inconsistencia_contabil.grava_inconsistencia.
CREATE TRIGGER talvo_mat__solicitacao_compra_ctb_ai
AFTER INSERT ON talvo_mat__solicitacao_compra
WHEN NEW.codigo_empenho IS NOT NULL
 AND (SELECT e.contabiliza_online FROM talvo_fis__empresa e WHERE e.codigo_empresa = NEW.codigo_empresa) = 1
BEGIN
    SELECT talvo_fis__pkg_contabilizacao__contabiliza_solicitacao(
               NEW.codigo_empresa, NEW.codigo_empenho, NEW.ano_solicitacao,
               NEW.numero_solicitacao, NEW.data);
END;

CREATE TRIGGER talvo_mat__solicitacao_compra_ctb_au
AFTER UPDATE OF codigo_empenho, codigo_empresa, quantidade ON talvo_mat__solicitacao_compra
WHEN NEW.codigo_empenho IS NOT NULL
 AND (SELECT e.contabiliza_online FROM talvo_fis__empresa e WHERE e.codigo_empresa = NEW.codigo_empresa) = 1
BEGIN
    SELECT talvo_fis__pkg_contabilizacao__contabiliza_solicitacao(
               NEW.codigo_empresa, NEW.codigo_empenho, NEW.ano_solicitacao,
               NEW.numero_solicitacao, NEW.data);
END;
