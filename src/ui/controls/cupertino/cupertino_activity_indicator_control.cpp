/*
 * Paints a spinner of eight fixed ticks and moves a pattern of opacities round them with a looping
 * Qt animation. The animation changes only an integer head, and paint() works out each tick's
 * opacity from its distance behind that head. The surrounding box gives the painted item a centred
 * square, and the control's build() feeds in the radius, colour and running state from the
 * attributes.
 */
#include "ui/controls/cupertino/cupertino_activity_indicator_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QPainter>

#include "core/control.h"
#include "theme/theme.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

// The ticks' opacities from the brightest one backwards: a tail that fades into the rest.
constexpr double kTickOpacity[CupertinoSpinnerItem::kTicks] = {1.0, 0.82, 0.66, 0.52, 0.4,
                                                               0.3, 0.22, 0.18};
constexpr int kTurnMs = 1000;

} // namespace

CupertinoSpinnerItem::CupertinoSpinnerItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    m_turn.setStartValue(0);
    // The range ends at kTicks, not one below it: integer interpolation cuts off fractions, so
    // each head from 0 to 7 lasts an eighth of the turn, 125 ms.
    m_turn.setEndValue(kTicks);
    m_turn.setDuration(kTurnMs);
    m_turn.setLoopCount(-1);
    QObject::connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The end value 8 is not a tick, so it is held to 7.
        const int head = std::clamp(v.toInt(), 0, kTicks - 1);
        // The animation reports more often than the head moves; repainting only on a new head
        // keeps it to about eight repaints a second.
        if (head == m_head)
            return;
        m_head = head;
        update();
    });
}

void CupertinoSpinnerItem::setColor(Color color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// Stopping leaves the head where it is, so a still spinner keeps its last pattern. Starting again
// runs the turn from its beginning.
void CupertinoSpinnerItem::setAnimating(bool animating)
{
    if (animating == this->animating())
        return;
    if (animating)
        m_turn.start();
    else
        m_turn.stop();
}

bool CupertinoSpinnerItem::animating() const
{
    return m_turn.state() == QAbstractAnimation::Running;
}

double CupertinoSpinnerItem::tickOpacity(int i) const
{
    // The remainder of a negative number is negative in C++, so kTicks is added before the second
    // remainder. With the head at 2, tick 2 gets 1.0, tick 1 gets 0.82, and tick 3 gives -1, then
    // 7, and so 0.18.
    return kTickOpacity[((m_head - i) % kTicks + kTicks) % kTicks];
}

void CupertinoSpinnerItem::paint(QPainter* painter)
{
    const double r = std::min(width(), height()) / 2;
    if (r <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, one upright tick is enough: each turn of 45 degrees brings
    // the next one clockwise into place, starting from the top.
    painter->translate(width() / 2, height() / 2);
    // Ticks from half the radius out to the edge, a fifth of the radius wide, round-ended.
    const double w = r / 5;
    // For a radius of 10 the tick is 2 wide and reaches from 10 to 5 above the centre.
    const QRectF tick(-w / 2, -r, w, r / 2);
    const QColor base = QColor::fromRgba(m_color);
    for (int i = 0; i < kTicks; ++i) {
        QColor c = base;
        // The tick's opacity scales the colour's own alpha, so a half transparent colour at 0.4 is
        // drawn at 0.2.
        c.setAlphaF(float(base.alphaF() * tickOpacity(i)));
        painter->setPen(Qt::NoPen);
        painter->setBrush(c);
        painter->drawRoundedRect(tick, w / 2, w / 2);
        painter->rotate(360.0 / kTicks);
    }
}

CupertinoActivityIndicatorBox::CupertinoActivityIndicatorBox(QQuickItem* parent)
    : layout::RenderBox(parent), m_spinner(new CupertinoSpinnerItem(this))
{
    input::setHitMode(m_spinner, input::HitMode::ignoreSubtree);
}

void CupertinoActivityIndicatorBox::setRadius(double radius)
{
    // A NaN or infinite radius becomes 10 and a negative one 0, so the layout below works with a
    // finite size. NaN would also defeat the equality test, as it never equals itself.
    radius = std::isfinite(radius) ? std::max(0.0, radius) : 10.0;
    if (radius == m_radius)
        return;
    m_radius = radius;
    markNeedsLayout();
}

QSizeF CupertinoActivityIndicatorBox::performLayout(const layout::BoxConstraints& constraints)
{
    const QSizeF size = constraints.constrain({2 * m_radius, 2 * m_radius});
    // The spinner stays square when the constraints force another shape: in a 40 by 30 box it is
    // 30 across and sits 5 in from the left.
    const double d = std::min(size.width(), size.height());
    m_spinner->setPosition({(size.width() - d) / 2, (size.height() - d) / 2});
    m_spinner->setSize({d, d});
    return size;
}

CupertinoActivityIndicatorControl::CupertinoActivityIndicatorControl(ControlHost& host)
    : ControlElement(host), m_box(new CupertinoActivityIndicatorBox())
{
}

CupertinoActivityIndicatorControl::~CupertinoActivityIndicatorControl()
{
    delete m_box;
}

layout::RenderBox* CupertinoActivityIndicatorControl::box() const
{
    return m_box;
}

void CupertinoActivityIndicatorControl::build(const ControlViewModel& model,
                                               const BuildContext& context)
{
    const Control& control = *model.control;
    const Theme& theme = themeOf(context);
    m_box->setRadius(control.attrDouble("radius", 10.0));
    // The iOS indicator grey: the secondary label colour without its transparency.
    const Color grey = theme.brightness == Brightness::dark ? 0xFFEBEBF5 : 0xFF3C3C44;
    // An explicit colour wins; the default grey follows the theme's brightness.
    m_box->spinner()->setColor(attrColor(control, "color", &theme.colorScheme).value_or(grey));
    const bool animating = control.attrBool("animating", true);
    m_box->spinner()->setAnimating(animating);
    // The accessible name is present only while the spinner runs, so a still one does not claim
    // that work is in progress.
    look::setAccessible(m_box, QAccessible::Animation,
                        animating ? QStringLiteral("In progress") : QString(), std::nullopt, false);
}

} // namespace zarn
