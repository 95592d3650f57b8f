// What a user types into a date or number box, and what a statement gives to
// TO_DATE, TO_NUMBER and their format models: parsed or refused, never a crash.
// The input's first line is the format model, the rest the text.
#include "db/Decimal.h"
#include "db/Exception.h"
#include "db/Format.h"
#include "db/oracle/OracleFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf(QLatin1Char('\n'));
    const QString format = split < 0 ? QString() : input.left(split);
    const QString text = split < 0 ? input : input.mid(split + 1);
    bool ok = false;
    db::parseDateTime(text);
    const double number = db::parseFloat(text, &ok);
    db::Decimal::parse(text);
    try {
        const QDateTime date = db::OracleFormat::parseDate(text, format);
        if (date.isValid())
            db::OracleFormat::formatDate(date, format);
        if (ok)
            db::OracleFormat::formatNumber(number, format);
    } catch (const db::Exception&) {
        // a format model or a text Oracle refuses
    }
    return 0;
}
