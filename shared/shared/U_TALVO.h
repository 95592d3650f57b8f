#pragma once

// Server routines every screen uses: each runs one statement on its own temporary
// query over the shared connection "Data_Base", reads one row and frees the query.
// Nothing is cached: every call goes to the server.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

class QWidget;

namespace db {
class Query;
}

// Operation mode of the detail screens.
enum tModoOperacao { tmVisualizacao, tmInsertUpdate };

// The company's legal name in upper case; "<Todas>" for 0 or a negative code
// (without asking the server); empty when the company does not exist.
QString GetNomeEmpresa(double codigoEmpresa);

// The current company's logo, or a null image when there is none or it is not a
// bitmap. Never fails.
QImage GetLogotipoEmpresa();

QString GetUsuarioBanco();

// The column's value in the first row of the table whose key column equals the key
// (bound as text), optionally restricted by a condition the program chooses; null
// when no row matches. Table, column, key column and condition are program text.
QVariant GetValorCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                       const QString& condicao, const QVariant& chave);

// A column of the first row of TALVO.CONFIG_TALVO; null when the table is empty.
QVariant GetConfiguracao(const QString& coluna);

// The session's current company code, as an integer variant.
QVariant GetEmpresaAtual();

// The next value of a schema-qualified sequence; any failure becomes
// "Sequence <name> não existe!".
double GetProximoSequencial(const QString& sequencia);

QDateTime GetDataHoraServidor();

// The host's connection parameters left as "*BDE*" rows of talvo.talvo_session,
// one "NAME=value" line each (CR LF after every line); the rows are deleted.
QString LeParametrosSessao();

bool IsMaterialBloqueado(double codigoMaterial);

// Makes a container's controls editable or not, depth first: edit boxes become
// read-only, other editing controls, buttons and grids are disabled.
void HabilitaControles(QWidget* container, bool editavel);

// Whether the current record of the query shows a change not yet saved.
bool IsRegistroAlterado(const db::Query* query);

QVariant IIf(const QVariant& condicao, const QVariant& verdadeiro, const QVariant& falso);
