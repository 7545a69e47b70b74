#pragma once
// The iOS look shared by the iOS-style controls: the system colours resolved for the theme's
// brightness, the iOS type ramp (sizes, weights and tracking on the theme's font, Roboto unless
// the theme names another), the fade of a pressed control, and the translucent blurred
// background of bars and sheets.
//
//   const look::CupertinoPalette& ios = look::cupertinoPalette(theme.cupertino);
//   label.color = ios.secondaryLabel;
//   m_fade = new look::PressedFade(box);   // owned by the item
//   m_fade->setPressed(pressed, opacityOnClick);

#include <optional>
#include <vector>

#include <QtCore/QObject>
#include <QtQuick/QQuickItem>

#include "core/colors.h"
#include "core/page_media.h"
#include "decode/shadows.h"
#include "decode/text_style.h"
#include "ui/paint/paint_effect_item.h"

class QVariantAnimation;

namespace zarn {
struct CupertinoTheme;
struct Theme;
} // namespace zarn

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {

// The iOS system colours of one brightness, from the iOS-style colour table.
struct CupertinoPalette {
    Color systemBackground, secondarySystemBackground, tertiarySystemBackground;
    Color systemGroupedBackground, secondarySystemGroupedBackground,
        tertiarySystemGroupedBackground;
    Color label, secondaryLabel, tertiaryLabel, quaternaryLabel, placeholderText;
    Color separator, opaqueSeparator;
    Color systemFill, secondarySystemFill, tertiarySystemFill, quaternarySystemFill;
    Color systemBlue, systemGreen, systemRed, systemOrange, systemYellow, systemIndigo,
        systemTeal;
    Color systemGrey, systemGrey2, systemGrey3, systemGrey4, systemGrey5, systemGrey6;
    Color inactiveGray, link;
    Color white = 0xFFFFFFFF, black = 0xFF000000;
};

const CupertinoPalette& cupertinoPalette(Brightness brightness);
const CupertinoPalette& cupertinoPalette(const CupertinoTheme& theme);

// The iOS text styles (body 17 regular, headline 17 semibold, ...).
enum class CupertinoText {
    largeTitle, title1, title2, title3, headline, body, callout, subheadline, footnote, caption1,
    caption2
};
// `role` in the theme's label colour, on the theme's font (absent: the application's Roboto).
TextStyle cupertinoTextStyle(const Theme& theme, CupertinoText role);

// The opacity of a pressed iOS control, and how fast it fades out and back.
inline constexpr double kPressedOpacity = 0.4;
inline constexpr int kPressFadeOutMs = 120;
inline constexpr int kPressFadeInMs = 180;

// Fades an item to the pressed opacity while pressed and back to 1 when released.
class PressedFade : public QObject {
    Q_OBJECT
public:
    explicit PressedFade(QQuickItem* item);

    // `pressedOpacity` is clamped to [0, 1].
    void setPressed(bool pressed, double pressedOpacity = kPressedOpacity);
    // The opacity the item is fading to.
    double target() const { return m_target; }

private:
    QQuickItem* m_item;
    QVariantAnimation* m_animation;
    double m_target = 1;
};

// The iOS control metrics (UIKit's, where the iOS-style colour table and theme give none).
inline constexpr double kSwitchTrackWidth = 51, kSwitchTrackHeight = 31;
inline constexpr double kSwitchThumb = 27, kSwitchThumbStretch = 7;
// The tap target around a switch, room for its focus ring.
inline constexpr double kSwitchFaceWidth = 59, kSwitchFaceHeight = 39;
inline constexpr double kCheckboxSize = 14, kCheckboxRadius = 4;
inline constexpr double kRadioSize = 14, kRadioDot = 6;
inline constexpr double kToggleTapTarget = 44;
inline constexpr double kSliderTrackHeight = 4, kSliderThumb = 28;
// A disabled toggle is drawn at half opacity.
inline constexpr double kDisabledControlOpacity = 0.5;
inline constexpr int kToggleMotionMs = 200;
// The focus ring of an iOS-style control whose accent is `color`: the accent made light and
// saturated, at 80 %.
Color focusRingFor(Color color);
// The shadows of a white thumb (a soft one and a hairline, 3 below it).
std::vector<BoxShadow> thumbShadows();
// The shadow under a round thumb (a soft one and a hairline, 3 below it): one image drawn once
// and shared by every thumb, stretched to the thumb's size. Place it where the thumb is.
class ThumbShadowItem : public QQuickItem {
    Q_OBJECT
public:
    explicit ThumbShadowItem(QQuickItem* parent = nullptr);

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
};

// The blur behind a translucent bar or sheet (iOS blurs what shows through its bars).
inline constexpr double kBarBlurSigma = 10;
// The blur a bar of `background` puts behind itself: none when it is opaque or `wanted` is false.
std::optional<Blur> barBackdropBlur(Color background, bool wanted = true);

// A bar or sheet background: its colour over a blur of what lies behind it (the blur under the
// software scene graph, see paint::PaintEffectItem), clipped to `radius`. The bar's content goes
// into contentItem() above the colour.
class CupertinoBackdrop : public paint::PaintEffectItem {
    Q_OBJECT
public:
    explicit CupertinoBackdrop(QQuickItem* parent = nullptr);

    // `blur` false keeps a plain translucent fill.
    void setBackground(Color color, bool blur = true, double radius = 0);
    Color background() const { return m_color; }

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void refresh();

    paint::DecoratedBoxItem* m_fill;
    Color m_color = 0;
    bool m_blur = true;
    double m_radius = 0;
};

} // namespace zarn::look
