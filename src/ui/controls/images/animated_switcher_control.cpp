/*
 * Swaps children by keeping one entry per child id, each a frame whose opacity, scale or rotation
 * follows its own animation. A build that finds a new content id sends the new entry in and the
 * previous one out, and several may be leaving at once after quick changes. When a leaving
 * animation ends, its entry is removed and the host rebuilt. Animations carry linear progress from
 * 0 to 1; the easing curve is applied only when a frame is updated.
 */
#include "ui/controls/images/animated_switcher_control.h"

#include <algorithm>
#include <stdexcept>

#include "core/debug_log.h"
#include "decode/curves.h"
#include "ui/host/control_host.h"
#include "ui/wrappers/implicit_animation.h"

namespace zarn {

namespace {

SwitcherTransition parseTransition(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "rotation")
        return SwitcherTransition::rotation;
    if (lower == "scale")
        return SwitcherTransition::scale;
    return SwitcherTransition::fade;
}

int durationMs(const Control& control, const char* name)
{
    const long long ms = control.attrInt(name, 1000);
    // The limit is one day, 86,400,000 ms, which fits an int; negative values become 0, which
    // animate() treats as an immediate switch.
    return int(std::clamp<long long>(ms, 0, 24LL * 3600 * 1000));
}

} // namespace

SwitcherBox::SwitcherBox(QQuickItem* parent) : RenderBox(parent) {}

SwitcherBox::~SwitcherBox()
{
    // The frames are QObject children of this box and die with it, so each lets go of its content
    // box first.
    for (const auto& entry : m_entries)
        entry->frame->setChild(nullptr);
}

SwitcherBox::Entry* SwitcherBox::find(const std::string& id) const
{
    for (const auto& entry : m_entries)
        if (entry->id == id)
            return entry.get();
    return nullptr;
}

SwitcherBox::Entry& SwitcherBox::add(const std::string& id)
{
    auto entry = std::make_unique<Entry>();
    entry->id = id;
    entry->frame = new layout::SingleChildBox(this);
    entry->frame->setParent(this);
    entry->frame->setTransformOrigin(QQuickItem::Center);
    entry->frame->setZ(double(m_entries.size()));
    m_entries.push_back(std::move(entry));
    // Removals leave gaps: if the first of z 0, 1, 2 has gone, the new frame would get 2 as well.
    // Renumbering restores 0, 1, 2 with the newest on top.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i]->frame->setZ(double(i));
    markNeedsLayout();
    return *m_entries.back();
}

void SwitcherBox::remove(const std::string& id)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const auto& entry) { return entry->id == id; });
    if (it == m_entries.end())
        return;
    (*it)->frame->setChild(nullptr);
    delete (*it)->frame;
    m_entries.erase(it);
    markNeedsLayout();
}

// Opacity, scale and rotation are all written each time, so an entry whose transition changes
// keeps nothing of the former one. Opacity is clamped because easing curves may overshoot; scale
// and rotation follow the overshoot. A progress of 0.25 turns the frame by 90 degrees.
void SwitcherBox::apply(Entry& entry, SwitcherTransition transition, double progress)
{
    entry.progress = progress;
    layout::SingleChildBox* frame = entry.frame;
    frame->setOpacity(transition == SwitcherTransition::fade ? std::clamp(progress, 0.0, 1.0) : 1);
    frame->setScale(transition == SwitcherTransition::scale ? progress : 1);
    frame->setRotation(transition == SwitcherTransition::rotation ? progress * 360 : 0);
}

QSizeF SwitcherBox::performLayout(const layout::BoxConstraints& constraints)
{
    const layout::BoxConstraints loose = constraints.loosen();
    QSizeF size(0, 0);
    std::vector<QSizeF> sizes;
    for (const auto& entry : m_entries) {
        sizes.push_back(entry->frame->layout(loose));
        size = size.expandedTo(sizes.back());
    }
    size = constraints.constrain(size);
    // Centring needs the final size, so positions wait for a second pass. Children of 100x40 and
    // 60x80 give 100x80 if the constraints allow it, with the first at (0, 20) and the second at
    // (20, 0).
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_entries[i]->frame->setPosition({(size.width() - sizes[i].width()) / 2,
                                          (size.height() - sizes[i].height()) / 2});
    return size;
}

AnimatedSwitcherControl::AnimatedSwitcherControl(ControlHost& host)
    : ControlElement(host), m_box(new SwitcherBox)
{
}

