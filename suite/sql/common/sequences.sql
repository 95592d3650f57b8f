-- The keys the module takes from sequences. A new database starts them at 1; the
-- demo starts them after its own keys (on the embedded file as it creates them, on
-- the server DemoTransfer moves them past the keys it copies).
CREATE SEQUENCE talvo_mat.SQ_SOLICITACAO_LOTE START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE talvo_mat.SQ_SOLICITACAO_COMPRA START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE talvo_mat.SQ_SOLICITACAO_COMPRA_ANEXOS START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE talvo_mat.SQ_ID_SOLICITACAO_COMPRA START WITH 1 INCREMENT BY 1;
