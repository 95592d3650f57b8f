#pragma once

// Names the rows of a parameterised test after their "name" field, so a failing
// row says which case it was ("edit and post" -> edit_and_post).
#include <cctype>
#include <gtest/gtest.h>
#include <string>

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string out;
    for (const char c : std::string(info.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_')
        out.pop_back();
    return out.empty() ? std::to_string(info.index) : out;
}
