/*
 * Draws a text bar in place on a terminal by rewriting one line at each show(), and wipes it in
 * finish(), which the destructor calls too.
 */
#include "ProgressBar.h"

#include <unistd.h>

namespace {
constexpr int kWidth = 30;
}

ProgressBar::ProgressBar(std::FILE* stream) : m_stream(stream), m_enabled(isatty(fileno(stream)) == 1) {}

ProgressBar::~ProgressBar()
{
    finish();
}

void ProgressBar::show(int done, int total, const QString& label)
{
    if (!m_enabled || total <= 0)
        return;
    // Bounding done keeps both lengths from going negative; the division rounds down, so 7 of 20
    // gives 210 / 20 = 10 marks.
    const int filled = kWidth * qBound(0, done, total) / total;
    const QString bar = QString(filled, QLatin1Char('#')) + QString(kWidth - filled, QLatin1Char('.'));
    // \r goes back to the line's start, \033[K clears what a longer label left.
    std::fprintf(m_stream, "\r[%s] %d/%d %s\033[K", qPrintable(bar), done, total, label.left(40).toLocal8Bit().constData());
    std::fflush(m_stream);
    m_drawn = true;
}

void ProgressBar::finish()
{
    if (!m_drawn)
        return;
    std::fprintf(m_stream, "\r\033[K");
    std::fflush(m_stream);
    m_drawn = false;
}
