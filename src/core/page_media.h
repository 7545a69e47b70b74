#pragma once
// Plain value types describing the page area and the desktop window.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

enum class Brightness { light, dark };

// "light" or "dark".
std::string_view brightnessName(Brightness brightness);

// Insets of the page on its four sides, in logical pixels.
struct PaddingData {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
    bool operator==(const PaddingData&) const = default;

    // {"top", "right", "bottom", "left"} as floating-point numbers, in that order.
    nlohmann::ordered_json toJson() const;
    // Throws std::invalid_argument unless all four keys hold numbers.
    static PaddingData fromJson(const nlohmann::ordered_json& object);
};

// The paddings the platform reports for the page.
struct PageMediaData {
    PaddingData padding;
    PaddingData viewPadding;
    PaddingData viewInsets;
    bool operator==(const PageMediaData&) const = default;

    // {"padding", "view_padding", "view_insets"}, in that order.
    nlohmann::ordered_json toJson() const;
    // The compact JSON text of toJson(); non-finite numbers are written as null.
    std::string toJsonText() const;
    static PageMediaData fromJson(const nlohmann::ordered_json& object);
};

// A snapshot of the desktop window; a field is absent when the window manager did not report it.
struct WindowMediaData {
    std::optional<bool> isMaximized;
    std::optional<bool> isMinimized;
    std::optional<bool> isFullScreen;
    std::optional<bool> isFocused;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> top;
    std::optional<double> left;
    bool operator==(const WindowMediaData&) const = default;
};

} // namespace zarn
