/*
 * Fills a sheet kept outside the page and leaves showing and ending it to a DialogRouteOwner. A
 * build passes the "open" flag to the owner with two callbacks: one fills the sheet's boxes, the
 * other turns the record into the route's look, limits and timings. While the route is active,
 * later builds refill the boxes only, so the content stays live. When the route ends, onEnded
 * tells the owner what to write back and which event to send.
 */
#include "ui/controls/dialogs/bottomsheet.h"

#include <QtQuick/QQuickItem>

#include "core/debug_log.h"
#include "decode/animations.h"
#include "decode/borders.h"
#include "decode/box_constraints.h"
#include "decode/named_choices.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/item_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {
constexpr const char* kSheet = "sheet-bottom";
constexpr const char* kNoContent = "BottomSheet.content must be provided and visible";
// Material 3 sheets are at most 640 wide; without "isScrollControlled" at most 9/16 of the
// window high.
constexpr double kMaxWidth = 640;
constexpr double kMaxHeightShare = 9.0 / 16.0;
// The drag handle's area is 48 high around the handle.
constexpr double kHandleArea = 48;
} // namespace

// The handle and its aligner are made inside m_handleArea and are deleted with it. m_handleArea
// itself joins the column only when a handle is wanted, which is why the destructor deletes it
// separately.
BottomSheetControl::BottomSheetControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()), m_sheet(new ContainerBox()),
      m_column(new layout::FlexBox()), m_handleArea(new layout::PaddingBox()),
      m_handleAlign(new layout::AlignBox(m_handleArea)), m_handle(new ContainerBox(m_handleAlign)),
      m_body(new layout::PaddingBox()),
      m_owner(std::make_unique<DialogRouteOwner>(host))
{
    m_empty->setFixedSize(0, 0);
    m_sheet->setChild(m_column);
    m_column->setDirection(layout::Axis::Vertical);
    m_column->setMainAxisSize(layout::MainAxisSize::Min);
    m_column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    m_handleAlign->setFactors(std::nullopt, 1.0);
    // With the loose fit the body may be shorter than the room left, so small content gives a low
    // sheet, while tall content is held to what remains beside the handle.
    m_body->setFlex(1, layout::FlexFit::Loose);
    m_owner->onEndedLog = [](bool wasOpen) { debugLog("BottomSheet dismissed: ", wasOpen); };
    // Without writing "open" back, the record would still call the sheet open after the user
    // closed it.
    m_owner->onEnded = [] {
        return DialogRouteOwner::Outcome{{{"open", "false"}}, "dismiss", std::nullopt};
    };
}

BottomSheetControl::~BottomSheetControl()
{
    // The owner goes first because its route may still be showing m_sheet, which is deleted below.
    m_owner.reset();
    // The content's box comes from childBox() and is not deleted here, so it is taken out before
    // the body goes.
    m_body->setChild(nullptr);
    m_column->setChildren({});
    m_sheet->setChild(nullptr);
    delete m_error;
    delete m_body;
    delete m_handleArea;
    delete m_column;
    delete m_sheet;
    delete m_empty;
}

layout::RenderBox* BottomSheetControl::box() const { return m_empty; }

// Makes the column's list from nothing on each call, so turning "showDragHandle" off simply leaves
// m_handleArea out. It runs both for opening and for updates of an open sheet.
void BottomSheetControl::buildSheet(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;
    const BottomSheetTheme& sheetTheme = theme.components.bottomSheet;

    std::vector<layout::RenderBox*> column;
    if (control.attrBool("showDragHandle", sheetTheme.showDragHandle.value_or(false))) {
        const double w = look::tokenNumber(kSheet, "docked-drag-handle-width", 32);
        const double h = look::tokenNumber(kSheet, "docked-drag-handle-height", 4);
        ContainerLook handle;
        handle.width = w;
        handle.height = h;
        BoxDecoration decoration;
        // The theme's colour is used as it is; only the fallback colour is made 40 % opaque.
        decoration.color = sheetTheme.dragHandleColor.value_or(
            look::withOpacity(look::tokenColor(scheme, kSheet, "docked-drag-handle-color")
                                  .value_or(*scheme.onSurfaceVariant),
                              0.4));
        // Half the height rounds the ends fully: a handle 4 high gets radius 2.
        decoration.borderRadius = BorderRadius::circular(h / 2);
        handle.decoration = decoration;
        m_handle->setLook(handle);
        // Equal padding above and below brings the area to kHandleArea: a handle 4 high gets 22 on
        // each side, and 22 + 4 + 22 = 48.
        m_handleArea->setPadding({0, (kHandleArea - h) / 2, 0, (kHandleArea - h) / 2});
        column.push_back(m_handleArea);
    }

    // The body, padded at the bottom by the on-screen keyboard, of which the desktop has none.
    double bottomPadding = 0;
    if (control.attrBool("maintainBottomViewInsetsPadding", true))
        debugLog("bottomPadding: ", bottomPadding);
    m_body->setPadding({0, 0, 0, bottomPadding});
    // Missing content is not thrown as a build error; the sheet carries the message in its body
    // instead.
    if (const ControlPtr content = childInSlot(model, "content")) {
        m_body->setChild(childBox(content->id, childContext(model, context)));
    } else {
        // Shown inside the opened sheet.
        if (!m_error) {
            // Made at the first need and kept for later builds. createVisual() may return null,
            // and then the box stays empty.
            m_error = new layout::ItemBox();
            m_error->setHeightForWidth(true);
            if (QQuickItem* visual = services().createVisual(QStringLiteral("ErrorBox"))) {
                // Makes m_error the owner, so the visual is deleted with it.
                visual->setParent(m_error);
                visual->setProperty("message", QString::fromUtf8(kNoContent));
                m_error->setItem(visual);
            }
        }
        m_body->setChild(m_error);
    }
    column.push_back(m_body);
    m_column->setChildren(column);
}

