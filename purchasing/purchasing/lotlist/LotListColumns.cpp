/*
 * Holds the lot list's bands and columns as two fixed tables and applies them to a banded grid.
 * build creates everything with the first caption of each entry, and translate later replaces the
 * captions on the same view, finding bands by position and columns by field name. A column refers
 * to its band by index, so the order of the band table matters.
 */
#include "purchasing/lotlist/LotListColumns.h"

#include "grid/Band.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"

namespace {

// Languages count from 1 and captions from 0: language 2 on a date column gives index 1, "Fecha".
// Language 0, a number past the list or an empty caption falls back to the first one.
QString pick(const QStringList& captions, int language)
{
    const int index = language - 1;
    if (index < 0 || index >= captions.size() || captions.at(index).isEmpty())
        return captions.value(0);
    return captions.at(index);
}

} // namespace

const std::vector<LotListColumns::Band>& LotListColumns::bands()
{
    static const std::vector<Band> all{
        {{"Solicitação Compra", "Solicitud de Compra", "Purchase Request"}},
        {{"Fechamento", "Cierre", "Closing"}},
        {{"Aprovação", "Aprobación", "Approval"}},
        {{"Solicitações Relacionadas", "Solicitudes Relacionadas", "Related Requests"}},
    };
    return all;
}

const std::vector<LotListColumns::Column>& LotListColumns::columns()
{
    // The first number is the index into bands(): 3 places a column under "Solicitações
    // Relacionadas". Entries without captions are fields the view carries but does not show.
    static const std::vector<Column> all{
        {0, "CODIGO_EMPRESA", {"Empresa", "Empresa", "Co."}, 56},
        {0, "CHAVE_SOLICITACAO", {"Chave", "Clave", "Key"}, 103},
        {0, "ANO_SOLICITACAO", {"Ano", "Año", "Year"}, 52},
        {0, "NUMERO_SOLICITACAO", {"Nº Solicitação", "Nº Solic.", "Req. No."}, 72},
        {0, "DATA_SOLICITACAO", {"Data", "Fecha", "Date"}, 88},
        {0, "DESCRICAO", {"Descrição", "Descripción", "Description"}, 171},
        {0, "DESC_ORIGEM", {"Origem", "Origen", "Origin"}, 65},
        {0, "DESC_TIPO", {"Tipo", "Tipo", "Type"}, 57},
        {0, "MATERIAIS", {"Material", "Material", "Material"}, 398},
        {0, "APROVADO", {}, 0},
        {0, "NUMERO_PROCESSO", {}, 0},
        {0, "ORDEM_COMPRA", {}, 0},
        {0, "DATA_BAIXA", {}, 0},
        {1, "DATA_FECHAMENTO", {"Data", "Fecha", "Date"}, 150},
        {1, "USUARIO_FECHAMENTO", {"Usuário", "Usuario", "User"}, 194},
        {2, "DATA_APROVACAO", {"Data", "Fecha", "Date"}, 150},
        {2, "USUARIO_APROVACAO", {"Usuário", "Usuario", "User"}, 212},
        {3, "QUANTIDADE_SOLICITACAO", {"Qtde", "Cantidad", "Qty"}, 79},
        {3, "AGUARDANDO_APROVACAO", {"Ag. Aprovação", "Es. Aprobación", "Awaiting Appr."}, 99},
        {3, "APROVADAS", {"Aprovadas", "Aprobadas", "Approved"}, 79},
        {3, "REPROVADAS", {"Reprovadas", "Reprobadas", "Refused"}, 90},
        {3, "EM_COMPRAS", {"Em Compra", "En Compra", "In Purchasing"}, 88},
        {3, "COMPRADAS", {"Compradas", "Compradas", "Purchased"}, 85},
        {3, "BAIXADAS", {"Baixadas", "Descargado", "Written Off"}, 79},
    };
    return all;
}

// Bands are added first because each column names its band by index.
void LotListColumns::build(grid::BandedTableView& view)
{
    for (const Band& band : bands())
        view.addBand(band.captions.first());
    for (const Column& column : columns()) {
        const QString field = QString::fromLatin1(column.field);
        grid::Column& added = view.addBandColumn(column.band, field, column.captions.value(0), column.width);
        added.setName(QStringLiteral("cxGridPrincipalDBBandedTableView1") + field);
        added.setReadOnly(true);
        // Hidden columns still exist in the view, so their values can be found by field name.
        if (column.captions.isEmpty())
            added.setVisible(false);
    }
}

// Needs a view filled by build; bands beyond the table and absent columns are passed over, and
// hidden columns stay without a caption.
void LotListColumns::translate(grid::BandedTableView& view, int language)
{
    for (int i = 0; i < view.bandCount() && size_t(i) < bands().size(); ++i)
        view.band(i).setCaption(pick(bands()[size_t(i)].captions, language));
    for (const Column& column : columns())
        if (grid::Column* shown = view.columnByFieldName(QString::fromLatin1(column.field)); shown && !column.captions.isEmpty())
            shown->setCaption(pick(column.captions, language));
}
