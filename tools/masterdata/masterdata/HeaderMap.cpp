/*
 * Matches a file's header row against a kind's columns and gathers a refusal for each header that
 * does not fit. Both sides of a comparison go through normalized(), so accents, case and the
 * choice of space, hyphen or underscore do not matter. read() walks the file's headers first,
 * filling one map by file position and one by the kind's position, then walks the kind's columns
 * to find those left unfilled.
 */
#include "masterdata/HeaderMap.h"

#include "masterdata/Texts.h"

namespace masterdata {

namespace {

int kindColumnNamed(const Kind& kind, const QString& header)
{
    // All three languages are tried whatever the session's, and the first column in the kind's
    // order wins.
    const QString wanted = HeaderMap::normalized(header);
    for (int c = 0; c < kind.columns.size(); ++c)
        for (int language = 1; language <= 3; ++language)
            if (HeaderMap::normalized(kind.columns.at(c).header.in(language)) == wanted)
                return c;
    return -1;
}

} // namespace

QString HeaderMap::normalized(const QString& header)
{
    // The decomposed form splits an accented letter into its base letter and a mark, so dropping
    // the marks leaves the plain letter: "Código-Família " gives CODIGO_FAMILIA.
    QString plain;
    for (const QChar c : header.trimmed().normalized(QString::NormalizationForm_D)) {
        if (c.isMark())
            continue;
        plain += (c == u' ' || c == u'-') ? QChar(u'_') : c.toUpper();
    }
    return plain;
}

HeaderMap HeaderMap::read(const sheet::Row& header, const Kind& kind, int language)
{
    HeaderMap map;
    map.m_fileColumns = QList<int>(kind.columns.size(), -1);
    map.m_headers = QStringList(kind.columns.size(), QString());
    for (int f = 0; f < header.cells.size(); ++f) {
        const QString text = header.cells.at(f).text.trimmed();
        const int c = text.isEmpty() ? -1 : kindColumnNamed(kind, text);
        // Appended even for a blank header, so that an index into m_columns stays the file's own
        // column position.
        map.m_columns << c;
        if (text.isEmpty())
            continue;
        if (c < 0) {
            map.m_refusals << Refusal{header.line, text,
                                      Texts{"coluna desconhecida em %1", "columna desconocida en %1", "no such column in %1"}
                                          .in(language)
                                          .arg(kind.name)};
        } else if (map.m_fileColumns.at(c) >= 0) {
            map.m_refusals << Refusal{header.line, text,
                                      Texts{"a coluna aparece duas vezes", "la columna aparece dos veces",
                                            "the column appears twice"}
                                          .in(language)};
            // The first of two equal headers keeps the column; the second is turned back to -1, so
            // no two file columns feed the same kind column.
            map.m_columns.last() = -1;
        } else {
            map.m_fileColumns[c] = f;
            map.m_headers[c] = text;
        }
    }
    for (int c = 0; c < kind.columns.size(); ++c) {
        if (map.m_fileColumns.at(c) >= 0)
            continue;
        // No file header exists to quote here, so the kind's own name in the session's language
        // stands in and headerOf() has a text for each column.
        map.m_headers[c] = kind.columns.at(c).header.in(language);
        map.m_refusals << Refusal{header.line, map.m_headers.at(c),
                                  Texts{"a coluna falta no cabeçalho", "falta la columna en el encabezado",
                                        "the column is missing from the header"}
                                      .in(language)};
    }
    return map;
}

} // namespace masterdata
