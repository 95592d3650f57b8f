#include "db/sqlite/LatinCaseMap.h"

namespace db {

namespace {

constexpr unsigned char kLatinLead = 0xC3;  // U+00C0..U+00FF
constexpr unsigned char kSymbolLead = 0xC2; // U+0080..U+00BF: no case, but µ

char asciiCase(char c, bool toUpper)
{
    if (toUpper && c >= 'a' && c <= 'z')
        return char(c - 'a' + 'A');
    if (!toUpper && c >= 'A' && c <= 'Z')
        return char(c - 'A' + 'a');
    return c;
}

// The second byte of U+00C0..U+00FF mapped, or 0 when it needs Unicode's mapping.
// À..Þ and à..þ differ by 0x20, but for × and ÷; ß and ÿ map outside Latin-1.
unsigned char latinCase(unsigned char second, bool toUpper)
{
    const unsigned code = 0xC0u + (second & 0x3Fu);
    if (code == 0xD7u || code == 0xF7u)
        return second;
    if (code == 0xDFu || code == 0xFFu)
        return 0;
    const bool upper = code < 0xE0u;
    if (upper == toUpper)
        return second;
    return toUpper ? second - 0x20 : second + 0x20;
}

} // namespace

bool mapLatinCase(const char* utf8, int bytes, bool toUpper, std::string& out)
{
    out.resize(size_t(bytes));
    for (int i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out[size_t(i)] = asciiCase(char(c), toUpper);
            continue;
        }
        if (i + 1 >= bytes || (c != kLatinLead && c != kSymbolLead))
            return false;
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        if ((second & 0xC0u) != 0x80u)
            return false;
        const unsigned char mapped = c == kLatinLead ? latinCase(second, toUpper) : (second == 0xB5 ? 0 : second);
        if (mapped == 0)
            return false;
        out[size_t(i)] = char(c);
        out[size_t(i) + 1] = char(mapped);
        ++i;
    }
    return true;
}

} // namespace db
