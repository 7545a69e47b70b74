/*
 * Builds an alert dialog from a control's properties and named children and hands its surface to a
 * route owner to show. In the page the control itself is just a box of size 0; the surface is a
 * separate tree, made once in the constructor and refilled by later builds. A build passes the
 * owner two callbacks: one fills the surface and reports whether there is anything to display, the
 * other describes the route. Most looks are resolved in the same order: the control's own
 * property, then the dialog theme, then a token or fixed default.
 */
#include "ui/controls/dialogs/alertdialog.h"

#include <algorithm>

#include <QtGui/QWheelEvent>

#include "core/debug_log.h"
#include "decode/alignment.h"
#include "decode/borders.h"
#include "decode/edge_insets.h"
#include "decode/named_choices.h"
#include "decode/text_style.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/dialogs/overflow_bar_box.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/host/layout_conversions.h"
#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/layout/scroll_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kDialog = "dialog";
constexpr const char* kNothing = "AlertDialog has nothing to display. Provide at minimum one of "
                                 "the following: title, content, actions";
// Material 3 dialogs are 280 to 560 wide.
constexpr double kMinWidth = 280, kMaxWidth = 560;

} // namespace

AlertDialogControl::AlertDialogControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()), m_surface(new ContainerBox()),
      m_column(new layout::FlexBox()), m_iconPad(new layout::PaddingBox()),
      m_iconAlign(new layout::AlignBox(m_iconPad)), m_titlePad(new layout::PaddingBox()),
      m_titleAlign(new layout::AlignBox(m_titlePad)), m_contentPad(new layout::PaddingBox()),
      m_scroll(new WheelScrollBox()), m_actionsPad(new layout::PaddingBox()),
      m_actions(new OverflowBarBox(m_actionsPad)),
      m_owner(std::make_unique<DialogRouteOwner>(host))
{
    m_empty->setFixedSize(0, 0);
    m_column->setDirection(layout::Axis::Vertical);
    m_column->setMainAxisSize(layout::MainAxisSize::Min);
    m_column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    m_surface->setChild(m_column);
    // The content takes the height the other rows leave. The loose fit lets a short content use
    // less, so the column, sized to its minimum, shrinks around it.
    m_contentPad->setFlex(1, layout::FlexFit::Loose);
    m_owner->onEndedLog = [this](bool wasOpen) {
        debugLog("Dialog should be dismissed (", static_cast<const void*>(this), "): ", wasOpen);
    };
    // Ending the route sets `open` to false, so a later build, which reads that property, does not
    // ask for the dialog again.
    m_owner->onEnded = [] {
        return DialogRouteOwner::Outcome{{{"open", "false"}}, "dismiss", std::nullopt};
    };
}

AlertDialogControl::~AlertDialogControl()
{
    // The owner goes first: its callbacks capture this object and its route shows m_surface, so
    // neither may disappear while the owner still lives.
    m_owner.reset();
    // The child boxes belong to their hosts: let go of them before the boxes go.
    m_iconAlign->setChild(nullptr);
    m_titleAlign->setChild(nullptr);
    m_scroll->setChild(nullptr);
    m_contentPad->setChild(nullptr);
    for (layout::PaddingBox* pad : m_actionPads)
        pad->setChild(nullptr);
    m_actions->setChildren({});
    // The bar was emptied just above, so it no longer refers to these pads. They were made without
    // a parent, which leaves their deletion to this class.
    qDeleteAll(m_actionPads);
    m_column->setChildren({});
    m_surface->setChild(nullptr);
    // m_iconAlign, m_titleAlign and m_actions were made with a pad as their parent and go with it,
    // so they have no delete of their own here.
    delete m_iconPad;
    delete m_titlePad;
    delete m_contentPad;
    delete m_scroll;
    delete m_actionsPad;
    delete m_column;
    delete m_surface;
    delete m_empty;
}

layout::RenderBox* AlertDialogControl::box() const { return m_empty; }

