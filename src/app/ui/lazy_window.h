#pragma once
// A window made on its first use and reused after it, so that the windows the main window
// opens cost nothing at start-up. Qt's parent owns the window once it is made.
#include <functional>
#include <utility>

namespace varenzo {

template <typename Window> class LazyWindow {
  public:
    LazyWindow() = default;
    explicit LazyWindow(std::function<Window*()> make) : make_(std::move(make)) {}

    // The window, made now if it was not; nothing when there is no maker.
    Window* get() {
        if (!window_ && make_) {
            window_ = make_();
        }
        return window_;
    }
    Window* operator->() { return get(); }
    bool made() const { return window_ != nullptr; }

  private:
    std::function<Window*()> make_;
    Window* window_ = nullptr;
};

} // namespace varenzo
