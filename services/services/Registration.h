#pragma once

#include <QString>

namespace services {

// One entry of a unit's "register" list: a type by its qualified XML name, under
// its own name or a numbered one ("ArrayOfPedido2 = wpd:ArrayOfPedido"); a
// complex type marked "element" registers as an element wrapper pair.
struct Registration {
    QString registeredName;   // empty: the XML name (complex types: named by the loader)
    QString qualifiedName;
    bool element = false;
    int line = 0;
};

} // namespace services
