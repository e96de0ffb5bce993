#include "reference/coefficient_choice.h"
#include "reference/mail_layout.h"

#include <gtest/gtest.h>

TEST(CoefficientChoice, TakesAPositiveDecimalOrFallsBackAndKeepsTheText) {
    struct Case {
        const char* typed;
        double coefficient;
    } cases[] = {
        {"0.013", 0.013}, {"  +0.16", 0.16}, {"1.3e-2", 0.013}, {"", 0.1},    {"0", 0.1},
        {"-1", 0.1},      {"abc", 0.1},      {"0,013", 0.1},    {"0.0", 0.1}, {"1e-400", 0.1},
    };
    for (const auto& c : cases) {
        CoefficientTake take = takeCoefficient(c.typed);
        EXPECT_DOUBLE_EQ(take.RoughnessCoefficient, c.coefficient) << c.typed;
        EXPECT_EQ(take.fieldText, c.typed);
    }
    EXPECT_EQ(coefficientDocument(1), "bazin.rtf");
    EXPECT_EQ(coefficientDocument(2), "manning.rtf");
    for (std::uint8_t other : {0, 3, 255}) {
        EXPECT_FALSE(coefficientDocument(other)) << int(other);
    }
}

TEST(MailLayout, ScalesTheDesignToTheScreen) {
    MailLayout big = layoutMailWindow(1024, 768);
    EXPECT_EQ(big.fontSize, 12);
    EXPECT_EQ(big[MailControl::BtInvia], (ControlBounds{563, 32, 430, 40}));
    EXPECT_EQ(big[MailControl::BtChiudi], (ControlBounds{563, 112, 430, 40}));
    EXPECT_EQ(big[MailControl::EtMessaggio], (ControlBounds{12, 240, 964, 417}));
    EXPECT_EQ(big[MailControl::BtScegliAllegato], (ControlBounds{470, 115, 43, 33}));
    EXPECT_EQ(big[MailControl::Label3], (ControlBounds{684, 188, 0, 0}));

    // The design itself at 640 x 480, and truncation on a screen of another shape.
    MailLayout design = layoutMailWindow(640, 480);
    EXPECT_EQ(design.fontSize, 11);
    EXPECT_EQ(design[MailControl::EtDestinatario], (ControlBounds{8, 24, 313, 21}));
    MailLayout wide = layoutMailWindow(1366, 768);
    EXPECT_EQ(wide[MailControl::BtInvia], (ControlBounds{751, 32, 574, 40}));
    EXPECT_EQ(layoutMailWindow(1920, 1080).fontSize, 13);
}
