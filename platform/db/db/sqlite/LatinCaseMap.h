#pragma once

#include <string>

namespace db {

// UPPER and LOWER are called for every row a word search reads, so the texts the
// suite holds (ASCII and the Latin-1 letters of Portuguese and Spanish) are mapped
// byte by byte in UTF-8. Any other character (µ, ß, ÿ, Greek, ...) needs Unicode's
// full mapping: the function answers false and the caller maps through QString,
// which is what this mapping agrees with wherever it answers.
bool mapLatinCase(const char* utf8, int bytes, bool toUpper, std::string& out);

} // namespace db
