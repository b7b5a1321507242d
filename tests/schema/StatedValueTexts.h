#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

// The rows of tests/fixtures/stated_value_texts.tsv: the texts of reply codes as the prose
// states them, apart from the converters' own tables.
struct StatedValueTexts {
    std::map<unsigned, std::string> byCode;
    std::string other;
    bool hasOther = false;
};

inline StatedValueTexts statedValueTexts(const std::string& converter)
{
    StatedValueTexts texts;
    std::ifstream file(std::string(QV_TEST_DATA_DIR) + "/fixtures/stated_value_texts.tsv");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name, code, text;
        std::getline(fields, name, '\t');
        std::getline(fields, code, '\t');
        std::getline(fields, text, '\t');
        if (name != converter)
            continue;
        if (text == "-")
            text.clear();
        if (code == "other") {
            texts.other = text;
            texts.hasOther = true;
        } else {
            texts.byCode[static_cast<unsigned>(std::stoul(code))] = text;
        }
    }
    return texts;
}

// Every code from 0 to last gives the text the rows state for it, or the converter's other text.
inline void expectStatedValueTexts(const std::string& converter, unsigned last,
                                   const std::function<std::string(unsigned)>& convert)
{
    const StatedValueTexts texts = statedValueTexts(converter);
    ASSERT_TRUE(texts.hasOther) << converter << " has no rows in stated_value_texts.tsv";
    for (unsigned code = 0; code <= last; ++code) {
        const auto stated = texts.byCode.find(code);
        const std::string& expected = stated != texts.byCode.end() ? stated->second : texts.other;
        EXPECT_EQ(expected, convert(code)) << converter << " of " << code;
    }
}
