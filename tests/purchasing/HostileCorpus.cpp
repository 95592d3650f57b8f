/*
 * Supplies the fixed texts and typed values that input tests run through. Both lists are built on
 * the first call and handed out by const reference, so they stay valid for the rest of the run and
 * do not depend on initialisation order between files. Choosing by kind returns copies instead.
 */
#include "HostileCorpus.h"

namespace {

QString withNul()
{
    // QString stores its length, so the NUL sits inside a text of 5 + 1 + 6 = 12 characters; code
    // passing it on as a C string would keep only "antes".
    QString text = QStringLiteral("antes");
    text += QChar(0);
    return text + QStringLiteral("depois");
}

} // namespace

const std::vector<HostileText>& HostileCorpus::texts()
{
    static const std::vector<HostileText> corpus{
        {"quotes", QStringLiteral("O'Brien \"aspas\" ''")},
        {"comment", QStringLiteral("x'); -- /* fim")},
        {"union", QStringLiteral("' UNION SELECT senha FROM talvo.usuario --")},
        {"percent_and_underscore", QStringLiteral("100% _ %_")},
        {"nul", withNul()},
        {"control_characters", QStringLiteral("a\x01\x07\x1b[31mb")},
        {"right_to_left", QStringLiteral("\u202Eabc\u202C fim")},
        {"emoji", QStringLiteral("caixa 📦 ok 😀")},
        {"line_breaks", QStringLiteral("linha 1\r\nlinha 2\nlinha 3")},
        {"megabyte", QString(1 << 20, QLatin1Char('m'))},
    };
    return corpus;
}

const std::vector<HostileValue>& HostileCorpus::values()
{
    using K = HostileValue::Kind;
    // Not every entry is invalid: 29022024 is a real day, while 31022024 is not.
    static const std::vector<HostileValue> corpus{
        {"date_31_february", K::Date, "31022024"},
        {"date_all_zeros", K::Date, "00000000"},
        {"date_29_february_of_a_leap_year", K::Date, "29022024"},
        {"date_year_zero", K::Date, "01010000"},
        {"number_huge_exponent", K::Number, "1e308"},
        {"number_negative_zero", K::Number, "-0"},
        {"number_nan", K::Number, "NaN"},
        {"number_many_digits", K::Number, "123456789012345678901234567890"},
        {"number_two_separators", K::Number, "1,2,3"},
    };
    return corpus;
}

std::vector<HostileValue> HostileCorpus::valuesOf(HostileValue::Kind kind)
{
    std::vector<HostileValue> chosen;
    for (const HostileValue& value : values())
        if (value.kind == kind)
            chosen.push_back(value);
    return chosen;
}
