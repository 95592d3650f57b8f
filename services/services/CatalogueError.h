#pragma once

#include <QString>
#include <stdexcept>

namespace services {

// A fault in the service catalogue's data: where it is (file and line, when the
// fault lies in one line) and what it is.
class CatalogueError : public std::runtime_error {
public:
    CatalogueError(const QString& file, int line, const QString& message)
        : std::runtime_error(compose(file, line, message).toStdString())
    {
    }

    QString text() const { return QString::fromStdString(what()); }

private:
    static QString compose(const QString& file, int line, const QString& message)
    {
        if (line > 0)
            return QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message);
        return QStringLiteral("%1: %2").arg(file, message);
    }
};

} // namespace services
