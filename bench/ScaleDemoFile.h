#pragma once

#include "suite/DemoGenerator.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>

namespace bench {

// The scale-100 demo database the list benchmarks read: TALVO_LOT_LIST_DB when it
// names an existing file (made with talvo-sql --create-demo FILE --scale 100 on the
// same day), else generated into folder (a few seconds).
inline QString scaleDemoFile(const QTemporaryDir& folder)
{
    const QString given = qEnvironmentVariable("TALVO_LOT_LIST_DB");
    if (!given.isEmpty() && QFile::exists(given))
        return given;
    const QString file = folder.filePath(QStringLiteral("scale100.db"));
    suite::DemoGenerator::Options options;
    options.scale = 100;
    std::printf("generating the scale-100 demo database...\n");
    suite::DemoGenerator(options).createFile(file);
    return file;
}

} // namespace bench
