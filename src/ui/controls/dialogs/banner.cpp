/*
 * Builds a banner's boxes apart from the page and hands their surface to the window's message host
 * when the control's "open" turns true. The page itself gets only a zero-size box, which also
 * tells which window to use. A build while open refills the same long-lived boxes, so changes
 * reach a banner already on show. Showing and removing are put off by zero timers that look at the
 * open flag again when they run, so a quick open and close cancel each other out.
 */
#include "ui/controls/dialogs/banner.h"

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/edge_insets.h"
#include "decode/text_style.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/message_host.h"
#include "ui/controls/dialogs/overflow_bar_box.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/host/layout_conversions.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {
constexpr const char* kBanner = "banner";
constexpr const char* kNoContent = "Banner.content must be provided and visible";
constexpr const char* kNoActions =
    "Banner.actions must be provided and at least one action should be visible";
} // namespace

// The permanent boxes are made once here and only rearranged later. Those given a parent in their
// constructor (m_row in m_rowPad, m_actionsMin and m_actions inside m_actionsPad) are deleted with
// it; the others are deleted by hand in the destructor.
BannerControl::BannerControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()), m_surface(new ContainerBox()),
      m_column(new layout::FlexBox()), m_rowPad(new layout::PaddingBox()),
      m_row(new layout::FlexBox(m_rowPad)),
      m_leadingPad(new layout::PaddingBox()), m_contentPad(new layout::PaddingBox()),
      m_actionsPad(new layout::PaddingBox()),
      m_actionsMin(new layout::ConstrainedBox(m_actionsPad)),
      m_actions(new OverflowBarBox(m_actionsMin)),
      m_divider(new ContainerBox()), m_context(std::make_unique<QObject>())
{
    m_empty->setFixedSize(0, 0);
    m_surface->setChild(m_column);
    m_column->setDirection(layout::Axis::Vertical);
    m_column->setMainAxisSize(layout::MainAxisSize::Min);
    m_column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    m_row->setDirection(layout::Axis::Horizontal);
    m_row->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    // The content takes the width that the leading element and the actions leave, which pushes
    // actions placed beside it to the end of the row.
    m_contentPad->setFlex(1, layout::FlexFit::Tight);
    look::setAccessible(m_surface, QAccessible::AlertMessage, {});
}

BannerControl::~BannerControl()
{
    // The surface and the placeholder can be in different windows, so the host of each is told to
    // drop the surface before it is deleted; otherwise a host could keep a dangling pointer.
    for (QQuickItem* item : {static_cast<QQuickItem*>(m_surface), static_cast<QQuickItem*>(m_empty)})
        if (MessageHost* messages = MessageHost::existing(item->window()))
            messages->forget(m_surface);
    // Destroying the context object cancels zero timers still waiting, whose callbacks use this
    // control.
    m_context.reset();
    // The content, leading and action boxes come from childBox() and are not deleted here, so they
    // are taken out before their holders go.
    m_leadingPad->setChild(nullptr);
    m_contentPad->setChild(nullptr);
    m_actions->setChildren({});
    m_row->setChildren({});
    m_column->setChildren({});
    m_surface->setChild(nullptr);
    delete m_leadingPad;
    delete m_contentPad;
    delete m_actionsPad;
    delete m_divider;
    delete m_rowPad;
    delete m_column;
    delete m_surface;
    delete m_empty;
}

layout::RenderBox* BannerControl::box() const { return m_empty; }

