/*
 * Draws a dot or a short label over a child box. Details pass through withBadgeTheme first, if the
 * caller wants theme values, and resolveBadge then turns them into concrete values, which setBadge
 * stores. badgeRect does the pure geometry; placeBadge applies it to the paint items both when the
 * badge changes and on each layout, so the badge follows the child's size.
 */
#include "ui/wrappers/badge_box.h"

#include <algorithm>
#include <cmath>

#include "ui/app/zarn_app_services.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/qml/plain_text_style.h"

namespace zarn {

namespace {

// The badge paints above the child.
constexpr qreal kBadgeZ = 1;

// The finite test comes first because clamping cannot repair a NaN. A missing or non-finite size
// takes the fallback, while a finite one is clamped: -3 becomes 0.
double finiteSize(const std::optional<double>& value, double fallback)
{
    return value && std::isfinite(*value) ? std::clamp(*value, 0.0, 10000.0) : fallback;
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

ResolvedBadge resolveBadge(const BadgeDetails& details, const ColorScheme* scheme, bool rightToLeft)
{
    ResolvedBadge r;
    r.visible = details.labelVisible;
    if (details.label)
        r.label = QString::fromStdString(*details.label);
    r.backgroundColor = details.backgroundColor.value_or(
        scheme && scheme->error ? *scheme->error : Color(0xFFB3261E));
    TextStyle text;
    text.fontSize = 11;
    text.fontWeight = 500;
    text.letterSpacing = 0.5;
    // Line height is a multiple of the font size: 11 * 16/11 gives 16 px, the default label
    // height.
    text.height = 16.0 / 11.0;
    if (details.textStyle)
        text = text.merge(*details.textStyle);
    // "text_color" wins over the style's colour, which wins over the on-error colour.
    const Color onError = scheme && scheme->onError ? *scheme->onError : Color(0xFFFFFFFF);
    text.color = details.textColor.value_or(text.color.value_or(onError));
    r.textStyle = text;
    r.smallSize = finiteSize(details.smallSize, r.smallSize);
    r.largeSize = finiteSize(details.largeSize, r.largeSize);
    if (details.padding) {
        // Non-finite or negative sides become 0, not the default padding.
        const auto side = [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; };
        r.padding = {side(details.padding->left), side(details.padding->top),
                     side(details.padding->right), side(details.padding->bottom)};
    }
    r.alignment = details.alignment.value_or(rightToLeft ? Alignment{-1, -1} : Alignment{1, -1});
    if (details.offset)
        r.offset = *details.offset;
    else if (r.label)
        r.offset = rightToLeft ? Offset{-4, -4} : Offset{4, -4};
    return r;
}

BadgeDetails withBadgeTheme(BadgeDetails details, const BadgeTheme& theme)
{
    // Fills whole values only: a text style set in the details hides the theme's style entirely,
    // even for fields it leaves unset.
    const auto fill = [](auto& value, const auto& fallback) {
        if (!value)
            value = fallback;
    };
    fill(details.backgroundColor, theme.backgroundColor);
    fill(details.textColor, theme.textColor);
    fill(details.textStyle, theme.textStyle);
    fill(details.padding, theme.padding);
    fill(details.alignment, theme.alignment);
    fill(details.offset, theme.offset);
    fill(details.smallSize, theme.smallSize);
    fill(details.largeSize, theme.largeSize);
    return details;
}

QRectF badgeRect(const ResolvedBadge& badge, QSizeF childSize, QSizeF labelSize)
{
    QSizeF size;
    double widthOffset;
    if (badge.label) {
        // A stadium at least `largeSize` high and never narrower than it is high.
        const double height = std::max(badge.largeSize, labelSize.height() + badge.padding.top +
                                                            badge.padding.bottom);
        const double width =
            std::max(height, labelSize.width() + badge.padding.left + badge.padding.right);
        size = QSizeF(width, height);
        // The height setting, not the real width, is used for alignment, so a longer label keeps
        // its left edge and grows rightwards. With the defaults, a 40x40 child and a 20x16 label,
        // the badge is 28x16 at x = 40 - 16 + 4 = 28, y = 0 - 4 - 8 = -12.
        widthOffset = badge.largeSize;
    } else {
        size = QSizeF(badge.smallSize, badge.smallSize);
        widthOffset = badge.smallSize;
    }
    const double ax = finiteOr(badge.alignment.x, 1);
    const double ay = finiteOr(badge.alignment.y, -1);
    double x = (ax + 1) / 2 * (childSize.width() - widthOffset) + finiteOr(badge.offset.x, 0);
    double y = (ay + 1) / 2 * childSize.height() + finiteOr(badge.offset.y, 0);
    // A label is centred on the aligned point vertically.
    if (badge.label)
        y -= size.height() / 2;
    return {QPointF(x, y), size};
}

BadgeBox::BadgeBox(ZarnAppServices& services, QQuickItem* parent)
    : layout::SingleChildBox(parent), m_services(services)
{
}

BadgeBox::~BadgeBox() = default;

// Null until the first setBadge. Defined here because the header only forward-declares the item's
// class, and the conversion to QQuickItem needs the full type.
QQuickItem* BadgeBox::badgeItem() const
{
    return m_background;
}

void BadgeBox::setBadge(const BadgeDetails& details, const ColorScheme* scheme, bool rightToLeft)
{
    m_badge = resolveBadge(details, scheme, rightToLeft);
    if (!m_background) {
        m_background =
            new paint::DecoratedBoxItem(this, paint::DecoratedBoxItem::Position::foreground);
        m_background->setZ(kBadgeZ);
    }
    m_background->setVisible(m_badge.visible);
    // The text item is made when a label first appears and then kept, merely hidden while the
    // badge is a dot. If creation fails, the next call with a label tries again.
    if (m_badge.label && !m_label) {
        m_label = m_services.createVisual(QStringLiteral("PlainText"));
        if (m_label) {
            // The QObject parent owns the item; the visual parent makes its position relative to
            // the badge.
            m_label->setParent(m_background);
            m_label->setParentItem(m_background);
        }
    }
    if (m_label) {
        m_label->setVisible(m_badge.label.has_value());
        m_label->setProperty("text", m_badge.label.value_or(QString()));
        applyTextStyle(m_label, m_badge.textStyle);
    }
    // Runs after the text and style are set, since the label's implicit size depends on both. No
    // new layout is requested because the child's size is unaffected.
    placeBadge(size());
}

QSizeF BadgeBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size = layout::SingleChildBox::performLayout(constraints);
    placeBadge(size);
    return size;
}

void BadgeBox::placeBadge(QSizeF childSize)
{
    // Layout can run before any badge has been set.
    if (!m_background)
        return;
    QSizeF labelSize;
    if (m_label && m_badge.label)
        labelSize =
            QSizeF(std::ceil(m_label->implicitWidth()), std::ceil(m_label->implicitHeight()));
    const QRectF rect = badgeRect(m_badge, childSize, labelSize);
    m_background->setPosition(rect.topLeft());
    m_background->setSize(rect.size());
    BoxDecoration decoration;
    decoration.color = m_badge.backgroundColor;
    // Half the shorter side gives round ends: radius 8 for 28x16, and a full circle for a dot.
    decoration.borderRadius = BorderRadius::circular(std::min(rect.width(), rect.height()) / 2);
    m_background->setDecoration(decoration);
    if (m_label && m_badge.label) {
        m_label->setSize(labelSize);
        // Centred in the whole badge, so uneven padding enlarges the badge but does not shift the
        // text.
        m_label->setPosition(QPointF((rect.width() - labelSize.width()) / 2,
                                     (rect.height() - labelSize.height()) / 2));
    }
}

} // namespace zarn
