#pragma once

#include "report/PageSettings.h"
#include "report/ReportPage.h"

#include <QDateTime>
#include <vector>

namespace report {

// The result of the layout pass: every page with its placed bands. Painting it
// runs no user code, so it can be painted again (preview, then printer).
struct ReportDocument {
    PageSettings page;
    QDateTime printDateTime;
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
};

} // namespace report