// Fills the fixed boxes from the control's record, with the theme and then a Material default
// behind most values. Both checks for missing parts come before any box is changed, so a throw
// leaves the previous arrangement as it was.
void BannerControl::buildBanner(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const Theme& theme = themeOf(context);
    const ColorScheme& scheme = theme.colorScheme;
    const BannerTheme& bannerTheme = theme.components.banner;
    const ControlPtr content = childInSlot(model, "content");
    const ControlPtr leading = childInSlot(model, "leading");
    std::vector<ControlPtr> actions;
    // Only visible children count, so a banner whose actions are all hidden fails the same way as
    // one without actions.
    for (const ControlPtr& child : visibleChildren(model))
        if (child->name && *child->name == "action")
            actions.push_back(child);
    if (!content)
        throw ControlBuildError(kNoContent, "");
    if (actions.empty())
        throw ControlBuildError(kNoActions, "");

    BuildContext children = childContext(model, context);
    BuildContext contentContext = children;
    // The styles are layered from general to specific: design token, theme, then the control's own
    // "contentTextStyle".
    TextStyle style = dialogLookStyle(theme, kBanner, "supporting-text");
    if (bannerTheme.contentTextStyle)
        style = style.merge(*bannerTheme.contentTextStyle);
    if (auto own = parseTextStyle(&scheme, control, "contentTextStyle"))
        style = style.merge(*own);
    // Only the content inherits this text style; the leading element and the actions are built
    // with the plain child context.
    contentContext.defaultTextStyle = std::make_shared<const TextStyle>(style);
    m_contentPad->setChild(childBox(content->id, contentContext));

    std::vector<layout::RenderBox*> row;
    if (leading) {
        m_leadingPad->setPadding(toMargins(parseEdgeInsets(control, "leadingPadding")
                                               .value_or(bannerTheme.leadingPadding.value_or(
                                                   EdgeInsets{0, 0, 16, 0}))));
        m_leadingPad->setChild(childBox(leading->id, children));
        row.push_back(m_leadingPad);
    } else {
        // A leading element from an earlier build must not stay in the pad.
        m_leadingPad->setChild(nullptr);
    }
    row.push_back(m_contentPad);

    std::vector<layout::RenderBox*> buttons;
    for (const ControlPtr& action : actions)
        buttons.push_back(childBox(action->id, children));
    m_actions->setChildren(buttons);
    m_actions->setRightToLeft(children.rightToLeft);
    m_actions->setAlignment(layout::MainAxisAlignment::End);

    // One row when the actions fit beside the content (and are not forced below).
    const bool below = control.attrBool("forceActionsBelow", false) || actions.size() > 1;
    // The default padding follows the arrangement: a lone action that is not forced below gives
    // 24, 10, 16, 10, while two actions make `below` true and give 16, 24, 16, 4, with little room
    // at the bottom since the actions follow there.
    const EdgeInsets contentPadding =
        parseEdgeInsets(control, "contentPadding")
            .value_or(bannerTheme.padding.value_or(
                below ? EdgeInsets{16, 24, 16, 4} : EdgeInsets{24, 10, 16, 10}));
    std::vector<layout::RenderBox*> column;
    m_rowPad->setPadding(toMargins(contentPadding));
    m_contentPad->setPadding({});
    // m_actionsPad has one place at a time: under the row as a child of the column, or last in the
    // row after the content. Both lists are set anew on each build because "forceActionsBelow" or
    // the number of actions may have changed.
    if (below) {
        m_row->setChildren(row);
        m_actionsPad->setPadding({8, 0, 8, 0});
        column = {m_rowPad, m_actionsPad};
    } else {
        row.push_back(m_actionsPad);
        m_actionsPad->setPadding({8, 0, 0, 0});
        m_row->setChildren(row);
        column = {m_rowPad};
    }
    BoxDecoration line;
    line.color = attrColor(control, "dividerColor", &scheme)
                     .value_or(bannerTheme.dividerColor.value_or(*scheme.outlineVariant));
    ContainerLook divider;
    divider.height = 1;
    divider.decoration = line;
    m_divider->setLook(divider);
    column.push_back(m_divider);
    m_column->setChildren(column);
    // A negative height counts as 0 when the constraint is set below.
    const double minBar = control.attrDouble("minActionBarHeight", 52.0);
    // Starts from the current look so that setting the margin leaves its other fields alone.
    ContainerLook surfaceLook = m_surface->look();
    surfaceLook.margin = toMargins(parseEdgeInsets(control, "margin").value_or(EdgeInsets{}));
    m_surface->setLook(surfaceLook);
    // The actions' row is at least "minActionBarHeight" high.
    m_actionsMin->setAdditionalConstraints({0, layout::kInfinity, std::max(0.0, minBar),
                                            layout::kInfinity});

    SurfaceLook surface;
    surface.color = attrColor(control, "bgcolor", &scheme)
                        .value_or(bannerTheme.backgroundColor.value_or(
                            look::tokenColor(scheme, kBanner, "container-color")
                                .value_or(*scheme.surfaceContainerLow)));
    surface.elevation = control.attrDouble(
        "elevation", bannerTheme.elevation.value_or(0));
    surface.shadowColor = attrColor(control, "shadowColor", &scheme)
                              .value_or(bannerTheme.shadowColor.value_or(*scheme.shadow));
    surface.tint = attrColor(control, "surfaceTintColor", &scheme);
    // The tint has no further default: with neither value set it stays empty.
    if (!surface.tint)
        surface.tint = bannerTheme.surfaceTintColor;
    applySurfaceLook(*m_surface, surface);
}

// Compares "open" with the value of the last build to find the moments of opening and closing.
// While closed nothing is rebuilt, so the surface keeps its last content until it is removed.
void BannerControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    const bool open = control.attrBool("open", false);
    const bool opening = open && !m_lastOpen;
    const bool closing = !open && m_lastOpen;
    m_lastOpen = open;
    if (open)
        buildBanner(model, context);
    const std::string id = controlId();
    if (opening) {
        // Put off because the placeholder may not be in a window yet during the build. If the
        // control closes again before this runs, m_lastOpen is already false and nothing is shown;
        // the closing timer then finds no banner of its own to remove.
        QTimer::singleShot(0, m_context.get(), [this, id] {
            MessageHost* messages = MessageHost::of(m_empty->window());
            if (!messages || !m_lastOpen)
                return;
            // The alert's name is read from the content, which the build has filled by now.
            look::setAccessible(m_surface, QAccessible::AlertMessage,
                                look::accessibleText(m_contentPad));
            MessageRequest request;
            request.box = m_surface;
            request.margin = {};
            request.onVisible = [this, id] { backend().triggerControlEvent(id, "visible"); };
            messages->showBanner(std::move(request));
        });
    } else if (closing) {
        QTimer::singleShot(0, m_context.get(), [this] {
            MessageHost* messages = MessageHost::existing(m_empty->window());
            // Another control's banner may have taken the place, or this one may have been opened
            // again since; in both cases the current banner stays.
            if (messages && messages->currentBanner() == m_surface && !m_lastOpen)
                messages->removeCurrentBanner();
        });
    }
}

} // namespace zarn
