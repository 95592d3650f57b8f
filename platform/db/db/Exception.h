#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// The general exception of the system: a message a user may read. Everything the
// error window shows derives from it (or is a std::exception, shown by its what()).
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace db