// Besides returning the route's settings, this styles m_sheet itself; const covers the pointer,
// not the box it points to. Colour and elevation fall back from the record to the theme's modal
// entry, its general entry and last the design token.
DialogRouteSpec BottomSheetControl::routeSpec(const Control& control,
                                              const BuildContext& context) const
{
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;
    const BottomSheetTheme& sheetTheme = theme.components.bottomSheet;

    SurfaceLook surface;
    surface.color = attrColor(control, "bgColor", &scheme)
                        .value_or(sheetTheme.modalBackgroundColor.value_or(
                            sheetTheme.backgroundColor.value_or(
                                look::tokenColor(scheme, kSheet, "docked-container-color")
                                    .value_or(*scheme.surfaceContainerLow))));
    surface.elevation = control.attrDouble(
        "elevation", sheetTheme.modalElevation.value_or(sheetTheme.elevation.value_or(
                         look::tokenNumber(kSheet, "docked-modal-container-elevation", 1))));
    surface.shadowColor = sheetTheme.shadowColor.value_or(*scheme.shadow);
    surface.tint = sheetTheme.surfaceTintColor;
    surface.shape = parseOutlinedBorder(control, "shape");
    if (!surface.shape)
        surface.shape = sheetTheme.shape;
    surface.radius = look::cornerRadius(look::Corner::extraLarge, 0);
    surface.topCornersOnly = true;
    applySurfaceLook(*m_sheet, surface);
    m_sheet->setClipBehavior(*parseClip(choiceText(control.findAttr("clipBehavior")),
                                        sheetTheme.clipBehavior.value_or(Clip::none)));

    DialogRouteSpec spec;
    spec.content = m_sheet;
    spec.placement = RoutePlacement::bottom;
    spec.barrier = dialogBarrier(control, theme, sheetTheme.modalBarrierColor);
    // One flag governs both the barrier press and Escape.
    const bool dismissible = control.attrBool("dismissible", true);
    spec.barrierDismissible = dismissible;
    spec.escapeDismissible = dismissible;
    spec.enableDrag = control.attrBool("enableDrag", false);
    spec.maxWidth = kMaxWidth;
    // In a window 800 high the default share allows a sheet of 450.
    spec.maxHeightFactor = control.attrBool("isScrollControlled", false) ? 1.0 : kMaxHeightShare;
    std::optional<BoxConstraints> limits;
    // A malformed value must not keep the sheet from opening: it is logged, `limits` stays empty
    // and the theme's constraints are used.
    try {
        limits = parseBoxConstraints(control, "sizeConstraints");
    } catch (const std::exception& error) {
        debugLog("BottomSheet ", controlId(), ": ignoring sizeConstraints: ", error.what());
    }
    if (!limits)
        limits = sheetTheme.sizeConstraints;
    // These limits replace kMaxWidth too, so a record may ask for a sheet wider than 640.
    if (limits) {
        const BoxConstraints c = limits->normalized();
        spec.minWidth = c.minWidth;
        spec.maxWidth = c.maxWidth;
        spec.minHeight = c.minHeight;
        spec.maxHeight = c.maxHeight;
    }
    // The sheet slides up with the emphasized easing (durations of the Material motion).
    int openMs = look::durationMs(look::Duration::medium4);
    int closeMs = look::durationMs(look::Duration::short4);
    // Each duration is overridden on its own: a style with only a reverse duration keeps the
    // default opening time. The cast drops fractions of a millisecond, and a style that cannot be
    // parsed leaves both defaults.
    try {
        if (auto style = parseAnimationStyle(control, "animationStyle")) {
            if (style->duration)
                openMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(*style->duration).count());
            if (style->reverseDuration)
                closeMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                    *style->reverseDuration)
                    .count());
        }
    } catch (const std::exception& error) {
        debugLog("BottomSheet ", controlId(), ": ignoring animationStyle: ", error.what());
    }
    spec.openMs = openMs;
    spec.closeMs = closeMs;
    spec.accessibleName = QStringLiteral("Bottom sheet");
    return spec;
}

void BottomSheetControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("BottomSheet build: ", controlId());
    // The first callback refers to this call's model and context, so it is valid only during
    // followOpen(). The second holds its own copy of the context and is handed the record, so it
    // can also run after this build has returned.
    const bool moved = m_owner->followOpen(
        control.attrBool("open", false), [&] { buildSheet(model, context); },
        [this, shown = context](const Control& now) { return routeSpec(now, shown); });
    // A sheet already up still takes the new content when this build neither opened nor closed it;
    // its route settings are not read again here.
    if (!moved && m_owner->isActive())
        buildSheet(model, context);
}

} // namespace zarn
