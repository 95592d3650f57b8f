-- The surrogate key of a request is the database's: the next number of its own
-- sequence, so a number is never given again, neither after its request was
-- deleted nor after a save that took it was rolled back (the highest key in use
-- plus one gave a deleted request's key to the next one).
CREATE TRIGGER talvo_mat__solicitacao_compra_bi
AFTER INSERT ON talvo_mat__solicitacao_compra
WHEN NEW.id_solicitacao_compra IS NULL
BEGIN
    UPDATE talvo_mat__solicitacao_compra
       SET id_solicitacao_compra = oracle_nextval('talvo_mat__sq_id_solicitacao_compra')
     WHERE rowid = NEW.rowid;
END;
