-- Stock and purchasing figures. A null material or date gives null; a company or
-- warehouse of 0 (or null) means all of them; a code that does not exist gives 0
-- for quantities and null for prices and costs. Periods count whole days.

-- Receipts minus issues up to the instant.
CREATE FUNCTION talvo_mat.estoque_atual_almoxarifado(p_material numeric, p_almoxarifado numeric, p_data timestamp)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_material IS NULL OR p_almoxarifado IS NULL OR p_data IS NULL THEN NULL
                ELSE (SELECT coalesce(sum(CASE m.tipo WHEN 'E' THEN m.quantidade ELSE -m.quantidade END), 0)
                        FROM talvo_mat.movimento_estoque m
                       WHERE m.codigo_material = round(p_material)
                         AND m.codigo_almoxarifado = round(p_almoxarifado)
                         AND m.data <= p_data) END
$$;

-- Issues from the first day to the end of the last one (the end excluded).
CREATE FUNCTION talvo_mat.saidas_periodo(p_material numeric, p_de timestamp, p_ate timestamp, p_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT coalesce(sum(m.quantidade), 0)
      FROM talvo_mat.movimento_estoque m
      JOIN talvo_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado
     WHERE m.codigo_material = round(p_material)
       AND m.tipo = 'S'
       AND m.data >= p_de AND m.data < p_ate
       AND (coalesce(round(p_empresa), 0) = 0 OR a.codigo_empresa = round(p_empresa))
$$;

-- Issues from the first to the last day, both whole.
CREATE FUNCTION talvo_mat.saidas(p_material numeric, p_de timestamp, p_ate timestamp, p_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_material IS NULL OR p_de IS NULL OR p_ate IS NULL THEN NULL
                ELSE talvo_mat.saidas_periodo(p_material, date_trunc('day', p_de),
                                              date_trunc('day', p_ate) + interval '1 day', p_empresa) END
$$;

-- Issues of the three calendar months before the date's month, divided by 3.
CREATE FUNCTION talvo_mat.pkg_solicitacao_compra__consumo_medio_trimestre(p_material numeric, p_data timestamp,
                                                                          p_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_material IS NULL OR p_data IS NULL THEN NULL
                ELSE talvo_mat.saidas_periodo(p_material, date_trunc('month', p_data) - interval '3 months',
                                              date_trunc('month', p_data), p_empresa) / 3 END
$$;

-- Receipts' cost weighted by quantity, up to the end of the date's day.
CREATE FUNCTION talvo_mat.custo_medio(p_material numeric, p_data timestamp, p_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_material IS NULL OR p_data IS NULL THEN NULL
                ELSE (SELECT sum(m.quantidade * m.valor_unitario) / nullif(sum(m.quantidade), 0)
                        FROM talvo_mat.movimento_estoque m
                        JOIN talvo_mat.almoxarifado a ON a.codigo_almoxarifado = m.codigo_almoxarifado
                       WHERE m.codigo_material = round(p_material)
                         AND m.tipo = 'E' AND m.valor_unitario IS NOT NULL
                         AND m.data < date_trunc('day', p_data) + interval '1 day'
                         AND (coalesce(round(p_empresa), 0) = 0 OR a.codigo_empresa = round(p_empresa))) END
$$;

-- Quantity of other requests still waiting for purchasing: approved or awaiting
-- approval, not taken by a purchase item, not written off, dated up to the date's
-- day; the request given by year and number is left out.
CREATE FUNCTION talvo_mat.pkg_solicitacao_compra__quantidade_solicitacao(
    p_material numeric, p_almoxarifado numeric, p_empresa numeric, p_data timestamp,
    p_ano numeric, p_numero numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_material IS NULL OR p_data IS NULL THEN NULL
                ELSE (SELECT coalesce(sum(s.quantidade), 0)
                        FROM talvo_mat.solicitacao_compra s
                       WHERE s.codigo_material = round(p_material)
                         AND (coalesce(round(p_almoxarifado), 0) = 0 OR s.codigo_almoxarifado = round(p_almoxarifado))
                         AND (coalesce(round(p_empresa), 0) = 0 OR s.codigo_empresa = round(p_empresa))
                         AND s.data < date_trunc('day', p_data) + interval '1 day'
                         AND s.aprovado IN ('S', 'P')
                         AND s.id_item_compra IS NULL
                         AND s.data_baixa IS NULL
                         AND NOT (s.ano_solicitacao IS NOT DISTINCT FROM round(p_ano)
                                  AND s.numero_solicitacao IS NOT DISTINCT FROM round(p_numero))) END
$$;

-- Unit price on the latest non-cancelled purchase order issued up to the date's day.
CREATE FUNCTION talvo_mat.pkg_solicitacao_compra__valor_ultima_compra(p_material numeric, p_data timestamp,
                                                                      p_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT i.valor_unitario
      FROM talvo_mat.item_ordem_compra i
      JOIN talvo_mat.ordem_compra o
        ON o.ano_ordem_compra = i.ano_ordem_compra AND o.numero_ordem_compra = i.numero_ordem_compra
     WHERE p_material IS NOT NULL AND p_data IS NOT NULL
       AND i.codigo_material = round(p_material) AND o.situacao <> 'C'
       AND o.data_emissao < date_trunc('day', p_data) + interval '1 day'
       AND (coalesce(round(p_empresa), 0) = 0 OR o.codigo_empresa = round(p_empresa))
     ORDER BY o.data_emissao DESC, o.ano_ordem_compra DESC, o.numero_ordem_compra DESC, i.sequencia DESC
     LIMIT 1
$$;

-- Ordered minus received on open purchase orders.
CREATE FUNCTION talvo_mat.pkg_ordem_compra__quantidade_pendente(p_material numeric, p_empresa numeric)
RETURNS numeric
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
    SELECT CASE WHEN p_material IS NULL THEN NULL
                ELSE (SELECT coalesce(sum(i.quantidade - i.quantidade_recebida), 0)
                        FROM talvo_mat.item_ordem_compra i
                        JOIN talvo_mat.ordem_compra o
                          ON o.ano_ordem_compra = i.ano_ordem_compra AND o.numero_ordem_compra = i.numero_ordem_compra
                       WHERE i.codigo_material = round(p_material) AND o.situacao = 'A'
                         AND i.quantidade > i.quantidade_recebida
                         AND (coalesce(round(p_empresa), 0) = 0 OR o.codigo_empresa = round(p_empresa))) END
$$;
