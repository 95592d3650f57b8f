-- The lot index of the embedded file: the key is in it so that the lot list reads a
-- period's lots in key order within each day and company, and sums up their requests
-- lot by lot without sorting (the server's planner sorts them: postgresql/lot_index.sql).
CREATE INDEX talvo_mat__solicitacao_lote_ix1
    ON talvo_mat__solicitacao_lote (data_solicitacao, codigo_empresa, id_solicitacao_lote);
