-- The keys the module takes from sequences. DemoTransfer moves them past the keys
-- it copies; a new database starts them at 1.
CREATE SEQUENCE talvo_mat.sq_solicitacao_lote START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE talvo_mat.sq_solicitacao_compra START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE talvo_mat.sq_solicitacao_compra_anexos START WITH 1 INCREMENT BY 1;
CREATE SEQUENCE talvo_mat.sq_id_solicitacao_compra START WITH 1 INCREMENT BY 1;
