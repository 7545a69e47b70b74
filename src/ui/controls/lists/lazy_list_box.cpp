/*
 * Lays out a long list or grid by mounting just the lines near the viewport. Items are grouped
 * into lines, and Extents remembers the measured size of each line and estimates the rest, so that
 * positions and the total length can be given without building everything. performLayout() fills a
 * Frame with the geometry of the pass, picks the window of lines, mounts and measures them through
 * the delegate, places them and releases the others. Scrolling schedules a new pass when the view
 * nears the edge of what was built, and the offset is corrected when new measurements shift the
 * lines in view.
 */
#include "ui/controls/lists/lazy_list_box.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "ui/controls/layout/divider_control.h"
#include "ui/layout/scroll_box.h"

namespace zarn {

using Constraints = layout::BoxConstraints;
using layout::kInfinity;
using layout::RenderBox;

namespace {

// What a line is estimated at before any was measured: a one-line list item.
constexpr qreal kFallbackExtent = 56;

} // namespace

// ---------------------------------------------------------------------------------------------

void LazyListBox::Extents::reset(std::size_t lines)
{
    // -1 marks a line as not measured. m_sum and m_count are binary indexed trees counted from 1,
    // hence the extra entry; entry 0 stays unused.
    m_measured.assign(lines, -1);
    m_sum.assign(lines + 1, 0);
    m_count.assign(lines + 1, 0);
    m_total = 0;
    m_totalCount = 0;
}

void LazyListBox::Extents::resetFrom(const std::vector<double>& measured)
{
    reset(measured.size());
    for (std::size_t i = 0; i < measured.size(); ++i)
        if (measured[i] >= 0)
            set(i, measured[i]);
}

void LazyListBox::Extents::add(std::size_t line, double sum, int count)
{
    m_total += sum;
    m_totalCount += count;
    for (std::size_t i = line + 1; i < m_sum.size(); i += i & (~i + 1)) {
        m_sum[i] += sum;
        m_count[i] += count;
    }
}

void LazyListBox::Extents::set(std::size_t line, double extent)
{
    if (line >= m_measured.size() || !std::isfinite(extent))
        return;
    const double old = m_measured[line];
    if (old == extent)
        return;
    m_measured[line] = extent;
    // Only the difference goes into the tree. Measuring 56 after 40 adds 16 and leaves the count
    // alone; a first measurement adds the whole extent and counts one line.
    add(line, extent - std::max(0.0, old), old < 0 ? 1 : 0);
}

// The mean of the measured lines, or the fallback while there are none.
double LazyListBox::Extents::estimate(double fallback) const
{
    return m_totalCount > 0 ? m_total / m_totalCount : fallback;
}

// The extent of all lines before `line`, without spacing: measured ones by their size, others by
// the estimate. With lines of 40 and 60 measured and an estimate of 50, before(3) visits nodes 3
// and 2 and gives 100 + 50 = 150.
double LazyListBox::Extents::before(std::size_t line, double estimate) const
{
    line = std::min(line, m_measured.size());
    double sum = 0;
    int count = 0;
    for (std::size_t i = line; i > 0; i -= i & (~i + 1)) {
        sum += m_sum[i];
        count += m_count[i];
    }
    return sum + double(line - count) * estimate;
}

// ---------------------------------------------------------------------------------------------

struct LazyListBox::Frame {
    // The geometry of a single layout pass, filled in by performLayout() and passed to the
    // helpers.
    bool vertical = true;
    qreal crossAvail = kInfinity; // room across the axis inside the padding
    qreal crossStart = 0;
    qreal mainStart = 0; // padding
    qreal mainEnd = 0;
    qreal spacing = 0;
    // The cross size of one item; infinite when the cross axis is unbounded and the list is not a
    // grid.
    qreal itemCross = kInfinity;
    qreal runSpacing = 0;
    // Set when all lines share one extent; positions are then multiplied out and m_extents is not
    // consulted.
    std::optional<qreal> fixed;
    qreal estimate = kFallbackExtent;
    std::size_t lines = 0;
    int perLine = 1;
};

LazyListBox::LazyListBox(Delegate& delegate, QQuickItem* parent)
    : RenderBox(parent), m_delegate(delegate)
{
}

LazyListBox::~LazyListBox()
{
    // Mounted boxes are detached, not deleted. One that has since moved to another parent is left
    // where it is.
    for (auto& [key, box] : m_mounted)
        if (box && box->parentItem() == this)
            box->setParentItem(nullptr);
}

void LazyListBox::setSettings(const Settings& settings)
{
    if (settings == m_settings)
        return;
    // These settings change what a line is or how it is measured, so the old measurements no
    // longer apply. Others, such as spacing or padding, keep them.
    const bool linesChanged = settings.grid != m_settings.grid ||
                              settings.prototype != m_settings.prototype ||
                              settings.itemExtent != m_settings.itemExtent ||
                              settings.axis != m_settings.axis;
    m_settings = settings;
    if (linesChanged) {
        m_prototypeExtent.reset();
        // Grid lines have a computed extent, so nothing is tracked for them.
        m_extents.reset(m_settings.grid ? 0 : m_keys.size());
    }
    markNeedsLayout();
}

void LazyListBox::setItems(std::vector<std::string> keys)
{
    if (keys == m_keys)
        return;
    // True when the old keys are an unchanged prefix of the new ones. Existing lines then keep
    // their index and extent, and the costlier matching by key is skipped.
    const bool appended = keys.size() > m_keys.size() &&
                          std::equal(m_keys.begin(), m_keys.end(), keys.begin());
    if (!m_settings.grid) {
        if (appended) {
            std::vector<double> measured = m_extents.all();
            measured.resize(keys.size(), -1);
            m_extents.resetFrom(measured);
        } else {
            // Measured extents follow their keys to their new places.
            std::unordered_map<std::string, double> byKey;
            // If a and b measured 40 and 60, the new order b, a starts with 60 and 40. For a
            // repeated key the first measured extent is used.
            for (std::size_t i = 0; i < m_keys.size() && i < m_extents.size(); ++i)
                if (m_extents.measured(i) >= 0)
                    byKey.emplace(m_keys[i], m_extents.measured(i));
            std::vector<double> measured(keys.size(), -1);
            if (!byKey.empty())
                for (std::size_t i = 0; i < keys.size(); ++i)
                    if (auto it = byKey.find(keys[i]); it != byKey.end())
                        measured[i] = it->second;
            m_extents.resetFrom(measured);
        }
    }
    // The prototype is the first item, so its extent is void once another item comes first.
    if (!keys.empty() && !m_keys.empty() && keys.front() != m_keys.front())
        m_prototypeExtent.reset();
    m_keys = std::move(keys);
    // Items that are gone are released now; the rest stay until the next pass places them. An
    // append keeps every item.
    if (!m_mounted.empty() && !appended) {
        std::unordered_set<std::string> present(m_keys.begin(), m_keys.end());
        for (auto it = m_mounted.begin(); it != m_mounted.end();) {
            if (present.count(it->first)) {
                ++it;
                continue;
            }
            // Copied because erasing the entry destroys the key that releaseItem() still needs.
            const std::string key = it->first;
            if (it->second && it->second->parentItem() == this)
                it->second->setParentItem(nullptr);
            it = m_mounted.erase(it);
            m_delegate.releaseItem(key);
        }
    }
    m_firstItem = m_lastItem = -1;
    markNeedsLayout();
}

void LazyListBox::remountAll()
{
    // The keys are copied first, since mount() writes to the map being walked.
    std::vector<std::string> keys;
    keys.reserve(m_mounted.size());
    for (const auto& [key, box] : m_mounted)
        keys.push_back(key);
    for (const std::string& key : keys)
        mount(key);
}

// Asks the delegate for the item's box and adopts it. Layout calls this again for items already
// mounted; the same box is simply kept, while a different one replaces the old, which is detached
// if it is still a child. The result may be null.
RenderBox* LazyListBox::mount(const std::string& key)
{
    RenderBox* box = m_delegate.mountItem(key);
    auto& slot = m_mounted[key];
    if (slot && slot != box && slot->parentItem() == this)
        slot->setParentItem(nullptr);
    slot = box;
    if (box && box->parentItem() != this)
        box->setParentItem(this);
    return box;
}

// Null unless the direct parent scrolls along this list's axis; without a viewport the pass builds
// every line.
layout::ScrollBox* LazyListBox::viewport() const
{
    auto* box = qobject_cast<layout::ScrollBox*>(parentItem());
    return box && box->axis() == m_settings.axis ? box : nullptr;
}

void LazyListBox::watchViewport()
{
    auto* box = qobject_cast<layout::ScrollBox*>(parentItem());
    if (box == m_watched)
        return;
    if (m_watched)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = box;
    if (box)
        connect(box, &layout::ScrollBox::scrollMetricsChanged, this,
                &LazyListBox::onViewportMoved);
}

void LazyListBox::onViewportMoved()
{
    layout::ScrollBox* box = viewport();
    if (!box)
        return;
    // A list at its very end stays there while its items are measured.
    m_wasAtEnd = box->maxScrollExtent() > 0 && box->scrollOffset() >= box->maxScrollExtent() - 0.5;
    if (m_inLayout || !m_settings.lazy || needsLayout())
        return;
    const qreal offset = box->scrollOffset();
    // Starts a new pass when half the cache is used up. With a viewport and cache of 600 at offset
    // 1000, about 400 to 2200 is built, so passing an offset of about 1300 or 700 triggers the
    // next one.
    const qreal half = m_cache / 2;
    if (offset - half < m_builtStart || offset + box->viewportExtent() + half > m_builtEnd)
        markNeedsLayout();
}

void LazyListBox::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemParentHasChanged)
        watchViewport();
    // Items mounted and released by the pass itself need no further pass.
    if (m_inLayout && (change == ItemChildAddedChange || change == ItemChildRemovedChange)) {
        QQuickItem::itemChange(change, value);
        return;
    }
    RenderBox::itemChange(change, value);
}

