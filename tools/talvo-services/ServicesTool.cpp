/*
 * Answers list, show and envelope from the catalogue of registered interfaces. run() takes
 * --language out of the arguments, registers the units and hands the rest to one command, which
 * writes its result to m_out and problems to m_err. The exit code is 0 for done, 1 for something
 * not found or refused, and 2 for a wrong command line. show() and envelope() find their operation
 * through findOperation(); list() and show() print it through signature().
 */
#include "ServicesTool.h"

#include "ArgumentBuilder.h"

#include "services/ServiceCatalogue.h"
#include "soap/InterfaceRegistry.h"
#include "soap/MessageWriter.h"
#include "soap/SoapError.h"
#include "soap/TypeRegistry.h"

#include <QIODevice>

int ServicesTool::run(const QStringList& given)
{
    QStringList arguments = given;
    // The option is taken out with its value wherever it stands, so that the command comes first
    // in what remains. Only its first occurrence is read.
    const qsizetype language = arguments.indexOf(QStringLiteral("--language"));
    if (language >= 0) {
        bool ok = false;
        // value() gives an empty string past the end, so a --language without a number fails the
        // conversion and ends in the usage text. The range test also keeps the table index in
        // listHeading() valid.
        m_language = arguments.value(language + 1).toInt(&ok);
        if (!ok || m_language < 1 || m_language > 3)
            return usage();
        arguments.remove(language, 2);
    }
    if (arguments.isEmpty())
        return usage();
    // Has to come before the commands, which look interfaces and types up in the registries.
    services::ServiceCatalogue::registerUnits();
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    try {
        if (command == QLatin1String("list"))
            return list(rest);
        if (command == QLatin1String("show"))
            return show(rest);
        if (command == QLatin1String("envelope"))
            return envelope(rest);
    } catch (const soap::SoapError& error) {
        // An assignment that ArgumentBuilder refuses arrives here and becomes one line and exit
        // code 1; exceptions of unrelated types go on to main().
        m_err << "talvo-services: " << error.text() << Qt::endl;
        return 1;
    }
    // Only an unknown command gets this far, since the known ones return inside the try block.
    return usage();
}

int ServicesTool::usage()
{
    m_err << "Usage: talvo-services [--language 1|2|3] list [INTERFACE]\n"
             "       talvo-services show [UNIT.]INTERFACE.OPERATION\n"
             "       talvo-services envelope [--headers] [UNIT.]INTERFACE.OPERATION [PARAMETER[.MEMBER...]=VALUE ...]\n"
             "\n"
             "list      the registered interfaces with their operations, in registration order\n"
             "          (--language: 1 Portuguese, 2 Spanish, 3 English)\n"
             "show      an operation's signature, style, namespaces, result element and SOAP action\n"
             "envelope  the request envelope the operation sends for the given values; a member\n"
             "          is written once assigned (an empty value too); arrays take an index:\n"
             "          Pedidos[0].Numero=12. --headers prints the HTTP headers before it.\n"
             "UNIT      names the unit where two declare the same interface (ApisulLog.ISMP.InsereSMP);\n"
             "          without it the first registered answers.\n"
          << Qt::flush;
    return 2;
}

int ServicesTool::list(const QStringList& arguments)
{
    const auto& registry = soap::InterfaceRegistry::instance();
    bool found = false;
    for (const auto& interface : registry.interfaces()) {
        // Without a name nothing is skipped. With one the loop still runs to the end, because two
        // units can declare an interface of the same name and both are listed.
        if (!arguments.isEmpty() && interface->name != arguments.first())
            continue;
        found = true;
        m_out << listHeading(*interface) << "\n";
        for (const soap::OperationInfo& operation : interface->operations)
            m_out << "  " << signature(*interface, operation) << "\n";
    }
    m_out.flush();
    if (found)
        return 0;
    m_err << "talvo-services: no interface " << arguments.first() << Qt::endl;
    return 1;
}

int ServicesTool::show(const QStringList& arguments)
{
    if (arguments.size() != 1)
        return usage();
    const auto found = findOperation(arguments.first());
    if (!found) {
        m_err << "talvo-services: no operation " << arguments.first() << Qt::endl;
        return 1;
    }
    const soap::InterfaceInfo& interface = *found.interface;
    const soap::OperationInfo& operation = *found.operation;
    m_out << interface.name << "." << signature(interface, operation) << "\n"
          << "  unit:       " << interface.unit << "\n"
          << "  style:      " << interface.styleName() << "\n"
          << "  namespace:  " << interface.nameSpace << "\n"
          << "  encoding:   " << interface.encoding.value_or(QStringLiteral("(not set)")) << "\n"
          << "  SOAPAction: " << interface.soapActionHeader(operation.name) << "\n";
    if (operation.result)
        m_out << "  result:     element " << operation.resultName
              << (operation.resultNamespace.isEmpty() ? QString() : QStringLiteral(", content in ") + operation.resultNamespace)
              << "\n";
    for (const soap::ParamInfo& param : operation.params) {
        // The signature already shows every parameter; a line of its own is only for one with a
        // namespace or an item name to tell.
        if (param.nameSpace.isEmpty() && param.itemName.isEmpty())
            continue;
        // Pads the name so that its text starts in the column of the labels above: "Pedidos" has 7
        // letters and gets 11 - 7 = 4 spaces. A name of 10 letters or more still gets one.
        m_out << "  " << param.name << ":" << QString(qMax(1, 11 - int(param.name.size())), QLatin1Char(' '))
              << (param.nameSpace.isEmpty() ? QString() : QStringLiteral("content in ") + param.nameSpace)
              << (param.itemName.isEmpty() ? QString() : QStringLiteral(", items named ") + param.itemName) << "\n";
    }
    m_out.flush();
    return 0;
}

