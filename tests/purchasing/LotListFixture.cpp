/*
 * Writes purchase lots and requests straight into the database, then drives the lot list screen
 * over them and reads back its rows, values and colours. Both ways of adding rows end in
 * insertRequest, which turns a situation into column values. The reading helpers need the screen
 * that openScreen creates. Names given to rows are kept in two hashes, so tests speak of rows by
 * name while the list is read by number.
 */
#include "LotListFixture.h"

#include "purchasing/common/SituationColour.h"

#include "db/Database.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "ui/CheckBox.h"
#include "ui/DateEdit.h"
#include "ui/Form.h"

#include <algorithm>

// The year 2001 is also written out in the SQL below and as the process year, so a day in another
// year needs those changed too.
const QDate LotListFixture::kDay(2001, 3, 10);

namespace {

double julian(const QDate& date, int hour = 0)
{
    return db::toJulian(db::wallClock(date, QTime(hour, 0)));
}

QVariant orNull(bool condition, const QVariant& value)
{
    return condition ? value : QVariant();
}

} // namespace

void LotListFixture::SetUp()
{
    // user() is virtual and is asked here rather than in a constructor, so an override in a
    // derived fixture takes effect.
    m_database = m_suite.open(user());
    m_driver = std::make_unique<test::UiDriver>();
    m_material = m_suite.nativeValue(QStringLiteral("SELECT min(codigo_material) FROM talvo_mat__material")).toLongLong();
    setUtilizaBaixa(0);
}

void LotListFixture::TearDown()
{
    // The screen may never have been opened, or a test may have freed it and cleared the pointer.
    // It goes first, so that the driver and the connection still exist while it closes.
    if (m_screen)
        m_screen->free();
    m_screen = nullptr;
    m_driver.reset();
    m_database.reset();
}

QString LotListFixture::user() const
{
    return QStringLiteral("TALVO");
}

void LotListFixture::setUtilizaBaixa(int value)
{
    m_suite.execNative(QStringLiteral("UPDATE talvo__config_talvo SET utiliza_baixa_solicit_compra = ?1"), {value});
}

qint64 LotListFixture::addMaterial(const QString& name)
{
    // Codes start at 990001, since 900001 % 1000 is 1. The counter is shared with the requests, so
    // moving it on gives the next material another code and also skips one request number.
    const qint64 code = 990000 + m_nextRequest % 1000;
    m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__material (codigo_material, nome, codigo_familia, codigo_grupo)"
                                      " SELECT ?1, ?2, codigo_familia, codigo_grupo FROM talvo_mat__material"
                                      " WHERE codigo_material = ?3"),
                       {code, name, m_material});
    ++m_nextRequest;
    return code;
}

qint64 LotListFixture::addLot(const QString& name, const std::vector<Line>& lines)
{
    // Lots and requests count from 900001 separately, so a lot and a request can carry the same
    // number; their names are therefore kept in separate hashes.
    const qint64 id = m_nextLot++;
    m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__solicitacao_lote (id_solicitacao_lote, codigo_empresa,"
                                      " data_solicitacao, descricao, data_criacao, usuario_criacao, origem, tipo,"
                                      " codigo_almoxarifado, codigo_funcionario, prioridade)"
                                      " VALUES (?1, 1, ?2, ?3, ?2, 'TALVO', 'L', 1, 1, 1, 0)"),
                       {id, julian(kDay), name});
    m_lotNames.insert(id, name);
    for (const Line& line : lines)
        insertRequest(id, line.situation, line, QStringLiteral("L"));
    return id;
}

qint64 LotListFixture::addSingleRequest(const QString& name, Situation situation)
{
    Line line;
    line.situation = situation;
    // An empty QVariant as the lot leaves id_solicitacao_lote NULL, which keeps the request
    // outside any lot.
    const qint64 number = insertRequest(QVariant(), situation, line, QStringLiteral("P"));
    m_requestNames.insert(number, name);
    return number;
}

qint64 LotListFixture::insertRequest(const QVariant& lot, Situation situation, const Line& line, const QString& origin)
{
    const qint64 number = m_nextRequest++;
    // A written-off request is stored as an approved one, with 'S', an approval time and an
    // approver; only data_baixa, three days after kDay, tells them apart.
    const bool approved = situation != Situation::Awaiting && situation != Situation::Incomplete
                          && situation != Situation::Refused;
    const QVariant aprovado = situation == Situation::Awaiting     ? QVariant(QStringLiteral("P"))
                              : situation == Situation::Incomplete ? QVariant()
                              : situation == Situation::Refused    ? QVariant(QStringLiteral("N"))
                                                                   : QVariant(QStringLiteral("S"));
    const bool process = situation == Situation::Purchasing || situation == Situation::Purchased;
    const qint64 processNumber = process ? m_nextProcess++ : 0;
    // The order takes the process number as its own, in the same year as the request's process.
    // Purchasing gets a process without an order, Purchased gets both.
    if (situation == Situation::Purchased)
        m_suite.execNative(QStringLiteral("INSERT INTO talvo_mat__ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                                          " codigo_empresa, data_emissao, situacao) VALUES (2001, ?1, 1, ?2, 'A')"),
                           {processNumber, julian(kDay, 12)});
    m_suite.execNative(
        QStringLiteral("INSERT INTO talvo_mat__solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                       " id_solicitacao_compra, id_solicitacao_lote, codigo_empresa, data, tipo, origem, forma,"
                       " codigo_material, quantidade, codigo_almoxarifado, codigo_funcionario, prioridade, aprovado,"
                       " data_aprovacao, autorizante, ano_processo, numero_processo, data_baixa)"
                       " VALUES (2001, ?1, ?1, ?2, 1, ?3, 1, ?4, 1, ?5, 2, ?6, 1, ?7, ?8, ?9, ?10, ?11, ?12, ?13)"),
        {number, lot, julian(kDay), origin, line.material ? line.material : m_material, line.warehouse, line.priority,
         aprovado, orNull(approved, julian(kDay, 11)), orNull(approved, QStringLiteral("TALVO")),
         orNull(process, 2001), orNull(process, processNumber),
         orNull(situation == Situation::WrittenOff, julian(kDay.addDays(3)))});
    return number;
}

