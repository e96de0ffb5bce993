#pragma once

namespace varenzo {
// Windows lay themselves out in fractions of the screen's width and height, truncated to
// whole pixels.

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }  // "right of X + n" is right() + n
    int bottom() const { return top + height; } // "below X + n" is bottom() + n
    bool operator==(const Rect&) const = default;
};

// trunc(fraction × size), toward zero.
inline int part(double fraction, int size) {
    return static_cast<int>(fraction * size);
}

} // namespace varenzo
