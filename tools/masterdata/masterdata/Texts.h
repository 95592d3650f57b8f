#pragma once

#include <QString>

namespace masterdata {

// One text in the three languages of a session, numbered as the language
// dispatcher numbers them: 1 Portuguese (also any other number), 2 Spanish, 3 English.
struct Texts {
    const char* pt = "";
    const char* es = "";
    const char* en = "";

    QString in(int language) const;
};

} // namespace masterdata