TF_SolicitacaoCompraLote& LotListFixture::openScreen()
{
    m_screen = ui::Form::create<TF_SolicitacaoCompraLote>();
    m_screen->show();
    searchDay();
    return *m_screen;
}

void LotListFixture::searchDay()
{
    m_screen->edtDataInicial->setDate(kDay);
    m_screen->edtDataFinal->setDate(kDay);
    m_screen->B_LocalizaClick(m_screen);
}

void LotListFixture::searchDay(std::initializer_list<ui::CheckBox*> checked)
{
    // Boxes left out of the argument are unticked, so their earlier state does not affect the
    // search; an empty list unticks all six.
    for (ui::CheckBox* box : {m_screen->chkAguardaAprovacao, m_screen->chkAprovadas, m_screen->chkNaoAprovadas,
                              m_screen->chkEmCompras, m_screen->chkCompradas, m_screen->chkIncompletas})
        box->setChecked(std::find(checked.begin(), checked.end(), box) != checked.end());
    searchDay();
}

QStringList LotListFixture::listed()
{
    QStringList names;
    db::Query& list = m_screen->MainTable();
    for (int row = 1; row <= list.recordCount(); ++row) {
        // The origin picks the hash because the number alone is ambiguous. A row the fixture did
        // not name appears as "lot n" or "request n" instead of vanishing.
        const QString origin = list.valueAt(row, list.fieldByName(QStringLiteral("ORIGEM")).index()).toString();
        const qint64 number =
            list.valueAt(row, list.fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).index()).toLongLong();
        names << (origin == QLatin1String("L") ? m_lotNames.value(number, QStringLiteral("lot %1").arg(number))
                                               : m_requestNames.value(number, QStringLiteral("request %1").arg(number)));
    }
    return names;
}

int LotListFixture::goTo(const QString& name)
{
    // 0 means no such name, as the fixture's numbers start at 900001. A name given to both a lot
    // and a request finds the lot.
    const qint64 lot = m_lotNames.key(name, 0);
    const qint64 request = m_requestNames.key(name, 0);
    const QString origin = lot ? QStringLiteral("Lote") : QStringLiteral("Padrão");
    const bool found = m_screen->MainTable().locate(QStringLiteral("NUMERO_SOLICITACAO;DESC_ORIGEM"),
                                                    {lot ? lot : request, origin});
    EXPECT_TRUE(found) << name.toStdString() << " is not listed";
    return found ? m_screen->MainTable().recNo() : 0;
}

QVariant LotListFixture::rowValue(const QString& name, const char* field)
{
    goTo(name);
    return m_screen->MainTable().fieldByName(QString::fromLatin1(field)).value();
}

// The colour of a row that is not the selected one.
QColor LotListFixture::textColourOf(const QString& name)
{
    const int recNo = goTo(name);
    db::Query& list = m_screen->MainTable();
    // The selected row has its own colours, so the list moves away first: from row 1 to the last
    // row, otherwise to the first. A single row stays selected, so tests add a second one. The
    // list is left on the other row.
    if (list.recordCount() > 1) {
        recNo == 1 ? list.last() : list.first();
    }
    grid::BandedTableView& view = *m_screen->cxGridPrincipalDBBandedTableView1;
    return view.cellAppearance(recNo, *view.columnByFieldName(QStringLiteral("DESCRICAO"))).textColor;
}

QColor LotListFixture::colourOf(Situation situation)
{
    switch (situation) {
    case Situation::Awaiting: return SituationColour::awaiting();
    case Situation::Approved: return SituationColour::approved();
    case Situation::Refused: return SituationColour::refused();
    case Situation::Purchasing: return SituationColour::purchasing();
    case Situation::Purchased:
    case Situation::Incomplete: return SituationColour::purchased();
    case Situation::WrittenOff: break;
    }
    return QColor(0x80, 0x80, 0x80);
}

QString LotListFixture::situationName(Situation situation)
{
    // Indexed by the enum's value, so the order must follow the declaration of Situation: Refused
    // is 2 and gives the third name.
    const char* const names[] = {"Awaiting", "Approved", "Refused", "Purchasing", "Purchased", "Incomplete", "WrittenOff"};
    return QString::fromLatin1(names[int(situation)]);
}

void LotListFixture::otherWorkstation(const QString& sqliteSql, std::initializer_list<QVariant> values)
{
    m_database->finishPendingReads();
    m_suite.execNative(sqliteSql, values);
}

QVariant LotListFixture::value(const QString& sqliteSql, std::initializer_list<QVariant> values)
{
    m_database->finishPendingReads();
    return m_suite.nativeValue(sqliteSql, values);
}