AnimatedSwitcherControl::~AnimatedSwitcherControl()
{
    delete m_box;
}

layout::RenderBox* AnimatedSwitcherControl::box() const
{
    return m_box;
}

void AnimatedSwitcherControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("AnimatedSwitcher build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw std::runtime_error("AnimatedSwitcher.content must be provided and visible");

    m_transition = parseTransition(control.attrString("transition", "fade"));
    m_duration = durationMs(control, "duration");
    m_reverseDuration = durationMs(control, "reverseDuration");
    const auto curve = [&control](const char* name) {
        const std::string* text = control.findAttr(name);
        return easingCurveFor(
            parseCurve(text ? std::optional<std::string_view>(*text) : std::nullopt, Curve::linear)
                .value_or(Curve::linear));
    };
    m_inCurve = curve("switchInCurve");
    m_outCurve = curve("switchOutCurve");
    m_childContext = childContext(model, context);

    const bool first = m_current.empty();
    if (content->id != m_current) {
        const std::string previous = m_current;
        m_current = content->id;
        // A child that returns while it is still leaving has its entry reused and turns back from
        // where it stands.
        SwitcherBox::Entry* entry = m_box->find(m_current);
        if (!entry)
            entry = &m_box->add(m_current);
        if (first) {
            m_box->apply(*entry, m_transition, 1);
        } else {
            animate(*entry, true);
            if (SwitcherBox::Entry* old = m_box->find(previous))
                animate(*old, false);
        }
    }

    // The outgoing children stay mounted until they are gone from the screen: their records may
    // already have left the store, their hosts keep what they last showed.
    for (const auto& entry : m_box->entries()) {
        if (entry->id != m_current && !host().childHost(entry->id))
            continue;
        entry->frame->setChild(childBox(entry->id, m_childContext));
    }
    // Entries whose host is gone (never mounted, or dropped by an earlier build) leave.
    std::vector<std::string> gone;
    // Ids are gathered first because remove() erases from the vector being walked.
    for (const auto& entry : m_box->entries())
        if (!host().childHost(entry->id))
            gone.push_back(entry->id);
    for (const std::string& id : gone)
        m_box->remove(id);
}

void AnimatedSwitcherControl::animate(SwitcherBox::Entry& entry, bool in)
{
    // Each child runs forward to come in and backward to go, from where it stands.
    const double from = entry.motion ? entry.motion->currentValue().toDouble() : (in ? 0.0 : 1.0);
    entry.motion = std::make_unique<QVariantAnimation>();
    QVariantAnimation* motion = entry.motion.get();
    const int total = in ? m_duration : m_reverseDuration;
    const double left = in ? 1 - from : from;
    // Only the remaining share of the time is used: with 1000 ms, a child caught at 0.3 takes 300
    // ms to leave or 700 ms to come back in.
    motion->setDuration(std::max(0, int(total * left)));
    motion->setStartValue(from);
    motion->setEndValue(in ? 1.0 : 0.0);
    const std::string id = entry.id;
    const QEasingCurve curve = in ? m_inCurve : m_outCurve;
    const SwitcherTransition transition = m_transition;
    // The entry is looked up by id because it may be removed meanwhile; curve and transition are
    // copies, so a later build changes only later motions.
    QObject::connect(motion, &QVariantAnimation::valueChanged, m_box,
                     [this, id, curve, transition](const QVariant& value) {
                         if (SwitcherBox::Entry* e = m_box->find(id))
                             m_box->apply(*e, transition, curve.valueForProgress(value.toDouble()));
                     });
    QObject::connect(motion, &QVariantAnimation::finished, m_box,
                     [this, id, in] { finished(id, in); });
    // Applied before the first tick, so a new child does not flash up fully shown.
    m_box->apply(entry, transition, curve.valueForProgress(from));
    if (motion->duration() == 0) {
        m_box->apply(entry, transition, in ? 1 : 0);
        // Queued, because build() is still working with the entries when it calls animate(); as
        // m_box is the context, the call is dropped if the box dies first.
        if (!in)
            QMetaObject::invokeMethod(m_box, [this, id] { finished(id, false); },
                                      Qt::QueuedConnection);
        return;
    }
    motion->start();
}

void AnimatedSwitcherControl::finished(const std::string& id, bool in)
{
    // A finished entrance needs no cleanup, and a child that became current again must stay.
    if (in || id == m_current)
        return;
    // The old child is gone from the screen: a build without it lets its host go.
    m_box->remove(id);
    host().rebuild();
}

} // namespace zarn
