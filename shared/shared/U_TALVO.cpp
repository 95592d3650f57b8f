/*
 * Fetches single values from the server for the screens and switches a form's controls between
 * editing and viewing. A function calls openQuery when its text is complete, or newQuery when a
 * parameter or field type must be set before opening; the returned unique_ptr frees the query on
 * every way out. Database errors reach the caller, except in GetLogotipoEmpresa, which swallows
 * them, and GetProximoSequencial, which rewords all but a lost connection. LeParametrosSessao
 * deletes what it has read, so its result can be had once.
 */
#include "shared/U_TALVO.h"

#include "db/DataSetState.h"
#include "db/DbError.h"
#include "db/Exception.h"
#include "db/Field.h"
#include "db/Query.h"

#include "ui/Component.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>

namespace {

const QString kConnection = QStringLiteral("Data_Base");

// A temporary query over the shared connection, freed when it goes out of scope.
std::unique_ptr<db::Query> newQuery(const QStringList& lines)
{
    auto query = std::make_unique<db::Query>(kConnection);
    query->sql().setLines(lines);
    return query;
}

// For statements with nothing left to set: the query comes back already open, too late for a bound
// parameter or a declared field type.
std::unique_ptr<db::Query> openQuery(const QString& sql)
{
    auto query = newQuery({sql});
    query->open();
    return query;
}

} // namespace

