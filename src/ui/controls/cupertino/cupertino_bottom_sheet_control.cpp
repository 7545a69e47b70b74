/*
 * Shows a control's content in a modal route at the bottom edge while its place in the page is
 * held by a box of no size. build() hands the "open" attribute to the route owner with two
 * callbacks, one that builds the body and one that describes the route. The body step decides
 * whether the content is shown bare or inside a frame of set height, and the route description
 * relies on that choice.
 */
#include "ui/controls/cupertino/cupertino_bottom_sheet_control.h"

#include "core/control.h"
#include "core/debug_log.h"
#include "decode/edge_insets.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/host/layout_conversions.h"
#include "ui/layout/constrained_box.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

constexpr double kPickerHeight = 220;
// The iOS modal barrier and the popup's slide.
constexpr Color kBarrierLight = 0x33000000, kBarrierDark = 0x7A000000;
constexpr int kSlideMs = 335;

} // namespace

bool framedInCupertinoSheet(const std::string& type)
{
    return type == "cupertinopicker" || type == "cupertinotimerpicker" ||
           type == "cupertinodatepicker";
}

CupertinoBottomSheetControl::CupertinoBottomSheetControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()),
      m_nothing(new layout::ConstrainedBox()), m_frame(new ContainerBox()),
      m_owner(std::make_unique<DialogRouteOwner>(host))
{
    // Two empty boxes are needed because they sit in different places: one stands in the page, the
    // other is what the route shows when there is no content. A single item cannot have two
    // parents.
    m_empty->setFixedSize(0, 0);
    m_nothing->setFixedSize(0, 0);
    m_owner->onEndedLog = [this](bool wasOpen) {
        debugLog("CupertinoBottomSheet should be dismissed (", static_cast<const void*>(this),
                 "): ", wasOpen);
    };
    m_owner->onEnded = [] {
        return DialogRouteOwner::Outcome{{{"open", "false"}}, "dismiss", std::nullopt};
    };
}

CupertinoBottomSheetControl::~CupertinoBottomSheetControl()
{
    // The owner goes first, while the boxes its route may show and the object its log callback
    // captures still exist. The frame then lets go of the body before it is deleted itself.
    m_owner.reset();
    m_frame->setChild(nullptr);
    delete m_frame;
    delete m_nothing;
    delete m_empty;
}

layout::RenderBox* CupertinoBottomSheetControl::box() const { return m_empty; }

void CupertinoBottomSheetControl::buildBody(const ControlViewModel& model,
                                            const BuildContext& context)
{
    const Control& control = *model.control;
    const ControlPtr content = childInSlot(model, "content");
    layout::RenderBox* body = content ? childBox(content->id, childContext(model, context))
                                      : nullptr;
    m_content = body;
    m_framed = content && framedInCupertinoSheet(content->type);
    if (!m_framed) {
        // Content that was framed in an earlier build may now be of another type or gone, so the
        // frame must not keep holding the old body.
        m_frame->setChild(nullptr);
        return;
    }
    // A wheel needs a height to turn in: the frame gives it one, on the system background. The
    // desktop has neither an on-screen keyboard nor safe-area insets to keep clear of.
    ContainerLook look;
    look.height = control.attrDouble("height", kPickerHeight);
    look.padding = toMargins(parseEdgeInsets(control, "padding").value_or(EdgeInsets{}));
    BoxDecoration decoration;
    decoration.color = attrColor(control, "bgcolor", &themeOf(context).colorScheme)
                           .value_or(look::cupertinoPalette(context.brightness).systemBackground);
    look.decoration = decoration;
    m_frame->setLook(look);
    m_frame->setChild(body);
}

// Reads the framing choice and the content box left by buildBody(), so that has to run first for
// the same model.
DialogRouteSpec CupertinoBottomSheetControl::routeSpec(const Control& control,
                                                       const BuildContext& context) const
{
    DialogRouteSpec spec;
    layout::RenderBox* content = m_framed ? m_frame : m_content.data();
    // The route gets a box in every case: the frame, the bare content, or the empty one when there
    // is no content or its box has been deleted.
    spec.content = content ? content : m_nothing;
    spec.placement = RoutePlacement::bottom;
    spec.barrier = attrColor(control, "barrierColor", &themeOf(context).colorScheme)
                       .value_or(context.brightness == Brightness::dark ? kBarrierDark
                                                                        : kBarrierLight);
    // One attribute governs both ways out: "modal" turns off the barrier press and Escape
    // together.
    const bool modal = control.attrBool("modal", false);
    spec.barrierDismissible = !modal;
    spec.escapeDismissible = !modal;
    spec.openMs = kSlideMs;
    spec.closeMs = kSlideMs;
    spec.accessibleName = QString::fromStdString(control.attrString("semanticsLabel", ""));
    return spec;
}

void CupertinoBottomSheetControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoBottomSheet build: ", controlId());
    const bool open = control.attrBool("open", false);
    debugLog("Current open state: ", m_owner->remembered());
    debugLog("New open state: ", open);
    // The body callback refers to this call's arguments and is valid only while build() runs. The
    // route callback keeps its own copy of the context, so it can be called later, and it reads
    // the attributes from the control it is given then.
    const bool moved = m_owner->followOpen(
        open, [&] { buildBody(model, context); },
        [this, shown = context](const Control& now) { return routeSpec(now, shown); });
    // When "open" did not change but the sheet is up, the body is rebuilt here so that new content
    // and attributes reach it. While the sheet stays closed, its content is not built at all.
    if (!moved && m_owner->isActive())
        buildBody(model, context);
}

} // namespace zarn
