#pragma once

#include "db/FormatSettings.h"

#include <QString>
#include <optional>

namespace db {
class ConnectionHandle;
}

// The module's life between the host's load and unload of the library: the load
// step, the three calls of the host, and the unload step. One instance per load.
class TalvoModule {
public:
    static TalvoModule& instance();

    // Load step: grid library, global objects, date format. Runs when the library
    // is loaded, or at the first call of the host when no application existed then.
    void load();
    bool isLoaded() const { return m_loaded; }

    void dbSync(db::ConnectionHandle* handle);
    void openScreen(bool modal);
    void exit();
    // Unload step: the finalisation check of the grid library, then the module's
    // application object with whatever it still owns (modeless screens).
    void unload();

    static constexpr double kMaxClockDifferenceDays = 0.125;
    static QString clockWarning();

private:
    void createGlobals();
    void freeGlobals();
    void takeFormatSettings();
    void giveBackFormatSettings();
    static int languageFrom(const QString& value);
    bool m_loaded = false;
    // The host's formatting settings while the module's are in force.
    std::optional<db::FormatSettings> m_hostFormatSettings;
};
