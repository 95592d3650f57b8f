#pragma once

#include "soap/OperationInfo.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace soap {

// Document/literal messages, or the runtime's default RPC/encoded messages.
enum class InvokeStyle { Rpc, Document };

// One entry of the invokable-interface registry.
struct InterfaceInfo {
    QString unit;
    QString name;
    QUuid identity;
    QString nameSpace;
    // As the service description names it; nullopt where it names none.
    std::optional<QString> encoding;
    // "%operationName%" stands for the operation's name; empty: an empty action.
    QString soapActionPattern;
    InvokeStyle style = InvokeStyle::Rpc;
    // Whether document/literal parameter and result elements are qualified by the
    // interface's namespace (services whose schemas leave them unqualified say no).
    bool qualifiedParameters = true;
    QList<OperationInfo> operations;

    const OperationInfo* operation(const QString& operationName) const;
    QString soapAction(const QString& operationName) const;
    // "urn:x#op" → "\"urn:x#op\"": the HTTP header's value, quoted as SOAP 1.1 asks.
    QString soapActionHeader(const QString& operationName) const;
    // The charset the messages are written in: the registered encoding, UTF-8 when none.
    QString charset() const;
    QString styleName() const { return style == InvokeStyle::Document ? QStringLiteral("document") : QStringLiteral("rpc"); }
};

} // namespace soap
