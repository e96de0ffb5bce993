#include "reference/coefficient_choice.h"

#include <gtest/gtest.h>

#include "base/language.h"

using namespace varenzo;

TEST(CoefficientChoice, TakesAPositiveDecimalOrFallsBackAndKeepsTheText) {
    struct Case {
        const char* typed;
        double coefficient;
    } cases[] = {
        {"0.013", 0.013}, {"  +0.16", 0.16}, {"1.3e-2", 0.013}, {"0", 0.1},      {"-1", 0.1},
        {"abc", 0.1},     {"0,013", 0.1},    {"0.0", 0.1},      {"1e-400", 0.1},
    };
    for (const auto& c : cases) {
        const auto take = takeCoefficient(c.typed);
        ASSERT_TRUE(take) << c.typed;
        EXPECT_DOUBLE_EQ(take->RoughnessCoefficient, c.coefficient) << c.typed;
        EXPECT_EQ(take->fieldText, c.typed);
    }
    // an empty field takes nothing
    for (const char* blank : {"", "   ", "\t"}) {
        EXPECT_FALSE(takeCoefficient(blank)) << blank;
    }
}

TEST(CoefficientChoice, OpensTheDocumentsOfTheLanguage) {
    const struct {
        Language language;
        const char* bazin;
        const char* manning;
    } cases[] = {{Language::Italian, "bazin.rtf", "manning.rtf"},
                 {Language::English, "bazin_en.rtf", "manning_en.rtf"}};
    for (const auto& c : cases) {
        setLanguage(c.language);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::Bazin), c.bazin);
        EXPECT_EQ(coefficientDocument(CoefficientTableMode::Manning), c.manning);
        EXPECT_FALSE(coefficientDocument(CoefficientTableMode::None));
    }
    setLanguage(Language::Italian);
}
