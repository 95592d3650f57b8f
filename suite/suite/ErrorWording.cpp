/*
 * Turns raw database error texts into Portuguese sentences for the user. userMessage is the entry
 * point: it tries the Oracle codes, then the SQLite constraint texts, then the lock message, and
 * falls back on the raw text. The recognisers return an empty string for what they do not know,
 * which is the signal to try the next one. Table and column names found in an error are reduced to
 * their bare lower-case form and looked up in fixed tables, with a wording derived from the
 * identifier when there is no entry.
 */
#include "suite/ErrorWording.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace suite {

namespace {

// Keys must be lower case and without schema, the form objectPart returns; a key written otherwise
// would never be found.
const QHash<QString, QString>& recordNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("solicitacao_compra"), QStringLiteral("Solicitação de Compra")},
        {QStringLiteral("solicitacao_lote"), QStringLiteral("Lote de Solicitação de Compra")},
        {QStringLiteral("solicitacao_compra_anexos"), QStringLiteral("Anexo da Solicitação de Compra")},
        {QStringLiteral("material"), QStringLiteral("Material")},
        {QStringLiteral("almoxarifado"), QStringLiteral("Almoxarifado")},
        {QStringLiteral("endereco_almoxarifado"), QStringLiteral("Endereço de Almoxarifado")},
        {QStringLiteral("estoque"), QStringLiteral("Estoque")},
        {QStringLiteral("movimento_estoque"), QStringLiteral("Movimento de Estoque")},
        {QStringLiteral("familia"), QStringLiteral("Família")},
        {QStringLiteral("grupo"), QStringLiteral("Grupo")},
        {QStringLiteral("unidade_medida"), QStringLiteral("Unidade de Medida")},
        {QStringLiteral("conversao_unidade"), QStringLiteral("Conversão de Unidade")},
        {QStringLiteral("identificacao"), QStringLiteral("Identificação")},
        {QStringLiteral("ordem_compra"), QStringLiteral("Ordem de Compra")},
        {QStringLiteral("item_ordem_compra"), QStringLiteral("Item da Ordem de Compra")},
        {QStringLiteral("empresa"), QStringLiteral("Empresa")},
        {QStringLiteral("filial"), QStringLiteral("Filial")},
        {QStringLiteral("conta_contabil"), QStringLiteral("Conta Contábil")},
        {QStringLiteral("empenho"), QStringLiteral("Empenho")},
        {QStringLiteral("objeto_custo"), QStringLiteral("Objeto de Custo")},
        {QStringLiteral("funcionario"), QStringLiteral("Funcionário")},
        {QStringLiteral("ordem_servico"), QStringLiteral("Ordem de Serviço")},
        {QStringLiteral("usuario"), QStringLiteral("Usuário")},
        {QStringLiteral("talvo_session"), QStringLiteral("Sessão")},
    };
    return names;
}

// Looked up by column name alone, so a label holds for whatever table has the column:
// codigo_funcionario reads "Solicitante" everywhere. Two columns may share a label, as the two
// cost object columns do.
const QHash<QString, QString>& fieldNames()
{
    static const QHash<QString, QString> names{
        {QStringLiteral("ano_solicitacao"), QStringLiteral("Ano Solicitação")},
        {QStringLiteral("numero_solicitacao"), QStringLiteral("Nº Solicitação")},
        {QStringLiteral("id_solicitacao_lote"), QStringLiteral("Lote")},
        {QStringLiteral("id_solicitacao_compra"), QStringLiteral("Chave")},
        {QStringLiteral("codigo_empresa"), QStringLiteral("Empresa")},
        {QStringLiteral("codigo_material"), QStringLiteral("Material")},
        {QStringLiteral("codigo_almoxarifado"), QStringLiteral("Almoxarifado")},
        {QStringLiteral("codigo_funcionario"), QStringLiteral("Solicitante")},
        {QStringLiteral("codigo_unidade_medida"), QStringLiteral("Unidade de Medida")},
        {QStringLiteral("codigo_empenho"), QStringLiteral("Empenho")},
        {QStringLiteral("codigo_objeto_custo"), QStringLiteral("Objeto de Custo")},
        {QStringLiteral("codigo_objeto_custo_orcamento"), QStringLiteral("Objeto de Custo")},
        {QStringLiteral("sequencial_ordem_servico"), QStringLiteral("Ordem Serviço")},
        {QStringLiteral("data_solicitacao"), QStringLiteral("Data")},
        {QStringLiteral("data"), QStringLiteral("Data")},
        {QStringLiteral("descricao"), QStringLiteral("Descrição")},
        {QStringLiteral("quantidade"), QStringLiteral("Quantidade")},
        {QStringLiteral("nome_arquivo"), QStringLiteral("Nome Arquivo")},
        {QStringLiteral("aprovado"), QStringLiteral("Aprovação")},
        {QStringLiteral("razao_social"), QStringLiteral("Razão Social")},
        {QStringLiteral("nome"), QStringLiteral("Nome")},
    };
    return names;
}