// Refills the surface from the control's current children. Returns false when there is no title,
// content or action; an icon alone is not enough. In that case it returns before touching a box,
// so the surface stays as the previous build left it.
bool AlertDialogControl::buildSurface(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;
    const DialogTheme& dialogTheme = theme.components.dialog;
    const BuildContext children = childContext(model, context);

    const ControlPtr icon = childInSlot(model, "icon");
    const ControlPtr title = childInSlot(model, "title");
    const ControlPtr content = childInSlot(model, "content");
    std::vector<ControlPtr> actions;
    // A child may have no name, hence the check before the comparison. The buttons keep the order
    // of the children.
    for (const ControlPtr& child : visibleChildren(model))
        if (child->name && *child->name == "action")
            actions.push_back(child);
    if (!title && !content && actions.empty())
        return false;

    std::vector<layout::RenderBox*> rows;
    if (icon) {
        BuildContext iconContext = children;
        // The chain runs from the control's colour to the theme's, the token's and the scheme's
        // secondary. The arguments of value_or are evaluated even when an earlier choice wins, so
        // the scheme must always have its secondary colour set.
        iconContext.defaultIconColor = attrColor(control, "iconColor", &scheme)
                                           .value_or(dialogTheme.iconColor.value_or(
                                               look::tokenColor(scheme, kDialog,
                                                                "with-icon-icon-color")
                                                   .value_or(*scheme.secondary)));
        iconContext.defaultIconSize = look::tokenNumber(kDialog, "with-icon-icon-size", 24);
        m_iconPad->setPadding(toMargins(
            parseEdgeInsets(control, "iconPadding").value_or(EdgeInsets{24, 24, 24, 16})));
        m_iconAlign->setAlignment({0, 0});
        m_iconAlign->setChild(childBox(icon->id, iconContext));
        rows.push_back(m_iconPad);
    } else {
        // An icon shown by an earlier build may be gone now. Its box belongs to its host, so the
        // slot has to let go of it; the empty title, content and action slots do the same.
        m_iconAlign->setChild(nullptr);
    }
    if (title) {
        BuildContext titleContext = children;
        // Styles are layered from general to specific: the token style, the theme's over it, the
        // control's own last. The result goes down as the default text style of the title's
        // context.
        TextStyle style = dialogLookStyle(theme, kDialog, "headline");
        if (dialogTheme.titleTextStyle)
            style = style.merge(*dialogTheme.titleTextStyle);
        if (auto own = parseTextStyle(&scheme, control, "titleTextStyle"))
            style = style.merge(*own);
        titleContext.defaultTextStyle = std::make_shared<const TextStyle>(style);
        // The neighbours bring part of the spacing. An icon already leaves 16 below itself, so the
        // title drops its 24 on top; content adds 16 above itself, so the title drops its 20
        // below. A title with neither gets 24 on top and 20 below.
        m_titlePad->setPadding(toMargins(parseEdgeInsets(control, "titlePadding")
                                             .value_or(EdgeInsets{24, icon ? 0.0 : 24.0, 24,
                                                                  content ? 0.0 : 20.0})));
        // With an icon the title is centred, as the icon is.
        m_titleAlign->setAlignment({icon ? 0.0 : -1.0, 0});
        // The height factor of 1 keeps the box exactly as high as the title. The width has no
        // factor, which leaves room to place the title at the start or in the centre.
        m_titleAlign->setFactors(std::nullopt, 1.0);
        m_titleAlign->setChild(childBox(title->id, titleContext));
        rows.push_back(m_titlePad);
    } else {
        m_titleAlign->setChild(nullptr);
    }
    if (content) {
        BuildContext contentContext = children;
        TextStyle style = dialogLookStyle(theme, kDialog, "supporting-text");
        if (dialogTheme.contentTextStyle)
            style = style.merge(*dialogTheme.contentTextStyle);
        if (auto own = parseTextStyle(&scheme, control, "contentTextStyle"))
            style = style.merge(*own);
        contentContext.defaultTextStyle = std::make_shared<const TextStyle>(style);
        m_contentPad->setPadding(toMargins(parseEdgeInsets(control, "contentPadding")
                                               .value_or(EdgeInsets{24, title ? 16.0 : 20.0, 24,
                                                                    24})));
        layout::RenderBox* contentBox = childBox(content->id, contentContext);
        if (control.attrBool("scrollable", false)) {
            m_scroll->setChild(contentBox);
            m_contentPad->setChild(m_scroll);
        } else {
            // The scroll box lets go first, so when `scrollable` is switched off between builds
            // the same content box is not held by both the scroll box and the pad.
            m_scroll->setChild(nullptr);
            m_contentPad->setChild(contentBox);
        }
        rows.push_back(m_contentPad);
    } else {
        m_scroll->setChild(nullptr);
        m_contentPad->setChild(nullptr);
    }
    if (!actions.empty()) {
        const std::optional<EdgeInsets> buttonPadding =
            parseEdgeInsets(control, "actionButtonPadding");
        // Pads are reused by position and their number never shrinks before the destructor, so
        // after a build with many actions there can be more pads than buttons.
        while (m_actionPads.size() < actions.size())
            m_actionPads.push_back(new layout::PaddingBox());
        std::vector<layout::RenderBox*> row;
        for (size_t i = 0; i < actions.size(); ++i) {
            layout::RenderBox* action = childBox(actions[i]->id, children);
            if (buttonPadding) {
                m_actionPads[i]->setPadding(toMargins(*buttonPadding));
                m_actionPads[i]->setChild(action);
                row.push_back(m_actionPads[i]);
            } else {
                // Without a button padding the action goes straight into the bar, and its pad must
                // not keep a box from an earlier build.
                m_actionPads[i]->setChild(nullptr);
                row.push_back(action);
            }
        }
        // Going from three actions to one leaves pads 1 and 2 over; they are emptied so they do
        // not hold on to boxes of their hosts.
        for (size_t i = actions.size(); i < m_actionPads.size(); ++i)
            m_actionPads[i]->setChild(nullptr);
        m_actions->setChildren(row);
        m_actions->setRightToLeft(children.rightToLeft);
        m_actions->setAlignment(toLayout(
            parseMainAxisAlignment(choiceText(control.findAttr("actionsAlignment")),
                                   MainAxisAlignment::end)
                .value_or(MainAxisAlignment::end)));
        m_actions->setOverflowSpacing(control.attrDouble("actionsOverflowButtonSpacing", 0));
        m_actionsPad->setPadding(toMargins(
            parseEdgeInsets(control, "actionsPadding")
                .value_or(dialogTheme.actionsPadding.value_or(EdgeInsets{24, 0, 24, 24}))));
        rows.push_back(m_actionsPad);
    } else {
        for (layout::PaddingBox* pad : m_actionPads)
            pad->setChild(nullptr);
        m_actions->setChildren({});
    }
    m_column->setChildren(rows);
    return true;
}

