/*
 * Turns a control's record into a lazily mounted list inside a scroll view. A build stores the
 * child context, hands settings and keys to the list box, has it ask for its mounted items again,
 * and then passes the box to the scrollable wrapper. The box calls back through mountItem and
 * releaseItem, which forward to the host, so the stored context has to be current before the box
 * can ask for an item.
 */
#include "ui/controls/lists/lazy_list_control.h"

#include <algorithm>
#include <cmath>

#include "core/debug_log.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/host/control_host.h"

namespace zarn {

LazyListControl::LazyListControl(ControlHost& host, const char* logName)
    : ControlElement(host), m_logName(logName), m_list(new LazyListBox(*this)),
      m_scrollable(std::make_unique<ScrollableControl>(host))
{
}

LazyListControl::~LazyListControl()
{
    // The wrapper was applied around m_list, so it goes while the list still exists; m_list is a
    // plain pointer and is deleted by hand.
    m_scrollable.reset();
    delete m_list;
}

std::vector<std::string> LazyListControl::itemKeys(const ControlViewModel& model) const
{
    // A child whose record is the one of the last build keeps the visibility read then.
    std::vector<char> visible(model.children.size());
    std::vector<std::string> keys;
    keys.reserve(model.children.size());
    for (std::size_t i = 0; i < model.children.size(); ++i) {
        const ControlPtr& child = model.children[i];
        // Records are compared slot by slot: inserting X before A, B, C shifts every slot, so all
        // four visibilities are read again.
        visible[i] = i < m_lastChildren.size() && m_lastChildren[i] == child ? m_lastVisible[i]
                                                                             : child->isVisible();
        if (visible[i])
            keys.push_back(child->id);
    }
    // Hidden children are stored too, so that an index here matches the same index in the next
    // model.
    m_lastChildren = model.children;
    m_lastVisible = std::move(visible);
    return keys;
}

void LazyListControl::readCommon(const Control& control, LazyListBox::Settings& settings)
{
    settings.axis = control.attrBool("horizontal", false) ? layout::Axis::Horizontal
                                                          : layout::Axis::Vertical;
    if (const auto padding = parseEdgeInsets(control, "padding")) {
        settings.padLeft = padding->left;
        settings.padTop = padding->top;
        settings.padRight = padding->right;
        settings.padBottom = padding->bottom;
    }
    if (const auto extent = control.attrDouble("itemExtent")) {
        // A zero, negative or infinite extent leaves the setting absent, and the lines are then
        // measured.
        if (*extent > 0 && std::isfinite(*extent))
            settings.itemExtent = *extent;
        else
            debugLog("List ", control.id, " ignores the item extent ", *extent);
    }
    // Zero is accepted and means no extra room beyond the viewport; an invalid value leaves the
    // default of one viewport.
    if (const auto cache = control.attrDouble("cacheExtent"); cache && *cache >= 0 &&
                                                               std::isfinite(*cache))
        settings.cacheExtent = cache;
}

void LazyListControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog(m_logName, " build: ", controlId());
    m_itemContext = childContext(model, context);
    LazyListBox::Settings settings = settingsFor(control, context);
    std::vector<std::string> keys = itemKeys(model);
    // Keys a, b, c become c, b, a, so the first item lies at the end where the box starts scrolled
    // to.
    if (settings.startAtEnd)
        std::reverse(keys.begin(), keys.end());
    m_list->setSettings(settings);
    m_list->setItems(std::move(keys));
    m_list->remountAll();
    afterItems(model, context);

    // The list scrolls in every mode: "none" (or no mode) shows the bar while scrolling.
    const ScrollMode mode = parseScrollMode(choiceText(control.findAttr("scroll")));
    if (mode == ScrollMode::none) {
        // Only the copy given to the wrapper says "auto"; the control's own record keeps its
        // value.
        AttrMap attrs = control.attrs;
        attrs.insert_or_assign("scroll", std::string("auto"));
        const ControlPtr scrolling = control.copyWith(std::move(attrs), std::vector<std::string>{});
        m_outer = m_scrollable->apply(m_list, *scrolling, settings.axis, context);
    } else {
        m_outer = m_scrollable->apply(m_list, control, settings.axis, context);
    }
    if (ScrollViewBox* view = m_scrollable->scrollView())
        view->setClip(parseClip(choiceText(control.findAttr("clipBehavior")), Clip::hardEdge) !=
                      Clip::none);
}

layout::RenderBox* LazyListControl::mountItem(const std::string& key)
{
    // Runs while scrolling as well as during a build, hence the stored context.
    return childBox(key, m_itemContext);
}

void LazyListControl::releaseItem(const std::string& key)
{
    host().releaseChild(key);
}

} // namespace zarn