// Constraints the suite names in its own errors: the child and the parent record.
struct NamedConstraint {
    // Both are table names as recordNames keys them, not display texts; recordName turns them into
    // the wording.
    const char* child;
    const char* parent;
};

// Keys are in capitals because namedConstraint raises the name to upper case before the lookup.
const QHash<QString, NamedConstraint>& namedConstraints()
{
    static const QHash<QString, NamedConstraint> constraints{
        {QStringLiteral("FK_SOLICITACAO_COMPRA_LOTE"), {"solicitacao_compra", "solicitacao_lote"}},
    };
    return constraints;
}

QString objectPart(const QString& qualified)
{
    // talvo_mat__material, TALVO_MAT.MATERIAL, "TALVO_MAT"."MATERIAL" -> material
    QString name = qualified;
    // Quotes go first, so that quoted and plain names end in the same form.
    name.remove(QLatin1Char('"'));
    name = name.section(QLatin1Char('.'), -1).toLower();
    // In "talvo_mat__material" the double underscore is at index 9, so the name starts at 11 and
    // gives "material". A name without one is kept whole.
    const int mapped = name.indexOf(QLatin1String("__"));
    return mapped >= 0 ? name.mid(mapped + 2) : name;
}

} // namespace

// The fallback for names without an entry: "DATA_ENTREGA" becomes "Data Entrega". Skipping empty
// parts matters, as word[0] needs at least one character; an empty identifier gives an empty text.
QString ErrorWording::humanized(const QString& identifier)
{
    QStringList words = identifier.toLower().split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// "TALVO_MAT.ORDEM_COMPRA" gives "Ordem de Compra" from the table, while an unlisted
// "pedido_venda" gives "Pedido Venda".
QString ErrorWording::recordName(const QString& table)
{
    const QString object = objectPart(table);
    return recordNames().value(object, humanized(object));
}

QString ErrorWording::fieldName(const QString& column)
{
    const QString name = objectPart(column);
    return fieldNames().value(name, humanized(name));
}

// Matches the English texts SQLite itself produces, wherever they stand in the message, so a
// prefix added by a driver does no harm.
QString ErrorWording::sqliteConstraint(const QString& text)
{
    // Group 1 is the table, group 2 the first column, and group 3 the rest of the list when the
    // key has several columns.
    static const QRegularExpression unique(QStringLiteral("UNIQUE constraint failed: (\\w+)\\.(\\w+)(.*)$"));
    static const QRegularExpression primary(QStringLiteral("PRIMARY KEY constraint failed: (\\w+)\\.(\\w+)(.*)$"));
    static const QRegularExpression notNull(QStringLiteral("NOT NULL constraint failed: (\\w+)\\.(\\w+)"));
    static const QRegularExpression check(QStringLiteral("CHECK constraint failed: (.+)$"));

    for (const QRegularExpression* keyRule : {&unique, &primary}) {
        const QRegularExpressionMatch match = keyRule->match(text);
        if (!match.hasMatch())
            continue;
        QStringList fields{fieldName(match.captured(2))};
        static const QRegularExpression more(QStringLiteral(",\\s*\\w+\\.(\\w+)"));
        // For "talvo_mat__material.codigo_empresa, talvo_mat__material.codigo_material" the first
        // column gives "Empresa" and this loop adds "Material", so the sentence names both as
        // "Empresa, Material".
        for (auto it = more.globalMatch(match.captured(3)); it.hasNext();)
            fields << fieldName(it.next().captured(1));
        return QStringLiteral("Já existe um registro de %1 com este(s) valor(es) de %2.")
            .arg(recordName(match.captured(1)), fields.join(QStringLiteral(", ")));
    }
    if (const auto match = notNull.match(text); match.hasMatch())
        return QStringLiteral("O campo %1 de %2 é obrigatório e não foi informado.")
            .arg(fieldName(match.captured(2)), recordName(match.captured(1)));
    // SQLite does not say which key failed or from which side, so the sentence has to cover both a
    // missing parent and a parent still in use.
    if (text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        return QStringLiteral("Operação não permitida: o registro faz referência a um cadastro inexistente, "
                              "ou é referenciado por outros registros.");
    // What SQLite puts here is the constraint's name or its expression, shown to the user as it
    // stands.
    if (const auto match = check.match(text); match.hasMatch())
        return QStringLiteral("Valor inválido: a regra \"%1\" não foi atendida.").arg(match.captured(1).trimmed());
    return {};
}

// childFound tells the two sides of a foreign key apart: true when a parent cannot be deleted
// because children exist, false when a child points to a parent that is not there.
QString ErrorWording::namedConstraint(const QString& constraint, bool childFound)
{
    const QString name = objectPart(constraint).toUpper();
    const auto known = namedConstraints().constFind(name);
    // Without an entry the records cannot be named, so the constraint's own name is given for
    // support to trace.
    if (known == namedConstraints().constEnd()) {
        return childFound
            ? QStringLiteral("Não é possível excluir o registro: existem registros ligados a ele (%1).").arg(name)
            : QStringLiteral("O registro faz referência a um cadastro inexistente (%1).").arg(name);
    }
    const QString child = recordName(QString::fromLatin1(known->child));
    const QString parent = recordName(QString::fromLatin1(known->parent));
    // The order of the names turns with the case. For FK_SOLICITACAO_COMPRA_LOTE a refused delete
    // speaks of the "Lote de Solicitação de Compra" first, a missing parent of the "Solicitação de
    // Compra" first.
    return childFound
        ? QStringLiteral("Não é possível excluir o registro de %1: existem registros de %2 ligados a ele.")
              .arg(parent, child)
        : QStringLiteral("O registro de %1 faz referência a um registro de %2 inexistente.").arg(child, parent);
}

// Goes by the first ORA code in the text; later ones, as in an error stack, stay inside the
// detail.
QString ErrorWording::oracleError(const QString& text)
{
    // The dot has to match line breaks too, so that a detail of several lines is captured whole.
    static const QRegularExpression code(QStringLiteral("ORA-(\\d{5}):\\s*(.*)"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = code.match(text);
    if (!match.hasMatch())
        return {};
    // The conversion drops leading zeros, so ORA-00001 is case 1 and ORA-01400 is case 1400.
    const int number = match.captured(1).toInt();
    const QString detail = match.captured(2).trimmed();
    static const QRegularExpression constraint(QStringLiteral("\\(([^)]+)\\)"));
    const QString constraintName = constraint.match(detail).captured(1);
    // Oracle names the column as ("TALVO_MAT"."MATERIAL"."DESCRICAO"): group 2 is the table and
    // group 3 the column, which gives "O campo Descrição de Material".
    static const QRegularExpression nullColumn(QStringLiteral("\\(\"?(\\w+)\"?\\.\"?(\\w+)\"?\\.\"?(\\w+)\"?\\)"));
    switch (number) {
    case 1:
        return QStringLiteral("Já existe um registro com estes valores (%1).").arg(constraintName);
    case 1400:
        if (const auto column = nullColumn.match(detail); column.hasMatch())
            return QStringLiteral("O campo %1 de %2 é obrigatório e não foi informado.")
                .arg(fieldName(column.captured(3)), recordName(column.captured(2)));
        // Reached when the detail does not carry the three-part column name.
        return QStringLiteral("Um campo obrigatório não foi informado.");
    // 2291 is the missing parent and 2292 the existing child, hence the opposite flags.
    case 2291: return namedConstraint(constraintName, false);
    case 2292: return namedConstraint(constraintName, true);
    case 1017: return QStringLiteral("Usuário ou senha inválidos; conexão recusada.");
    case 28000: return QStringLiteral("O usuário está bloqueado.");
    case 1979: return QStringLiteral("Senha inválida para o perfil de acesso do sistema.");
    case 1924: return QStringLiteral("Perfil de acesso não concedido ou inexistente.");
    case 3113:
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida. O que estava sendo gravado não "
                              "foi gravado; tente novamente.");
    case 3114:
        return QStringLiteral("Não há conexão com o servidor de banco de dados. Verifique a rede e tente novamente.");
    default:
        // Application errors raised by the suite's own rules carry their text.
        if (number >= 20000 && number <= 20999 && !detail.isEmpty())
            return detail;
        // Empty rather than a general sentence, so that userMessage can go on and in the end show
        // the original text.
        return {};
    }
}

// Does not return an empty text: a blank message gets a sentence of its own, and an unrecognised
// one comes back trimmed but otherwise unchanged.
QString ErrorWording::userMessage(const QString& rawMessage)
{
    const QString text = rawMessage.trimmed();
    if (text.isEmpty())
        return QStringLiteral("Ocorreu um erro no banco de dados, sem mensagem do servidor.");
    QString wording = oracleError(text);
    if (wording.isEmpty())
        wording = sqliteConstraint(text);
    // Checked only after the other two, so a more precise wording wins over the advice to try
    // again.
    if (wording.isEmpty() && text.contains(QLatin1String("database is locked")))
        wording = QStringLiteral("O banco de dados está ocupado por outra operação. Tente novamente.");
    return wording.isEmpty() ? text : wording;
}

} // namespace suite
