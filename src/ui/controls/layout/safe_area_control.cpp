/*
 * Pads one content child by the page's insets and asks the host for a rebuild when the media
 * connector reports a change. Each build reads the media data, works out the four sides
 * independently and passes padding and child to the padding box.
 */
#include "ui/controls/layout/safe_area_control.h"

#include <algorithm>
#include <stdexcept>

#include "core/debug_log.h"
#include "decode/edge_insets.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"
#include "ui/layout/padding_box.h"

namespace zarn {

SafeAreaControl::SafeAreaControl(ControlHost& host)
    : ControlElement(host), m_box(new layout::PaddingBox())
{
}

SafeAreaControl::~SafeAreaControl()
{
    // The connector goes first because its callback captures this control.
    m_media.reset();
    delete m_box;
}

layout::RenderBox* SafeAreaControl::box() const
{
    return m_box;
}

void SafeAreaControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("SafeArea build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    // Content that is missing or not visible fails the build before the padding or the child is
    // touched.
    if (!content)
        throw std::runtime_error("SafeArea.content must be provided and visible");

    if (!m_media) {
        m_media = std::make_unique<StoreConnector<PageMediaData>>(
            services().store(),
            [](const AppState& state) { return std::optional<PageMediaData>(state.media); },
            [this](const PageMediaData&) { host().rebuild(); });
    }
    const PageMediaData media = m_media->value().value_or(PageMediaData{});
    const bool left = control.attrBool("left", true);
    const bool top = control.attrBool("top", true);
    const bool right = control.attrBool("right", true);
    const bool bottom = control.attrBool("bottom", true);
    // With the bottom view padding kept, a keyboard that covers the bottom inset does not remove
    // it.
    const double bottomInset = control.attrBool("maintainBottomViewPadding", false)
                                   ? media.viewPadding.bottom
                                   : media.padding.bottom;
    // "minimumPadding" wins, "minimum" is read only without it, and with neither the minimum is
    // zero on every side.
    std::optional<EdgeInsets> least = parseEdgeInsets(control, "minimumPadding");
    if (!least)
        least = parseEdgeInsets(control, "minimum");
    const EdgeInsets minimum = least.value_or(EdgeInsets{});
    // The larger value wins and the two are not added: an inset of 24 with a minimum of 16 gives
    // 24. A side that is switched off still gets its 16, and a negative inset counts as 0.
    const auto side = [](bool enabled, double inset, double least) {
        return std::max(enabled ? std::max(0.0, inset) : 0.0, least);
    };
    m_box->setPadding(QMarginsF(side(left, media.padding.left, minimum.left),
                                side(top, media.padding.top, minimum.top),
                                side(right, media.padding.right, minimum.right),
                                side(bottom, bottomInset, minimum.bottom)));
    m_box->setChild(childBox(content->id, childContext(model, context)));
}

} // namespace zarn
