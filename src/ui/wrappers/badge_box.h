#pragma once
// The badge wrapper: a box that lays its child out unchanged and paints a small dot or a short
// label over one of the child's corners (the top end by default). The badge takes no room in the
// layout and no pointer input.

#include <optional>

#include "decode/badges.h"
#include "theme/component_themes.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

class ZarnAppServices;

namespace paint {
class DecoratedBoxItem;
}

// The look and place of a badge with every Material 3 default filled in.
struct ResolvedBadge {
    bool visible = true;
    std::optional<QString> label;
    Color backgroundColor = 0xFFB3261E;
    TextStyle textStyle; // carries the text colour
    double smallSize = 6;
    double largeSize = 16;
    EdgeInsets padding{4, 0, 4, 0};
    Alignment alignment{1, -1};
    Offset offset;
};

// Defaults: the scheme's error and on-error colours (red 0xFFB3261E and white without a
// scheme), label 11 px medium, dot 6, label height 16, padding 4 left and right, the top-right
// corner (top-left in right-to-left text) and, for a label, an offset of 4 outwards and 4 up.
ResolvedBadge resolveBadge(const BadgeDetails& details, const ColorScheme* scheme,
                           bool rightToLeft);

// `details` with every value it leaves unset taken from the badge theme in effect.
BadgeDetails withBadgeTheme(BadgeDetails details, const BadgeTheme& theme);

// The badge's rectangle in the child's coordinates, for a child of `childSize` and a label of
// `labelSize` (ignored for a dot).
QRectF badgeRect(const ResolvedBadge& badge, QSizeF childSize, QSizeF labelSize);

class BadgeBox : public layout::SingleChildBox {
    Q_OBJECT
public:
    explicit BadgeBox(ZarnAppServices& services, QQuickItem* parent = nullptr);
    ~BadgeBox() override;

    void setBadge(const BadgeDetails& details, const ColorScheme* scheme, bool rightToLeft);

    // The painted badge (its geometry is in this box's coordinates) and its label text item.
    QQuickItem* badgeItem() const;
    QQuickItem* labelItem() const { return m_label; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void placeBadge(QSizeF childSize);

    ZarnAppServices& m_services;
    ResolvedBadge m_badge;
    paint::DecoratedBoxItem* m_background = nullptr;
    QQuickItem* m_label = nullptr;
};

} // namespace zarn
