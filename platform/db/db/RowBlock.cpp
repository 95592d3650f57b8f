#include "db/RowBlock.h"

#include "db/Julian.h"
#include "db/ValueConversion.h"

#include <QDateTime>
#include <limits>

namespace db {

RowBlock::RowBlock(size_t cellCapacity)
    // Cells are left unset: a block is only read where a row has been written.
    : m_cells(new Cell[cellCapacity]), m_capacity(cellCapacity)
{
}

void RowBlock::prepare(int columns)
{
    m_columns = columns;
    m_arena.clear();
    m_others.clear();
}

void RowBlock::setText(Cell& cell, const char* utf8, size_t size)
{
    if (putInArena(cell, utf8, size))
        cell.kind = Cell::Kind::Text;
    else
        setValue(cell, QVariant(QString::fromUtf8(utf8, qsizetype(size))));
}

// A large object keeps a buffer of its own: a field hands it out shared instead of
// copying it again, and the arena of the block's small values stays small.
constexpr size_t kOwnBufferFrom = 64 * 1024;

void RowBlock::setBytes(Cell& cell, const void* data, size_t size)
{
    if (size < kOwnBufferFrom && putInArena(cell, data, size))
        cell.kind = Cell::Kind::Bytes;
    else
        setValue(cell, QVariant(QByteArray(static_cast<const char*>(data), qsizetype(size))));
}

bool RowBlock::putInArena(Cell& cell, const void* data, size_t size)
{
    // Empty values are kept whole, so that an empty text stays apart from a null one.
    const size_t offset = m_arena.size();
    if (size == 0 || offset + size > std::numeric_limits<quint32>::max())
        return false;
    const char* bytes = static_cast<const char*>(data);
    m_arena.insert(m_arena.end(), bytes, bytes + size);
    cell.span = Cell::Span{quint32(offset), quint32(size)};
    return true;
}

void RowBlock::setValue(Cell& cell, const QVariant& value)
{
    // Only values that read back unchanged, type included, go into cells of their own.
    switch (value.typeId()) {
    case QMetaType::UnknownType: setNull(cell); return;
    case QMetaType::LongLong: setInteger(cell, value.toLongLong()); return;
    case QMetaType::Double: setFloat(cell, value.toDouble()); return;
    case QMetaType::QString: {
        const QByteArray utf8 = value.toString().toUtf8();
        if (putInArena(cell, utf8.constData(), size_t(utf8.size()))) {
            cell.kind = Cell::Kind::Text;
            return;
        }
        break;
    }
    default: break;
    }
    cell.other = quint32(m_others.size());
    cell.kind = Cell::Kind::Other;
    m_others.push_back(value);
}

QVariant RowBlock::value(const Cell& cell) const
{
    switch (cell.kind) {
    case Cell::Kind::Null: return {};
    case Cell::Kind::Integer: return QVariant::fromValue<qint64>(cell.integer);
    case Cell::Kind::Float: return QVariant(cell.real);
    case Cell::Kind::Date: return QVariant(fromJulian(cell.real));
    case Cell::Kind::Text: return QVariant(QString::fromUtf8(m_arena.data() + cell.span.offset, cell.span.size));
    case Cell::Kind::Bytes: return QVariant(QByteArray(m_arena.data() + cell.span.offset, cell.span.size));
    case Cell::Kind::Other: return m_others[cell.other];
    }
    return {};
}

QVariant RowBlock::valueAs(const Cell& cell, FieldType type) const
{
    // The cells a driver writes for a column of the type decode straight to it.
    switch (type) {
    case FieldType::Integer:
        if (cell.kind == Cell::Kind::Integer)
            return QVariant::fromValue<qint64>(cell.integer);
        break;
    case FieldType::Float:
        if (cell.kind == Cell::Kind::Float)
            return QVariant(cell.real);
        break;
    case FieldType::DateTime:
        if (cell.kind == Cell::Kind::Float || cell.kind == Cell::Kind::Date)
            return QVariant(fromJulian(cell.real));
        if (cell.kind == Cell::Kind::Integer)  // a day at noon is a whole Julian number
            return QVariant(fromJulian(double(cell.integer)));
        break;
    case FieldType::Text:
    case FieldType::Memo:
        if (cell.kind == Cell::Kind::Text)
            return value(cell);
        break;
    default: break;
    }
    if (cell.kind == Cell::Kind::Null)
        return {};
    return readAsType(value(cell), type);
}

size_t RowBlock::memoryUse() const
{
    return m_capacity * sizeof(Cell) + m_arena.capacity() + m_others.capacity() * sizeof(QVariant);
}

} // namespace db
