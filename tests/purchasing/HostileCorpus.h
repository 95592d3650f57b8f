#pragma once

// What a hostile or careless user types or pastes: texts (quotes, comments,
// UNION, NUL and control characters, right-to-left marks, emoji, line breaks, a
// megabyte) and values typed into date and number boxes (days the calendar does
// not have, numbers no column holds). Every hostile-input test draws on it.
#include <QString>
#include <ostream>
#include <vector>

struct HostileText {
    const char* name;
    QString text;
};

struct HostileValue {
    enum class Kind { Date, Number };
    const char* name;
    Kind kind;
    const char* typed;  // key by key; dates as the mask takes them, ddmmyyyy
};

inline void PrintTo(const HostileText& c, std::ostream* out)
{
    *out << c.name;
}

inline void PrintTo(const HostileValue& c, std::ostream* out)
{
    *out << c.name;
}

class HostileCorpus {
public:
    static const std::vector<HostileText>& texts();
    static const std::vector<HostileValue>& values();
    static std::vector<HostileValue> valuesOf(HostileValue::Kind kind);
};
