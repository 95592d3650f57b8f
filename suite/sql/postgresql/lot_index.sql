-- The lot index of the server (the embedded file's also carries the lot key, for
-- SQLite's sake: ../lot_index.sql).
CREATE INDEX solicitacao_lote_ix1 ON talvo_mat.solicitacao_lote (data_solicitacao, codigo_empresa);
