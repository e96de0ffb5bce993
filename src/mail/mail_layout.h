#pragma once
// The mail window's layout: a 640 x 480 design scaled to the screen.
#include <array>
#include <cstddef>

namespace varenzo {

// The mail window's controls, in tab order but for the labels, which come first.
enum class MailControl : std::size_t {
    RecipientLabel,
    AttachmentLabel,
    SubjectLabel,
    MessageLabel,
    RecipientField,
    AttachmentField,
    ChooseAttachmentButton,
    SubjectField,
    MessageField,
    SendButton,
    CloseButton,
    Count
};

// Pixels. A label's width and height are 0: it takes the size of its text.
struct ControlBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ControlBounds&) const = default;
};

struct MailLayout {
    int fontSize = 0; // points, for every control
    std::array<ControlBounds, static_cast<std::size_t>(MailControl::Count)> controls{};

    const ControlBounds& operator[](MailControl c) const {
        return controls[static_cast<std::size_t>(c)];
    }
};

// The layout for a screen of `screenWidth` x `screenHeight` pixels: each design left and
// width scaled by W/640, each top and height by H/480, truncated; font trunc(1.5 H/480) + 10.
// Always computed from the design, so every opening gives the same layout.
MailLayout layoutMailWindow(int screenWidth, int screenHeight);

} // namespace varenzo