int ServicesTool::envelope(const QStringList& arguments)
{
    QStringList rest = arguments;
    // The switch may stand anywhere after the command; once it is removed, the first argument left
    // is the operation.
    const bool headers = rest.removeAll(QStringLiteral("--headers")) > 0;
    if (rest.isEmpty())
        return usage();
    const auto found = findOperation(rest.first());
    if (!found) {
        m_err << "talvo-services: no operation " << rest.first() << Qt::endl;
        return 1;
    }
    ArgumentBuilder builder(soap::TypeRegistry::instance(), *found.interface, *found.operation);
    // Assignments apply from left to right, so a later one to the same path replaces the earlier
    // value.
    for (const QString& assignment : rest.mid(1))
        builder.assign(assignment);
    soap::MessageWriter writer;
    writer.setIndented(true);
    const soap::SoapMessage message = writer.writeRequest(*found.interface, *found.operation, builder.takeArguments());
    if (headers)
        m_out << "Content-Type: " << message.contentType << "\n"
              << "SOAPAction: " << found.interface->soapActionHeader(found.operation->name) << "\n\n";
    // The envelope goes to the device as the bytes the writer made, past the text stream and its
    // encoding. Without this flush the buffered headers could come out after it. m_out must stand
    // on a device, not on a string, for device() to return one.
    m_out.flush();
    m_out.device()->write(message.content);
    return 0;
}

soap::InterfaceRegistry::OperationRef ServicesTool::findOperation(const QString& name) const
{
    const auto& registry = soap::InterfaceRegistry::instance();
    const QStringList parts = name.split(QLatin1Char('.'));
    // Three parts are read as unit, interface and operation; a name with any other number of parts
    // goes whole to the registry's own lookup.
    if (parts.size() != 3)
        return registry.findOperation(name);
    const auto interface = registry.find(parts[0], parts[1]);
    // An unknown interface and an unknown operation both end as a null pointer, and so as the
    // empty reference that show() and envelope() report as not found.
    const soap::OperationInfo* operation = interface ? interface->operation(parts[2]) : nullptr;
    return operation ? soap::InterfaceRegistry::OperationRef{interface, operation} : soap::InterfaceRegistry::OperationRef{};
}

// "ICargas  (unit WSCargas, document, 101 operations)", its words in the
// language asked for, the count singular for one.
QString ServicesTool::listHeading(const soap::InterfaceInfo& interface) const
{
    static const char* const unit[] = {"unidade", "unidad", "unit"};
    static const char* const one[] = {"operação", "operación", "operation"};
    static const char* const many[] = {"operações", "operaciones", "operations"};
    const int count = int(interface.operations.size());
    // run() admits only 1 to 3, so the index is 0 to 2 and fits the three tables, which must keep
    // the order Portuguese, Spanish, English.
    const int l = m_language - 1;
    // One arg() call with all the strings fills the markers in a single pass, so a percent sign
    // with a digit inside a name is not taken for a marker.
    return QStringLiteral("%1  (%2 %3, %4, %5 %6)")
        .arg(interface.name, QString::fromUtf8(unit[l]), interface.unit, interface.styleName(), QString::number(count),
             QString::fromUtf8(count == 1 ? one[l] : many[l]));
}

QString ServicesTool::signature(const soap::InterfaceInfo& interface, const soap::OperationInfo& operation) const
{
    QStringList params;
    // passingName() brings its own trailing space, or nothing for an in parameter, so the name can
    // follow it directly.
    for (const soap::ParamInfo& param : operation.params)
        params << passingName(int(param.passing)) + param.name + QStringLiteral(": ") + typeName(interface, param.type);
    QString text = operation.name + QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (operation.result)
        text += QStringLiteral(" -> ") + typeName(interface, *operation.result);
    return text;
}

// The XML type, and the class that stands for it where the unit had to number it.
QString ServicesTool::typeName(const soap::InterfaceInfo& interface, const soap::TypeRef& type) const
{
    if (type.isBuiltin)
        return type.xsd == soap::XsdType::AnyType ? QStringLiteral("variant") : type.displayName();
    // The name is resolved within the interface's unit, because the same XML type can be
    // registered under different names in different units.
    const auto registered = soap::TypeRegistry::instance().resolve(interface.unit, type.name);
    if (registered->xmlName == registered->name)
        return registered->name;
    // For example, a type with the XML name Pedido registered as Pedido2 prints as "Pedido
    // (Pedido2)".
    return QStringLiteral("%1 (%2)").arg(registered->xmlName, registered->name);
}

QString ServicesTool::passingName(int passing) const
{
    // An in parameter leaves the switch and gets an empty text, so only the other two directions
    // are marked in a signature.
    switch (soap::ParamPassing(passing)) {
    case soap::ParamPassing::InOut: return QStringLiteral("in-out ");
    case soap::ParamPassing::Out: return QStringLiteral("out ");
    case soap::ParamPassing::In: break;
    }
    return {};
}
