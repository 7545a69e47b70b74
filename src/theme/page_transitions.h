#pragma once
// The page transitions of a theme: how a navigator page enters and leaves, per target platform.

namespace zarn {

// The page transition kinds.
enum class PageTransition { fadeUpwards, openUpwards, cupertino, zoom, none, predictive };

// The transition used when a route is pushed, per target platform.
struct PageTransitions {
    PageTransition android = PageTransition::fadeUpwards;
    PageTransition ios = PageTransition::cupertino;
    PageTransition linux = PageTransition::zoom;
    PageTransition macos = PageTransition::zoom;
    PageTransition windows = PageTransition::zoom;
    bool operator==(const PageTransitions&) const = default;
};

} // namespace zarn
