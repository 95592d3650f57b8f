/*
 * Opens a kind's file, settles its header and then hands out its rows, skipping blank ones. open()
 * must succeed before next() and parser() are used, since it creates the reader and the parser
 * behind them. Reader errors do not come out of next(); failure() turns them into a refusal, for
 * open() as well as for the caller's loop.
 */
#include "masterdata/KindFile.h"

#include "masterdata/Texts.h"

#include <QFileInfo>

namespace masterdata {

KindFile::KindFile(const QString& path, const Kind& kind, int language)
    : m_path(path), m_kind(kind), m_language(language)
{
}

KindFile::~KindFile() = default;

bool KindFile::open(QList<Refusal>& refusals)
{
    const QFileInfo info(m_path);
    // Taken before the reader opens the file, so that a change made while it is being read also
    // shows in unchanged().
    m_size = info.size();
    m_modified = info.lastModified();
    m_reader = sheet::SheetReader::open(m_path);
    sheet::Row first;
    const bool hasRow = m_reader->next(first) && !m_reader->failed();
    // Tested before the sheet count and the empty file, so that an unreadable file is reported
    // with its real reason.
    if (m_reader->failed()) {
        refusals << *failure();
        return false;
    }
    if (m_reader->sheetCount() > 1) {
        refusals << Refusal{0, {},
                            Texts{"%1: a pasta de trabalho tem %2 planilhas; deixe nela só a dos dados",
                                  "%1: el libro tiene %2 hojas; deje en él solo la de los datos",
                                  "%1: the workbook has %2 sheets; leave only the one with the data"}
                                .in(m_language)
                                .arg(m_path)
                                .arg(m_reader->sheetCount())};
        return false;
    }
    // Blank rows above the header are passed over: with two of them, the third row is taken as the
    // header.
    while (hasRow && RowParser::isBlank(first) && m_reader->next(first)) {
    }
    if (!hasRow || RowParser::isBlank(first)) {
        refusals << Refusal{0, {},
                            Texts{"%1: o arquivo está vazio; a primeira linha deve ser o cabeçalho",
                                  "%1: el archivo está vacío; la primera línea debe ser el encabezado",
                                  "%1: the file is empty; its first line must be the header"}
                                .in(m_language)
                                .arg(m_path)};
        return false;
    }
    m_header = HeaderMap::read(first, m_kind, m_language);
    // Built from the header just read, so it cannot exist earlier.
    m_parser = std::make_unique<RowParser>(m_kind, m_header, m_language);
    // Each fault of the header is passed on at once, so the user can correct them together.
    refusals << m_header.refusals();
    return m_header.ok();
}

bool KindFile::next(sheet::Row& row)
{
    while (m_reader->next(row))
        if (!RowParser::isBlank(row))
            return true;
    return false;
}

std::optional<Refusal> KindFile::failure() const
{
    // Before open() there is no reader, and so no failure to report.
    if (!m_reader || !m_reader->failed())
        return std::nullopt;
    bool isLine = false;
    const qint64 line = m_reader->where().toLongLong(&isLine);
    if (isLine)
        return Refusal{line, {}, sheet::reasonText(m_reader->reason(), m_language)};
    // Both arguments go in one call, so a "%2" within the path is not taken for a placeholder.
    return Refusal{0, {}, QStringLiteral("%1: %2").arg(m_path, m_reader->errorText(m_language))};
}

bool KindFile::unchanged() const
{
    // A new QFileInfo is made because one keeps the values it has read. Before open() the stored
    // size is -1, which no file has, so the answer is false.
    const QFileInfo info(m_path);
    return info.size() == m_size && info.lastModified() == m_modified;
}

} // namespace masterdata
