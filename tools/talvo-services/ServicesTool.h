#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "soap/InterfaceRegistry.h"

namespace soap {
struct TypeRef;
}

// The integrator's view of the module's web-service catalogue: the interfaces
// and their operations, one operation's signature and action, and the request
// envelope an operation would send for given values. The list's own words follow
// --language; names, signatures and messages are the catalogue's.
class ServicesTool {
public:
    ServicesTool(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}

    // The command line without the program's name; returns the exit code.
    int run(const QStringList& arguments);

private:
    int list(const QStringList& arguments);
    int show(const QStringList& arguments);
    int envelope(const QStringList& arguments);
    int usage();
    // "[UNIT.]INTERFACE.OPERATION": the unit tells apart the interfaces two units
    // declare alike; without it the first registered answers.
    soap::InterfaceRegistry::OperationRef findOperation(const QString& name) const;
    QString listHeading(const soap::InterfaceInfo& interface) const;

    QString signature(const soap::InterfaceInfo& interface, const soap::OperationInfo& operation) const;
    QString typeName(const soap::InterfaceInfo& interface, const soap::TypeRef& type) const;
    QString passingName(int passing) const;

    QTextStream& m_out;
    QTextStream& m_err;
    int m_language = 3;  // --language: 1 Portuguese, 2 Spanish, 3 English (the tool's own)
};
