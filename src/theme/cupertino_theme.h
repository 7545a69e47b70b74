#pragma once
// The iOS-style theme: what iOS-style controls read, derived from the material theme.

#include <optional>

#include "core/colors.h"
#include "core/page_media.h"
#include "decode/text_style.h"

namespace zarn {

struct CupertinoTextTheme {
    TextStyle textStyle, actionTextStyle, tabLabelTextStyle, navTitleTextStyle,
        navLargeTitleTextStyle, navActionTextStyle, pickerTextStyle, dateTimePickerTextStyle;
    bool operator==(const CupertinoTextTheme&) const = default;
};

struct CupertinoTheme {
    Brightness brightness = Brightness::light;
    Color primaryColor = 0xFF007AFF;
    Color primaryContrastingColor = 0xFFFFFFFF;
    Color scaffoldBackgroundColor = 0xFFFFFFFF;
    Color barBackgroundColor = 0xF0F9F9F9;
    CupertinoTextTheme textTheme;
    // True: every iOS-style control takes this theme, not only those that ask for it.
    bool applyThemeToAll = false;
    bool operator==(const CupertinoTheme&) const = default;
};

} // namespace zarn
