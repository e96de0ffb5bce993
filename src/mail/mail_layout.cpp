#include "mail/mail_layout.h"

namespace varenzo {

namespace {

constexpr int DesignWidth = 640;
constexpr int DesignHeight = 480;

// Design bounds, in MailControl order.
constexpr std::array<ControlBounds, static_cast<std::size_t>(MailControl::Count)> Design = {{
    {8, 0, 0, 0},       // recipientLabel "Destinatario"
    {8, 48, 0, 0},      // attachmentLabel "Allegato"
    {8, 96, 0, 0},      // subjectLabel "Oggetto"
    {428, 118, 0, 0},   // messageLabel "TESTO DEL Messaggio"
    {8, 24, 313, 21},   // recipientField
    {8, 72, 281, 21},   // attachmentField
    {294, 72, 27, 21},  // chooseAttachmentButton
    {8, 120, 313, 21},  // subjectField
    {8, 150, 603, 261}, // messageField
    {352, 20, 269, 25}, // sendButton
    {352, 70, 269, 25}, // closeButton
}};

// trunc(value * screen / design), in whole numbers so that 1.6 x 25 is 40, not 39.
int scaled(int value, int screen, int design) {
    return static_cast<int>(static_cast<long long>(value) * screen / design);
}

} // namespace

MailLayout layoutMailWindow(int screenWidth, int screenHeight) {
    MailLayout layout;
    layout.fontSize = scaled(3, screenHeight, 2 * DesignHeight) + 10;
    for (std::size_t i = 0; i < Design.size(); ++i) {
        const ControlBounds& d = Design[i];
        layout.controls[i] = {scaled(d.left, screenWidth, DesignWidth),
                              scaled(d.top, screenHeight, DesignHeight),
                              scaled(d.width, screenWidth, DesignWidth),
                              scaled(d.height, screenHeight, DesignHeight)};
    }
    return layout;
}

} // namespace varenzo
