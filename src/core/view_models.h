#pragma once
// View models: the small values an element derives from the state. An element rebuilds only
// when its view model compares unequal to the last one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"

namespace zarn {

// How deep a control tree is shown: controls nested deeper than this many levels below the page
// are cut off (the host shows the error element at the cut). Every recursive walk over the tree
// (builds, layout, painting, teardown) then stays far inside the machine stack.
inline constexpr int kMaxControlDepth = 512;

// Records compare by value; the same pointer is equal without looking inside.
bool sameRecord(const ControlPtr& a, const ControlPtr& b);
bool sameRecords(const std::vector<ControlPtr>& a, const std::vector<ControlPtr>& b);

// One control and its child records in childIds order (ids without a record are skipped). The
// store's dispatch is the same for every view model of one store and takes no part here.
struct ControlViewModel {
    ControlPtr control;
    std::vector<ControlPtr> children;

    // Absent when the map has no record under `id`.
    static std::optional<ControlViewModel> fromState(const AppState& state, std::string_view id);
    // The same model, taking the child records from `previous` (made from a state whose map was
    // `previousControls`) where the child lists agree and the record did not change between the
    // two maps: a child appended to a long list costs comparisons, not a lookup per child. Falls
    // back on the plain form when many records changed.
    static std::optional<ControlViewModel> fromState(const AppState& state, std::string_view id,
                                                     const ControlViewModel& previous,
                                                     const ControlMap& previousControls);
    bool operator==(const ControlViewModel& other) const;
};

struct ControlsViewModel {
    std::vector<ControlViewModel> controlViews;

    static ControlsViewModel fromState(const AppState& state, const std::vector<std::string>& ids);
    bool operator==(const ControlsViewModel&) const = default;
};

// A control with its visible descendants, to the leaves. A child that already appears on the path
// from `control` (a loop in a malformed tree) is left out, and so is everything nested more than
// kMaxControlDepth levels below `control`.
struct ControlTreeViewModel {
    ControlPtr control;
    std::vector<ControlTreeViewModel> children;

    static ControlTreeViewModel fromState(const AppState& state, const ControlPtr& control);
    bool operator==(const ControlTreeViewModel& other) const;
};

// The nearest "radiogroup" above a control, or absent.
struct ControlAncestorViewModel {
    ControlPtr control;

    static ControlAncestorViewModel fromState(const AppState& state, std::string_view id);
    bool operator==(const ControlAncestorViewModel& other) const;
};

struct PageArgsModel {
    std::optional<std::string> pageUri;
    std::string assetsDir;

    static PageArgsModel fromState(const AppState& state);
    bool operator==(const PageArgsModel&) const = default;
};

struct PageSizeViewModel {
    Size size;

    static PageSizeViewModel fromState(const AppState& state);
    bool operator==(const PageSizeViewModel&) const = default;
};

// `media` is carried along but takes no part in equality.
struct PageMediaViewModel {
    bool isRegistered = false;
    Size size;
    Brightness displayBrightness = Brightness::light;
    PageMediaData media;

    static PageMediaViewModel fromState(const AppState& state);
    bool operator==(const PageMediaViewModel& other) const;
};

struct RoutesViewModel {
    ControlPtr page;
    bool isLoading = true;
    std::string error;
    std::vector<ControlPtr> offstageControls;
    std::vector<ControlPtr> views;

    static RoutesViewModel fromState(const AppState& state);
    bool operator==(const RoutesViewModel& other) const;
};

enum class PagePlatform { Android, Fuchsia, IOS, Linux, MacOS, Windows };

// The page's "platform" attribute matched without regard to case; the running platform when it
// names none of the six.
PagePlatform pagePlatformFromState(const AppState& state);
PagePlatform runningPlatform();
// True for the platforms whose adaptive controls take the iOS-style look.
inline bool isApplePlatform(PagePlatform platform)
{
    return platform == PagePlatform::IOS || platform == PagePlatform::MacOS;
}

} // namespace zarn