std::size_t LazyListBox::lineCount(int perLine) const
{
    // Rounds up: 7 items at 3 per line make 3 lines.
    return (m_keys.size() + perLine - 1) / perLine;
}

// Also valid for line == f.lines, where it includes the spacing after the last line; contentEnd()
// takes that off again.
qreal LazyListBox::lineStart(const Frame& f, std::size_t line) const
{
    const qreal extents = f.fixed ? qreal(line) * *f.fixed : m_extents.before(line, f.estimate);
    return f.mainStart + extents + qreal(line) * f.spacing;
}

qreal LazyListBox::contentEnd(const Frame& f) const
{
    if (f.lines == 0)
        return f.mainStart + f.mainEnd;
    // Three fixed lines of 50 with a spacing of 10 and no padding end at 180 - 10 = 170.
    return lineStart(f, f.lines) - f.spacing + f.mainEnd;
}

std::size_t LazyListBox::lineAt(const Frame& f, qreal position) const
{
    if (f.lines == 0)
        return 0;
    if (f.fixed) {
        // The spacing after a line counts as part of it, and the result is clamped to an existing
        // line.
        const qreal step = *f.fixed + f.spacing;
        const qreal index = step > 0 ? std::floor((position - f.mainStart) / step) : 0;
        return std::size_t(std::clamp<qreal>(index, 0, qreal(f.lines - 1)));
    }
    // The last line starting at or before `position`.
    std::size_t low = 0, high = f.lines - 1;
    while (low < high) {
        // Rounds up so that `low = mid` makes progress. Rounded down, two remaining candidates
        // would loop forever.
        const std::size_t mid = (low + high + 1) / 2;
        if (lineStart(f, mid) <= position)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// Mounts and lays out one line's items and returns its extent, the largest among them. Unless the
// extent is fixed, it is recorded in m_extents, so estimates may change after this call. A null
// box adds nothing.
qreal LazyListBox::layoutLine(const Frame& f, std::size_t line)
{
    qreal extent = 0;
    const std::size_t begin = line * f.perLine;
    const std::size_t end = std::min(m_keys.size(), begin + f.perLine);
    for (std::size_t i = begin; i < end; ++i) {
        RenderBox* box = mount(m_keys[i]);
        if (!box)
            continue;
        // With a bounded cross axis items are stretched to the full itemCross; otherwise they
        // choose their own size.
        const qreal crossMin = std::isfinite(f.itemCross) ? f.itemCross : 0;
        const qreal mainMin = f.fixed ? *f.fixed : 0;
        const qreal mainMax = f.fixed ? *f.fixed : kInfinity;
        const QSizeF size = box->layout(
            f.vertical ? Constraints{crossMin, f.itemCross, mainMin, mainMax}
                       : Constraints{mainMin, mainMax, crossMin, f.itemCross});
        extent = std::max(extent, f.vertical ? size.height() : size.width());
    }
    if (f.fixed)
        return *f.fixed;
    m_extents.set(line, extent);
    return extent;
}

// Expects lines first to last to have been laid out in this pass, so that their extents are known.
// It starts from the position of `first` and adds up from there.
void LazyListBox::place(const Frame& f, std::size_t first, std::size_t last)
{
    qreal along = lineStart(f, first);
    for (std::size_t line = first; line <= last && line < f.lines; ++line) {
        const qreal extent = f.fixed ? *f.fixed : m_extents.measured(line);
        const std::size_t begin = line * f.perLine;
        const std::size_t end = std::min(m_keys.size(), begin + f.perLine);
        for (std::size_t i = begin; i < end; ++i) {
            auto it = m_mounted.find(m_keys[i]);
            if (it == m_mounted.end() || !it->second)
                continue;
            // In a grid with 100 wide items and a run spacing of 10, the third item of a line
            // starts 220 after the padding.
            const qreal across =
                f.crossStart + qreal(i - begin) * (std::isfinite(f.itemCross) ? f.itemCross + f.runSpacing : 0);
            it->second->setPosition(f.vertical ? QPointF(across, along) : QPointF(along, across));
        }
        along += std::max<qreal>(0, extent) + f.spacing;
    }
}

// Draws dividers inside the spacing between built lines, so n lines get n - 1 of them. Dividers
// are pooled: the vector grows when needed and surplus ones are hidden.
void LazyListBox::placeDividers(const Frame& f, std::size_t first, std::size_t last)
{
    std::size_t used = 0;
    if (m_settings.dividerThickness > 0 && f.spacing > 0 && f.perLine == 1) {
        qreal along = lineStart(f, first);
        for (std::size_t line = first; line < last && line + 1 < f.lines; ++line) {
            along += f.fixed ? *f.fixed : m_extents.measured(line);
            if (used == m_dividers.size()) {
                auto* divider = new DividerBox(f.vertical ? layout::Axis::Horizontal
                                                          : layout::Axis::Vertical);
                divider->setParent(this);
                m_dividers.push_back(divider);
            }
            DividerBox* divider = m_dividers[used++];
            DividerBox::Look look;
            // The divider's box fills the whole gap; the line drawn in it has its own thickness.
            look.extent = f.spacing;
            look.thickness = m_settings.dividerThickness;
            look.color = m_settings.dividerColor;
            divider->setLook(look);
            if (divider->parentItem() != this)
                divider->setParentItem(this);
            divider->setVisible(true);
            const qreal cross = std::isfinite(f.crossAvail) ? f.crossAvail : 0;
            divider->layout(f.vertical ? Constraints::tight({cross, f.spacing})
                                       : Constraints::tight({f.spacing, cross}));
            divider->setPosition(f.vertical ? QPointF(f.crossStart, along)
                                            : QPointF(along, f.crossStart));
            along += f.spacing;
        }
    }
    for (std::size_t i = used; i < m_dividers.size(); ++i)
        m_dividers[i]->setVisible(false);
}

// Passing -1 for both keeps no item from the range, as for an empty list.
void LazyListBox::releaseOutside(int firstItem, int lastItem)
{
    std::unordered_set<std::string> keep;
    for (int i = std::max(0, firstItem); i <= lastItem && i < int(m_keys.size()); ++i)
        keep.insert(m_keys[i]);
    // The prototype is measured on each pass, so its item stays mounted even when scrolled far
    // away.
    if (m_settings.prototype && !m_keys.empty())
        keep.insert(m_keys.front());
    std::vector<std::string> gone;
    for (auto it = m_mounted.begin(); it != m_mounted.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        if (it->second && it->second->parentItem() == this)
            it->second->setParentItem(nullptr);
        gone.push_back(it->first);
        it = m_mounted.erase(it);
    }
    // The delegate is called after the walk, when the map no longer lists the released items.
    for (const std::string& key : gone)
        m_delegate.releaseItem(key);
}

// The extent shared by all lines, or nothing if they must be measured. An explicit extent goes
// before the prototype. A grid cell 200 across with a ratio of 2 gives 100.
std::optional<qreal> LazyListBox::fixedLineExtent(const Frame& f) const
{
    if (m_settings.grid) {
        const qreal ratio = m_settings.aspectRatio > 0 ? m_settings.aspectRatio : 1;
        return std::isfinite(f.itemCross) ? f.itemCross / ratio : kFallbackExtent;
    }
    if (m_settings.itemExtent && *m_settings.itemExtent > 0)
        return m_settings.itemExtent;
    if (m_settings.prototype && m_prototypeExtent)
        return m_prototypeExtent;
    return std::nullopt;
}

QSizeF LazyListBox::performLayout(const Constraints& constraints)
{
    // Held for the whole pass, so that mounting, releasing and correcting the offset below do not
    // ask for another pass.
    m_inLayout = true;
    const Settings& s = m_settings;
    Frame f;
    f.vertical = s.axis == layout::Axis::Vertical;
    const qreal crossMax = f.vertical ? constraints.maxW : constraints.maxH;
    const qreal crossMin = f.vertical ? constraints.minW : constraints.minH;
    const qreal padCrossStart = f.vertical ? s.padLeft : s.padTop;
    const qreal padCrossEnd = f.vertical ? s.padRight : s.padBottom;
    f.crossAvail = std::isfinite(crossMax)
                       ? std::max<qreal>(0, crossMax - padCrossStart - padCrossEnd)
                       : kInfinity;
    f.crossStart = padCrossStart;
    f.spacing = std::max<qreal>(0, s.spacing);
    qreal widest = 0; // across the axis, for an unbounded cross axis
    f.mainStart = f.vertical ? s.padTop : s.padLeft;
    f.mainEnd = f.vertical ? s.padBottom : s.padRight;

    if (s.grid) {
        const qreal run = std::max<qreal>(0, s.runSpacing);
        f.runSpacing = run;
        // As many tiles as keep each within the maximum: for 1000 of room, a maximum of 300 and a
        // run spacing of 10, ceil(1000 / 310) is 4, and each tile gets (1000 - 30) / 4 = 242.5.
        if (s.maxCrossExtent && *s.maxCrossExtent > 0)
            f.perLine = std::isfinite(f.crossAvail)
                            ? std::max(1, int(std::ceil(f.crossAvail / (*s.maxCrossExtent + run))))
                            : 1;
        else
            f.perLine = std::max(1, s.crossCount);
        f.itemCross = std::isfinite(f.crossAvail)
                          ? std::max<qreal>(0, (f.crossAvail - run * (f.perLine - 1)) / f.perLine)
                          : (s.maxCrossExtent ? *s.maxCrossExtent : kFallbackExtent);
    } else {
        f.itemCross = f.crossAvail;
    }
    m_perLine = f.perLine;
    f.lines = lineCount(f.perLine);
    if (!s.grid && m_extents.size() != f.lines)
        m_extents.reset(f.lines);

    if (s.prototype && !s.grid && !(s.itemExtent && *s.itemExtent > 0) && f.lines > 0) {
        m_prototypeExtent.reset();
        m_prototypeExtent = layoutLine(f, 0);
    }
    f.fixed = fixedLineExtent(f);
    auto refreshEstimate = [&] {
        f.estimate = f.fixed ? *f.fixed : m_extents.estimate(kFallbackExtent);
    };
    refreshEstimate();

    layout::ScrollBox* scroll = viewport();
    const qreal viewportExtent =
        scroll ? (f.vertical ? scroll->lastConstraints().maxH : scroll->lastConstraints().maxW)
               : kInfinity;
    // Without a bounded viewport there is no window to fill, and all lines are built.
    const bool windowed = s.lazy && scroll && std::isfinite(viewportExtent) && f.lines > 0;
    std::size_t first = 0, last = f.lines ? f.lines - 1 : 0;
    const bool sameLines = m_laidOut && f.lines == m_lastLineCount;
    if (!windowed) {
        for (std::size_t line = 0; line < f.lines; ++line)
            layoutLine(f, line);
        refreshEstimate();
        // Infinite bounds keep onViewportMoved() from asking for a pass, since nothing is left to
        // build.
        m_builtStart = -kInfinity;
        m_builtEnd = kInfinity;
        m_cache = 0;
    } else {
        // Unless a cache extent is given, one viewport's worth is built on either side.
        const qreal cache =
            s.cacheExtent && *s.cacheExtent >= 0 ? *s.cacheExtent : viewportExtent;
        m_cache = cache;
        const qreal offset = scroll->scrollOffset();
        // The first pass follows startAtEnd. Later the end is held just while the number of lines
        // is the same, so an appended line does not pull the view down.
        const bool atEnd = m_laidOut ? (sameLines && m_wasAtEnd) : s.startAtEnd;
        if (atEnd) {
            // From the last line back until the viewport and the cache behind it are filled;
            // then the offset that shows the very end.
            qreal covered = f.mainEnd;
            std::size_t line = f.lines;
            while (line > 0 && covered < viewportExtent + cache) {
                --line;
                covered += layoutLine(f, line) + f.spacing;
            }
            first = line;
            refreshEstimate();
            const qreal target = std::max<qreal>(0, contentEnd(f) - viewportExtent);
            scroll->correctScrollOffset(target);
        } else {
            const qreal start = std::max<qreal>(0, offset - cache);
            const qreal end = offset + viewportExtent + cache;
            first = lineAt(f, start);
            const qreal estimatedStart = lineStart(f, first);
            qreal along = estimatedStart;
            std::size_t line = first;
            for (; line < f.lines; ++line) {
                along += layoutLine(f, line) + f.spacing;
                if (along > end)
                    break;
            }
            // The loop may run past the last line without reaching `end`, hence the clamp.
            last = std::min(line, f.lines - 1);
            refreshEstimate();
            // What was measured changed the estimate of the lines before: keep the lines in
            // view where they are on screen.
            const qreal delta = lineStart(f, first) - estimatedStart;
            if (first > 0 && delta != 0)
                scroll->correctScrollOffset(offset + delta);
        }
        // An end of the list that has been reached counts as infinitely far, so scrolling towards
        // it starts no pass.
        m_builtStart = first == 0 ? -kInfinity : lineStart(f, first);
        m_builtEnd = last + 1 >= f.lines
                         ? kInfinity
                         : lineStart(f, last) + (f.fixed ? *f.fixed : m_extents.measured(last));
    }

    if (f.lines > 0) {
        place(f, first, last);
        placeDividers(f, first, last);
        m_firstItem = int(first * f.perLine);
        // The last line may be partly filled: with 7 items at 3 per line, min(6, 8) gives 6.
        m_lastItem = int(std::min(m_keys.size() - 1, (last + 1) * f.perLine - 1));
    } else {
        placeDividers(f, 0, 0);
        m_firstItem = m_lastItem = -1;
    }
    // Comes before the width is taken, so that only boxes still mounted count towards `widest`.
    releaseOutside(m_firstItem, m_lastItem);
    for (const auto& [key, box] : m_mounted)
        if (box)
            widest = std::max(widest, f.vertical ? box->layoutSize().width()
                                                 : box->layoutSize().height());
    // Lines not yet measured enter with the estimate, so the length can change as the user
    // scrolls.
    const qreal main = contentEnd(f);
    const qreal cross = std::isfinite(crossMax)
                            ? crossMax
                            : std::max(crossMin, widest + padCrossStart + padCrossEnd);
    m_lastLineCount = f.lines;
    m_laidOut = true;
    m_inLayout = false;
    return f.vertical ? QSizeF(cross, main) : QSizeF(main, cross);
}

} // namespace zarn
