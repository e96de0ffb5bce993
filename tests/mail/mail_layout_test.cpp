#include "mail/mail_layout.h"

#include <gtest/gtest.h>

using namespace varenzo;

namespace {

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

} // namespace
