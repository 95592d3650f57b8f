#pragma once

#include <QString>
#include <stdexcept>

namespace soap {

// A message that cannot be written or read, or a registration that cannot be
// made. elementPath() names the element at fault ("Envelope/Body/.../Mensagem"),
// empty when the fault lies in no element (the input is not XML at all, or an
// argument is missing); the message already includes it.
class SoapError : public std::runtime_error {
public:
    explicit SoapError(const QString& message, const QString& elementPath = {})
        : std::runtime_error(compose(message, elementPath).toStdString())
        , m_message(message)
        , m_elementPath(elementPath)
    {
    }

    QString message() const { return m_message; }
    QString elementPath() const { return m_elementPath; }
    QString text() const { return QString::fromStdString(what()); }

private:
    static QString compose(const QString& message, const QString& elementPath)
    {
        return elementPath.isEmpty() ? message : QStringLiteral("element %1: %2").arg(elementPath, message);
    }

    QString m_message;
    QString m_elementPath;
};

} // namespace soap
