/*
 * Checks how layoutMailWindow scales the mail window's controls and font from its 640 x 480 design
 * to the screen. At 1024 x 768 both axes grow by 1.6, and the expected bounds are exact integers,
 * so any change in rounding shows up here.
 */
#include "mail/mail_layout.h"

#include <gtest/gtest.h>

using namespace varenzo;

namespace {

TEST(MailLayout, ScalesTheDesignToTheScreen) {
    MailLayout big = layoutMailWindow(1024, 768);
    EXPECT_EQ(big.fontSize, 12);
    EXPECT_EQ(big[MailControl::SendButton], (ControlBounds{563, 32, 430, 40}));
    EXPECT_EQ(big[MailControl::CloseButton], (ControlBounds{563, 112, 430, 40}));
    EXPECT_EQ(big[MailControl::MessageField], (ControlBounds{12, 240, 964, 417}));
    EXPECT_EQ(big[MailControl::ChooseAttachmentButton], (ControlBounds{470, 115, 43, 33}));
    EXPECT_EQ(big[MailControl::MessageLabel], (ControlBounds{684, 188, 0, 0}));

    // The design itself at 640 x 480, and truncation on a screen of another shape.
    MailLayout design = layoutMailWindow(640, 480);
    EXPECT_EQ(design.fontSize, 11);
    EXPECT_EQ(design[MailControl::RecipientField], (ControlBounds{8, 24, 313, 21}));
    // 1366/640 is about 2.13 while 768/480 stays 1.6, so x and width grow more than y and height
    // do.
    MailLayout wide = layoutMailWindow(1366, 768);
    EXPECT_EQ(wide[MailControl::SendButton], (ControlBounds{751, 32, 574, 40}));
    EXPECT_EQ(layoutMailWindow(1920, 1080).fontSize, 13);
}

} // namespace
