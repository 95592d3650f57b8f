/*
 * Holds the process-wide message language in an atomic, so threads may read it while another sets
 * it; numbers outside 1 to 3 become 1.
 */
#include "suite/SuiteTexts.h"

#include <atomic>

namespace suite {

namespace {
std::atomic<int> g_language{1};
}

void SuiteTexts::setLanguage(int language)
{
    g_language = (language >= 1 && language <= 3) ? language : 1;
}

int SuiteTexts::language()
{
    return g_language;
}

// Only the prefix counts: "es_AR.UTF-8" gives 2, "en_GB" gives 3, "pt_BR" or an empty name 1.
int SuiteTexts::languageOfLocale(const QString& locale)
{
    if (locale.startsWith(QLatin1String("es")))
        return 2;
    if (locale.startsWith(QLatin1String("en")))
        return 3;
    return 1;
}

QString SuiteTexts::pick(const char* portuguese, const char* spanish, const char* english)
{
    switch (g_language) {
    case 2:
        return QString::fromUtf8(spanish);
    case 3:
        return QString::fromUtf8(english);
    default:
        return QString::fromUtf8(portuguese);
    }
}

} // namespace suite
