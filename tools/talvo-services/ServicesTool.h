#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace soap {
struct InterfaceInfo;
struct OperationInfo;
struct TypeRef;
}

// The integrator's view of the module's web-service catalogue: the interfaces
// and their operations, one operation's signature and action, and the request
// envelope an operation would send for given values.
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

    QString signature(const soap::InterfaceInfo& interface, const soap::OperationInfo& operation) const;
    QString typeName(const soap::InterfaceInfo& interface, const soap::TypeRef& type) const;
    QString passingName(int passing) const;

    QTextStream& m_out;
    QTextStream& m_err;
};
