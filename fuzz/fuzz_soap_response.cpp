// A partner's answer to a web-service call, as it arrives from the network: read
// into the operation's values or refused with the SOAP layer's error, never a
// crash, whatever the bytes.
#include "services/ServiceCatalogue.h"
#include "soap/InterfaceRegistry.h"
#include "soap/MessageReader.h"
#include "soap/SoapError.h"
#include "soap/TypeRegistry.h"

#include <cstddef>
#include <cstdint>

namespace {

struct Registries {
    Registries() { services::ServiceCatalogue::registerUnits(interfaces, types); }
    soap::InterfaceRegistry interfaces;
    soap::TypeRegistry types;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Registries registries;
    // Arrays of structures, optional members and out parameters between them.
    static const char* const operations[] = {"ISDMCep.ConsultaCep", "ISDMCep.AS_ApplyUpdates",
                                             "ISDM.XmlArmazenado"};
    if (size == 0)
        return 0;
    const auto found = registries.interfaces.findOperation(QString::fromLatin1(operations[data[0] % 3]));
    if (!found)
        return 0;
    const QByteArray content(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        soap::MessageReader(registries.types).readResponse(*found.interface, *found.operation, content);
    } catch (const soap::SoapError&) {
        // refused, naming what was wrong
    }
    return 0;
}
