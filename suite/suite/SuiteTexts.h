#pragma once

#include <QString>

namespace suite {

// The administration's messages in the session's language: 1 Portuguese (the
// suite's own), 2 Spanish, 3 English, as the module numbers them. One process has
// one session language; the programs set it from their option or the locale.
class SuiteTexts {
public:
    static void setLanguage(int language);
    static int language();
    // The language of a locale name such as "es_AR.UTF-8"; Portuguese otherwise.
    static int languageOfLocale(const QString& locale);
    // The text of the session's language among the three; %1... are filled by the caller.
    static QString pick(const char* portuguese, const char* spanish, const char* english);
};

} // namespace suite
