#include "base/json_reader.h"

#include <gtest/gtest.h>
#include <string>

#include "base/json_writer.h"

using namespace varenzo;

namespace {

TEST(JsonReader, ReadsNestedValuesEscapesAndExactNumbers) {
    const auto parsed = parseJson(
        " {\"a\": [1, -0.5, 2.5e-3, true, false, null], \"s\": \"\\u00e8 \\ud83d\\ude00 \\\"q\\\" "
        "\\\\ \\/ \\n \\t\", \"o\": {}, \"e\": [], \"u\": \"perché\"}\n");
    ASSERT_TRUE(std::holds_alternative<JsonValue>(parsed)) << std::get<JsonError>(parsed).what;
    const JsonValue& v = std::get<JsonValue>(parsed);
    ASSERT_EQ(v.object.size(), 5u);
    const JsonValue& a = *v.member("a");
    ASSERT_EQ(a.array.size(), 6u);
    EXPECT_EQ(a.array[1].number, -0.5);
    EXPECT_EQ(a.array[2].number, 2.5e-3);
    EXPECT_TRUE(a.array[3].boolean);
    EXPECT_EQ(a.array[5].kind, JsonValue::Kind::Null);
    EXPECT_EQ(v.member("s")->string, "è 😀 \"q\" \\ / \n \t");
    EXPECT_EQ(v.member("u")->string, "perché");
    EXPECT_EQ(v.member("missing"), nullptr);

    // what the writer writes reads back as the same double, bit for bit
    for (const double x : {0.1, 1.0 / 3.0, 6.02214076e23, 5e-324, -1.7976931348623157e308}) {
        const auto back = parseJson(jsonNumber(x));
        ASSERT_TRUE(std::holds_alternative<JsonValue>(back)) << jsonNumber(x);
        EXPECT_EQ(std::get<JsonValue>(back).number, x);
    }
}

TEST(JsonReader, RefusesWhatIsNotStrictJsonWithItsPlace) {
    struct Case {
        std::string text;
        std::size_t line;
        std::size_t column;
        std::string_view what;
    };
    const Case cases[] = {
        {"", 1, 1, "il testo finisce a metà"},
        {"{\"a\": 1,}", 1, 9, "carattere inatteso"},
        {"[1, 2,]", 1, 7, "carattere inatteso"},
        {"{\"a\": 1}\n{}", 2, 1, "altro testo dopo la fine"},
        {"// c\n{}", 1, 1, "carattere inatteso"},
        {"{\n  \"a\": 01}", 2, 9, "numero non valido"},
        {"[1.]", 1, 4, "numero non valido"},
        {"[1e400]", 1, 2, "numero non valido"},
        {"[NaN]", 1, 2, "carattere inatteso"},
        {"[-Infinity]", 1, 3, "carattere inatteso"},
        {"[+1]", 1, 2, "carattere inatteso"},
        {"{\"a\": 1, \"a\": 2}", 1, 10, "chiave ripetuta"},
        {"{a: 1}", 1, 2, "carattere inatteso"},
        {"[\"tab\there\"]", 1, 6, "carattere di controllo in un testo"},
        {"[\"\\x\"]", 1, 4, "sequenza \\ non valida"},
        {"[\"\\ud800\"]", 1, 9, "sequenza \\ non valida"},
        {"[\"\\udc00\"]", 1, 9, "sequenza \\ non valida"},
        {"[\"\xc3\"]", 1, 3, "testo non in UTF-8"},
        {"[\"\xc0\xaf\"]", 1, 3, "testo non in UTF-8"},         // overlong "/"
        {"[\"\xed\xa0\x80\"]", 1, 3, "testo non in UTF-8"},     // a surrogate
        {"[\"\xf4\x90\x80\x80\"]", 1, 3, "testo non in UTF-8"}, // above U+10FFFF
        {"\xef\xbb\xbf{}", 1, 1, "carattere inatteso"},         // a byte-order mark
        {"{\"a\": tru}", 1, 10, "carattere inatteso"},
        {"[\"open", 1, 7, "il testo finisce a metà"},
        {std::string(33, '[') + std::string(33, ']'), 1, 33, "annidamento troppo profondo"},
    };
    for (const Case& c : cases) {
        const auto parsed = parseJson(c.text);
        ASSERT_TRUE(std::holds_alternative<JsonError>(parsed)) << c.text;
        const JsonError& e = std::get<JsonError>(parsed);
        EXPECT_EQ(e.what, c.what) << c.text;
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_EQ(e.column, c.column) << c.text;
    }
    EXPECT_TRUE(
        std::holds_alternative<JsonValue>(parseJson(std::string(32, '[') + std::string(32, ']'))));
}

// A file of millions of tiny values would take a hundred times its size once read: the count
// stops it at the first value over the limit, before the rest is read, in arrays and objects.
TEST(JsonReader, StopsAtTheFirstValueOverTheLimit) {
    const auto many = [](std::size_t count, const std::string& open, const std::string& item,
                         const std::string& close) {
        std::string text = open;
        for (std::size_t i = 0; i < count; ++i) {
            text += (i > 0 ? "," : "") + item;
        }
        return text + close;
    };
    // the array counts as a value: a limit's worth of values in all
    EXPECT_TRUE(
        std::holds_alternative<JsonValue>(parseJson(many(JsonValueLimit - 1, "[", "0", "]"))));
    std::string members = "{";
    for (std::size_t i = 0; i < 2 * JsonValueLimit; ++i) {
        members += (i > 0 ? ",\"" : "\"") + std::to_string(i) + "\":0";
    }
    struct Case {
        std::string text;
        std::size_t column;
    };
    const Case cases[] = {
        {many(2'000'000, "[", "0", "]"), 2 + 2 * (JsonValueLimit - 1)},
        {many(JsonValueLimit, "[", "0", "]"), 2 + 2 * (JsonValueLimit - 1)},
        {many(JsonValueLimit, "[", "[]", "]"), 2 + 3 * (JsonValueLimit - 1)},
        {members + "}", members.find("\"" + std::to_string(JsonValueLimit - 1) + "\":") +
                            std::to_string(JsonValueLimit - 1).size() + 4},
    };
    for (const Case& c : cases) {
        const auto parsed = parseJson(c.text);
        ASSERT_TRUE(std::holds_alternative<JsonError>(parsed)) << c.text.substr(0, 40);
        const JsonError& e = std::get<JsonError>(parsed);
        EXPECT_EQ(e.what, "troppi valori");
        EXPECT_EQ(e.column, c.column) << c.text.substr(0, 40);
    }
    EXPECT_EQ(describeJsonError({2, 9, "numero non valido"}),
              "riga 2, colonna 9: numero non valido");
}

} // namespace