// Describes how the route shows the dialog and also applies the surface's look to m_surface, which
// a const method can do because the member is a pointer. It reads the title's box for the
// accessible name, so it counts on buildSurface having filled the slots before.
DialogRouteSpec AlertDialogControl::routeSpec(const Control& control,
                                              const BuildContext& context) const
{
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;
    const DialogTheme& dialogTheme = theme.components.dialog;

    SurfaceLook surface;
    surface.color = attrColor(control, "bgcolor", &scheme)
                        .value_or(dialogTheme.backgroundColor.value_or(
                            look::tokenColor(scheme, kDialog, "container-color")
                                .value_or(theme.colors.dialogBackground)));
    surface.elevation = control.attrDouble(
        "elevation",
        dialogTheme.elevation.value_or(look::tokenNumber(kDialog, "container-elevation", 6)));
    surface.shadowColor = attrColor(control, "shadowColor", &scheme)
                              .value_or(dialogTheme.shadowColor.value_or(*scheme.shadow));
    // Tint and shape may stay unset when neither the control nor the theme gives one, unlike
    // colour and elevation, whose chains end in a default.
    surface.tint = attrColor(control, "surfaceTintColor", &scheme);
    if (!surface.tint)
        surface.tint = dialogTheme.surfaceTintColor;
    surface.shape = parseOutlinedBorder(control, "shape");
    if (!surface.shape)
        surface.shape = dialogTheme.shape;
    surface.radius = look::tokenNumber(kDialog, "container-shape", 28);
    applySurfaceLook(*m_surface, surface);
    m_surface->setClipBehavior(*parseClip(choiceText(control.findAttr("clipBehavior")),
                                          dialogTheme.clipBehavior.value_or(Clip::none)));

    DialogRouteSpec spec;
    spec.content = m_surface;
    spec.placement = RoutePlacement::center;
    spec.barrier = dialogBarrier(control, theme, dialogTheme.barrierColor);
    // A modal dialog stays until it is answered: neither the barrier nor Escape close it.
    const bool modal = control.attrBool("modal", false);
    spec.barrierDismissible = !modal;
    spec.escapeDismissible = !modal;
    // The default inset keeps 40 free at the sides and 24 above and below. A window 400 wide then
    // leaves 320, which lies within the 280 to 560 a dialog may take.
    spec.inset = parseEdgeInsets(control, "insetPadding")
                     .value_or(dialogTheme.insetPadding.value_or(EdgeInsets{40, 24, 40, 24}));
    const Alignment alignment =
        parseAlignment(control, "alignment").value_or(dialogTheme.alignment.value_or(Alignment{}));
    spec.alignX = alignment.x;
    spec.alignY = alignment.y;
    spec.minWidth = kMinWidth;
    spec.maxWidth = kMaxWidth;
    spec.openMs = look::durationMs(look::Duration::medium2);
    spec.closeMs = look::durationMs(look::Duration::short3);
    spec.accessibleName = QString::fromStdString(control.attrString("semanticsLabel", ""));
    // An empty label counts as none, and the name is then taken from the title's box.
    if (spec.accessibleName.isEmpty())
        spec.accessibleName = look::accessibleText(m_titleAlign->child());
    return spec;
}

void AlertDialogControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("AlertDialog build (", static_cast<const void*>(this), "): ", controlId());
    // The first callback borrows model and context by reference, so it may run only during this
    // call. The second can be run later with the control as it is then, so it keeps its own copy
    // of the context.
    m_owner->followAlertOpen(
        control.attrBool("open", false), m_empty, kNothing,
        [&] { return buildSurface(model, context); },
        [this, shown = context](const Control& now) { return routeSpec(now, shown); });
}

} // namespace zarn
