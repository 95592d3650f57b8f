#pragma once

#include <QIODevice>

namespace soap {

// Reads through to another device and fails once more than a limit has come
// through, so that a reader fed from it holds at most that much of a response
// however large the response is.
class LimitedDevice : public QIODevice {
public:
    LimitedDevice(QIODevice& source, qint64 limit);

    bool exceeded() const { return m_exceeded; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    qint64 m_limit;
    qint64 m_read = 0;
    bool m_exceeded = false;
};

} // namespace soap