QString GetNomeEmpresa(double codigoEmpresa)
{
    if (codigoEmpresa <= 0)
        return QStringLiteral("<Todas>");
    auto query = newQuery({QStringLiteral("select RAZAO_SOCIAL NOME from TALVO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    query->paramByName(QStringLiteral("empresa")).setAsFloat(codigoEmpresa);
    query->open();
    if (query->isEmpty())
        return {};
    return query->fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

QImage GetLogotipoEmpresa()
{
    // The logo is decoration: whatever goes wrong, the caller prints without it.
    try {
        // The server works out the current company inside the statement itself, so no separate
        // GetEmpresaAtual call is needed first.
        auto query = newQuery({QStringLiteral("SELECT LOGOTIPO FROM TALVO_FIS.EMPRESA"),
                               QStringLiteral(" WHERE CODIGO_EMPRESA = TALVO.PKG_TALVO.GET_EMPRESA")});
        query->open();
        // A company row without a logo and a missing row end alike, in a null image.
        if (query->isEmpty() || query->fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return {};
        // Naming the format stops Qt from probing for others: bytes that are not a bitmap give a
        // null image.
        return QImage::fromData(query->fieldByName(QStringLiteral("LOGOTIPO")).asBytes(), "BMP");
    } catch (...) {
        return {};
    }
}

QString GetUsuarioBanco()
{
    // USER is a reserved word in Oracle, so the alias needs its quotes. DUAL has exactly one row,
    // hence no test for an empty result.
    auto query = openQuery(QStringLiteral("select user \"USER\" from dual"));
    return query->fieldByName(QStringLiteral("USER")).asString();
}

QVariant GetValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                       const QString& condicao, const QVariant& chave)
{
    // Identifiers cannot be bound in SQL, so they are joined in as text and only the key is a
    // parameter. Table T, column A and key column K give "SELECT A FROM T WHERE K = :1".
    QStringList lines{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela
                      + QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1")};
    // The parentheses keep an OR inside the condition from widening the search: without them "X =
    // 1 OR Y = 2" would also match rows of other keys.
    if (!condicao.isEmpty())
        lines << QStringLiteral("AND (") + condicao + QStringLiteral(")");
    auto query = newQuery(lines);
    query->paramByName(QStringLiteral("1")).setAsString(chave.toString());
    query->open();
    if (query->isEmpty())
        return {};
    // Read by position, so campo may be an expression as well as a plain column name.
    return query->field(0).value();
}

QVariant GetConfiguracao(const QString& coluna)
{
    auto query = openQuery(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM TALVO.CONFIG_TALVO"));
    if (query->isEmpty())
        return {};
    return query->fieldByName(coluna).value();
}

QVariant GetEmpresaAtual()
{
    auto query = openQuery(QStringLiteral("select TALVO.PKG_TALVO.Get_Empresa EMPRESA from dual"));
    return QVariant(query->fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

double GetProximoSequencial(const QString& sequencia)
{
    const QString nome = sequencia.trimmed();
    try {
        // NEXTVAL uses the number up: a caller that drops the result leaves a gap in the sequence.
        auto query = openQuery(QStringLiteral("SELECT ") + nome + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        return query->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const db::DbError& failure) {
        // A lost connection says nothing of the sequence: the user is told what it is.
        if (failure.category() == db::ErrorCategory::Connection)
            throw;
        throw db::Exception(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    } catch (...) {
        throw db::Exception(QStringLiteral("Sequence ") + nome + QStringLiteral(" não existe!"));
    }
}

QDateTime GetDataHoraServidor()
{
    auto query = newQuery({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    // A computed column carries no type of its own: SYSDATE is a date.
    query->declareField(QStringLiteral("Data"), db::FieldType::DateTime);
    query->open();
    return query->fieldByName(QStringLiteral("Data")).asDateTime();
}

QString LeParametrosSessao()
{
    auto query = openQuery(QStringLiteral("select * from talvo.talvo_session where name like '*BDE*%' order by n_value"));
    QString text;
    for (query->first(); !query->eof(); query->next()) {
        QString name = query->fieldByName(QStringLiteral("name")).asString();
        // The marker goes and the rest is the parameter name: a row "*BDE*ABC" with value "1"
        // becomes the line "ABC=1".
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        text += name + QLatin1Char('=') + query->fieldByName(QStringLiteral("c_value")).asString()
                + QStringLiteral("\r\n");
    }
    query->close();
    // Runs only after every row has been read; an error while reading leaves the rows in place for
    // another call.
    auto deletion = newQuery({QStringLiteral("delete talvo.talvo_session where name like '*BDE*%'")});
    deletion->execSql();
    return text;
}

bool IsMaterialBloqueado(double codigoMaterial)
{
    // The two halves exclude each other: a material with any blocking history is judged by its
    // newest entry, the one with the highest id, and only one without history by SITUACAO. A
    // newest entry "L" therefore means not blocked even when SITUACAO is still "B".
    auto query = newQuery({
        QStringLiteral("SELECT H.TIPO FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H"),
        QStringLiteral(" WHERE H.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
        QStringLiteral("   AND H.ID_HISTORICO_BLOQUEIO_MATERIAL = (SELECT MAX(H2.ID_HISTORICO_BLOQUEIO_MATERIAL)"),
        QStringLiteral("         FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H2 WHERE H2.CODIGO_MATERIAL = :CODIGO_MATERIAL)"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT M.SITUACAO TIPO FROM TALVO_MAT.MATERIAL M"),
        QStringLiteral(" WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TALVO_MAT.HISTORICO_BLOQUEIO_MATERIAL H3"),
        QStringLiteral("                    WHERE H3.CODIGO_MATERIAL = M.CODIGO_MATERIAL)"),
    });
    query->paramByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(codigoMaterial);
    query->open();
    if (query->isEmpty())
        return false;
    return query->fieldByName(QStringLiteral("TIPO")).asString() == QStringLiteral("B");
}

// The engine answers it: the record-changed test belongs to the query itself.
bool IsRegistroAlterado(const db::Query* query)
{
    return query && query->isModified();
}

QVariant IIf(const QVariant& condicao, const QVariant& verdadeiro, const QVariant& falso)
{
    // Both values are worked out by the caller before the call, unlike with the ?: operator, so
    // neither may depend on the condition having been tested.
    return condicao.toBool() ? verdadeiro : falso;
}

namespace {

// Edit boxes stay enabled (their text can still be selected and copied) and only
// become read-only; the other editing controls are disabled.
const QStringList kReadOnlyKinds{QStringLiteral("TEdit"), QStringLiteral("TDBEdit")};
// Kinds are matched by exact name. A widget in neither list, such as a label or a panel, keeps its
// state, though its children are still visited.
const QStringList kEnabledKinds{
    QStringLiteral("TMemo"), QStringLiteral("TDBMemo"), QStringLiteral("TMaskEdit"),
    QStringLiteral("TButton"), QStringLiteral("TSpeedButton"), QStringLiteral("TBitBtn"),
    QStringLiteral("TRadioGroup"), QStringLiteral("TDBRadioGroup"), QStringLiteral("TcxRadioGroup"),
    QStringLiteral("TcxDBRadioGroup"), QStringLiteral("TCheckBox"), QStringLiteral("TDBCheckBox"),
    QStringLiteral("TDateEdit"), QStringLiteral("TDBDateEdit"), QStringLiteral("TcxDateEdit"),
    QStringLiteral("TcxDBDateEdit"), QStringLiteral("TDBLookupComboBox"), QStringLiteral("TcxGrid"),
    QStringLiteral("TDBGrid"),
    // The grid views stand for the whole grid control (there is no separate
    // container around a view here), so they are the grids to disable.
    QStringLiteral("TcxGridDBTableView"), QStringLiteral("TcxGridDBBandedTableView"),
};

} // namespace

void HabilitaControles(QWidget* container, bool editavel)
{
    if (!container)
        return;
    // Holds direct children only; deeper levels are reached by the recursive call below.
    const QObjectList children = container->children();
    for (QObject* child : children) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        if (!widget->children().isEmpty())
            HabilitaControles(widget, editavel);
        const QString kind = ui::kindOf(widget);
        if (kReadOnlyKinds.contains(kind)) {
            if (auto* edit = qobject_cast<QLineEdit*>(widget))
                edit->setReadOnly(!editavel);
        } else if (kEnabledKinds.contains(kind)) {
            widget->setEnabled(editavel);
        }
    }
}
