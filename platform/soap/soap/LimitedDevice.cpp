#include "soap/LimitedDevice.h"

namespace soap {

LimitedDevice::LimitedDevice(QIODevice& source, qint64 limit) : m_source(source), m_limit(limit)
{
    open(QIODevice::ReadOnly);
}

qint64 LimitedDevice::readData(char* data, qint64 maxSize)
{
    if (m_exceeded)
        return -1;
    // One byte beyond the limit tells "exactly the limit" from "more than that".
    const qint64 wanted = qMin(maxSize, m_limit - m_read + 1);
    const qint64 got = m_source.read(data, wanted);
    if (got <= 0)
        return got;
    m_read += got;
    if (m_read > m_limit) {
        m_exceeded = true;
        return -1;
    }
    return got;
}

} // namespace soap
