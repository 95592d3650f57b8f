-- What a user sees of the requests: those of the companies the connected user may
-- work for (talvo.usuario_empresa), the same rule as talvo.permissao_empresa.
CREATE VIEW talvo_mat.v_solicitacao_compra_usuario AS
SELECT s.ano_solicitacao,
       s.numero_solicitacao,
       s.id_solicitacao_compra,
       s.id_solicitacao_lote,
       s.codigo_empresa,
       s.data,
       s.tipo,
       s.origem,
       s.forma,
       s.codigo_material,
       s.quantidade,
       s.codigo_unidade_medida,
       s.marca,
       s.observacao,
       s.uso_interno,
       s.previsao_entrega,
       s.codigo_almoxarifado,
       s.codigo_funcionario,
       s.sequencial_ordem_servico,
       s.prioridade,
       s.codigo_empenho,
       s.codigo_objeto_custo_orcamento,
       s.codigo_objeto_custo,
       s.aprovado,
       s.data_aprovacao,
       s.autorizante,
       s.ano_processo,
       s.numero_processo,
       s.codigo_usuario,
       s.id_item_compra,
       s.data_baixa,
       s.quantidade_sem_baixar,
       s.quantidade_baixada,
       m.nome AS material,
       u.descricao AS unidade_medida,
       os.descricao_ordem_servico,
       NVL(oc.numero_ordem_compra, 0) AS ordem_compra,
       m.codigo_familia,
       f.nome AS familia,
       m.codigo_grupo,
       g.nome AS grupo
  FROM talvo_mat.solicitacao_compra s
  JOIN talvo.usuario_empresa ue
    ON ue.codigo_empresa = s.codigo_empresa
   AND ue.usuario = talvo.usuario_conectado()
  LEFT JOIN talvo_mat.material m ON m.codigo_material = s.codigo_material
  LEFT JOIN talvo_mat.familia f ON f.codigo_familia = m.codigo_familia
  LEFT JOIN talvo_mat.grupo g ON g.codigo_familia = m.codigo_familia AND g.codigo_grupo = m.codigo_grupo
  LEFT JOIN talvo_mat.unidade_medida u ON u.codigo_unidade_medida = s.codigo_unidade_medida
  LEFT JOIN talvo_man.ordem_servico os ON os.sequencial_ordem_servico = s.sequencial_ordem_servico
  LEFT JOIN talvo_mat.ordem_compra oc
    ON oc.ano_ordem_compra = s.ano_processo
   AND oc.numero_ordem_compra = s.numero_processo
   AND oc.situacao <> 'C';

-- Open requests: not yet taken by purchasing (no process, no purchase item) and not
-- written off; only these may still be changed or deleted by their requester.
CREATE VIEW talvo_mat.v_solicitacao_compra_aberto AS
SELECT v.*
  FROM talvo_mat.v_solicitacao_compra_usuario v
 WHERE NVL(v.numero_processo, 0) = 0
   AND v.id_item_compra IS NULL
   AND v.data_baixa IS NULL;

CREATE VIEW talvo_mat.v_almoxarifado AS
SELECT a.codigo_almoxarifado,
       a.nome,
       a.codigo_empresa,
       a.codigo_objeto_custo
  FROM talvo_mat.almoxarifado a;
