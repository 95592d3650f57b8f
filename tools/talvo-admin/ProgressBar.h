#pragma once

#include <QString>
#include <cstdio>

// A progress bar on standard error while long work runs, drawn only when it is a
// terminal (a script or a log gets the command's result lines alone).
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* stream = stderr);
    ~ProgressBar();

    void show(int done, int total, const QString& label);
    // Clears the bar's line; the result lines follow on a clean line.
    void finish();

private:
    std::FILE* m_stream;
    bool m_enabled;
    bool m_drawn = false;
};
