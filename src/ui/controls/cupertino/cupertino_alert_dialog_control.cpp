/*
 * Shows an alert as a dialog route while the control takes up no room in the page: box() returns
 * an empty box of zero size, and the visible panel is handed to the route as its content. build()
 * gives the route owner the "open" attribute and two callbacks. buildSurface() fills the panel and
 * tells whether there is anything to show; routeSpec() styles the panel and describes the barrier,
 * width and timing. routeSpec() may read the title's box for the accessible name, so the panel has
 * to be filled first. The panel's boxes are made once and linked afresh by each buildSurface().
 */
#include "ui/controls/cupertino/cupertino_alert_dialog_control.h"

#include "core/control.h"
#include "core/debug_log.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_separated_box.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/dialogs/dialog_look.h"
#include "ui/controls/dialogs/dialog_route_owner.h"
#include "ui/controls/layout/container_box.h"
#include "ui/host/control_host.h"
#include "ui/layout/align_box.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

constexpr const char* kNothing = "CupertinoAlertDialog has nothing to display. Provide at minimum "
                                 "one of the following: title, content, actions";
// The iOS alert: 270 wide, rounded by 14, 20 in from its sides, actions at least 45 high.
constexpr double kWidth = 270;
constexpr double kRadius = 14;
constexpr double kEdge = 20;
constexpr double kTitleGap = 2;
constexpr double kActionHeight = 45;
constexpr double kHairline = 1;
// Its panel: light grey at 80 % (dark grey at 75 % in the dark) over a blur of the page.
constexpr Color kPanelLight = 0xCCF2F2F2, kPanelDark = 0xBF1E1E1E;
constexpr double kBlurSigma = 20;
// The iOS modal barrier.
constexpr Color kBarrierLight = 0x33000000, kBarrierDark = 0x7A000000;
constexpr int kOpenMs = 250, kCloseMs = 200;

// Reuses the held pointer while the style compares equal, so builds without a change of style pass
// the same object to the children. An empty holder, as on the first build, is filled.
std::shared_ptr<const TextStyle> keep(std::shared_ptr<const TextStyle>& held, const TextStyle& style)
{
    if (!held || !(*held == style))
        held = std::make_shared<const TextStyle>(style);
    return held;
}

} // namespace

// Members are initialised in the order of their declaration, whatever the order here, so the two
// pads must be declared before the align boxes that take them as parents.
CupertinoAlertDialogControl::CupertinoAlertDialogControl(ControlHost& host)
    : ControlElement(host), m_empty(new layout::ConstrainedBox()), m_surface(new ContainerBox()),
      m_column(new layout::FlexBox()), m_scroll(new WheelScrollBox()),
      m_texts(new layout::FlexBox()), m_titlePad(new layout::PaddingBox()),
      m_titleAlign(new layout::AlignBox(m_titlePad)), m_contentPad(new layout::PaddingBox()),
      m_contentAlign(new layout::AlignBox(m_contentPad)), m_divider(new ContainerBox()),
      m_actions(new CupertinoSeparatedBox()), m_owner(std::make_unique<DialogRouteOwner>(host))
{
    m_empty->setFixedSize(0, 0);
    for (layout::FlexBox* column : {m_column, m_texts}) {
        column->setDirection(layout::Axis::Vertical);
        column->setMainAxisSize(layout::MainAxisSize::Min);
        column->setCrossAxisAlignment(layout::CrossAxisAlignment::Stretch);
    }
    m_texts->setChildren({m_titlePad, m_contentPad});
    m_scroll->setChild(m_texts);
    // The texts take at most the height that the divider and actions leave over, so a long content
    // scrolls while the actions stay in view. Loose fit lets a short text keep its own height.
    m_scroll->setFlex(1, layout::FlexFit::Loose);
    m_surface->setChild(m_column);
    // A height factor of 1 ties each align box to the height of its child; the width gets no
    // factor.
    for (layout::AlignBox* align : {m_titleAlign, m_contentAlign})
        align->setFactors(std::nullopt, 1.0);
    m_owner->onEndedLog = [this](bool wasOpen) {
        debugLog("Dialog should be dismissed (", static_cast<const void*>(this), "): ", wasOpen);
    };
    // When the dialog ends, the control's "open" goes back to false along with the "dismiss"
    // event, so the attribute matches what is on screen. The event carries no data.
    m_owner->onEnded = [] {
        return DialogRouteOwner::Outcome{{{"open", "false"}}, "dismiss", std::nullopt};
    };
}

CupertinoAlertDialogControl::~CupertinoAlertDialogControl()
{
    // The owner goes first: its callbacks capture this control, and its route shows the surface
    // that is deleted further down.
    m_owner.reset();
    // The child boxes belong to their hosts.
    m_titleAlign->setChild(nullptr);
    m_contentAlign->setChild(nullptr);
    m_actions->releaseChildren();
    // The column's rows are unlinked because each is deleted separately below. Which of them were
    // in the column depends on the last build.
    m_column->setChildren({});
    m_surface->setChild(nullptr);
    delete m_scroll; // with the texts and their pads
    delete m_divider;
    delete m_actions;
    delete m_column;
    delete m_surface;
    delete m_empty;
}

layout::RenderBox* CupertinoAlertDialogControl::box() const { return m_empty; }

// Returns false when there is no title, content or action, before any box is touched, so the panel
// then keeps what it held. Otherwise it relinks every part, so that nothing from an earlier build
// stays behind.
bool CupertinoAlertDialogControl::buildSurface(const ControlViewModel& model,
                                               const BuildContext& context)
{
    const Theme& theme = themeOf(context);
    const CupertinoTextTheme& text = theme.cupertino.textTheme;
    const BuildContext children = childContext(model, context);
    const ControlPtr title = childInSlot(model, "title");
    const ControlPtr content = childInSlot(model, "content");
    std::vector<ControlPtr> actions;
    // Actions are the visible children named "action", in their order; their number decides the
    // arrangement below.
    for (const ControlPtr& child : visibleChildren(model))
        if (child->name && *child->name == "action")
            actions.push_back(child);
    if (!title && !content && actions.empty())
        return false;

    const Color label = look::cupertinoPalette(context.brightness).label;
    // The title in the iOS headline (17 semibold), the content in the footnote size (13).
    TextStyle titleStyle = text.textStyle;
    titleStyle.fontSize = 17;
    titleStyle.fontWeight = 600;
    titleStyle.color = label;
    // Unlike the title, the content keeps the weight of the theme's text style; only its size and
    // colour are set.
    TextStyle contentStyle = text.textStyle;
    contentStyle.fontSize = 13;
    contentStyle.color = label;
    // The title, content and actions each get their own copy of the context, so the defaults of
    // one do not reach the others.
    BuildContext titleContext = children;
    titleContext.defaultTextStyle = keep(m_titleStyle, titleStyle);
    titleContext.defaultTextAlign = TextAlign::center;
    BuildContext contentContext = children;
    contentContext.defaultTextAlign = TextAlign::center;
    contentContext.defaultTextStyle = keep(m_contentStyle, contentStyle);
    BuildContext actionContext = children;
    actionContext.defaultTextStyle = keep(m_actionStyle, text.actionTextStyle);
    // Icons inside an action take the theme's primary colour by default.
    actionContext.defaultIconColor = theme.cupertino.primaryColor;

    const bool texts = title || content;
    // Passing null when there is no title drops the box of an earlier build.
    m_titleAlign->setChild(title ? childBox(title->id, titleContext) : nullptr);
    m_titlePad->setVisible(bool(title));
    // The paddings of title and content meet without doubling. With both present the title has 2
    // below and the content 0 above, so they sit 2 apart; either one alone keeps 20 on all four
    // sides.
    m_titlePad->setPadding({kEdge, kEdge, kEdge, content ? kTitleGap : kEdge});
    m_contentAlign->setChild(content ? childBox(content->id, contentContext) : nullptr);
    m_contentPad->setVisible(bool(content));
    m_contentPad->setPadding({kEdge, title ? 0.0 : kEdge, kEdge, kEdge});
    std::vector<layout::RenderBox*> textRows;
    if (title)
        textRows.push_back(m_titlePad);
    if (content)
        textRows.push_back(m_contentPad);
    // Only the pads in use are listed, so a missing title or content leaves no padding behind.
    m_texts->setChildren(textRows);

    std::vector<layout::RenderBox*> actionBoxes;
    for (const ControlPtr& action : actions)
        actionBoxes.push_back(childBox(action->id, actionContext));
    m_actions->setChildren(actionBoxes);
    // Two actions share a row; one, or three and more, stack.
    m_actions->setSideBySide(actionBoxes.size() == 2);
    const Color separator = look::cupertinoPalette(context.brightness).separator;
    m_actions->setSeparator(separator, kHairline);
    m_actions->setMinExtent(kActionHeight);
    // The divider is a plain container as high as a hairline, in the colour of the lines between
    // the actions, so that all the lines match.
    ContainerLook line;
    line.height = kHairline;
    line.decoration = BoxDecoration{};
    line.decoration->color = separator;
    m_divider->setLook(line);

    std::vector<layout::RenderBox*> rows;
    if (texts)
        rows.push_back(m_scroll);
    // The divider belongs between two parts: a title with actions gives the texts, the line and
    // the actions, while a title alone or actions alone give a single row.
    if (texts && !actions.empty())
        rows.push_back(m_divider);
    if (!actions.empty())
        rows.push_back(m_actions);
    m_column->setChildren(rows);
    return true;
}

// Although const, this restyles the surface: constness covers the pointer, not the box behind it.
// The panel's look therefore changes each time a spec is asked for.
DialogRouteSpec CupertinoAlertDialogControl::routeSpec(const Control& control,
                                                       const BuildContext& context) const
{
    const bool dark = context.brightness == Brightness::dark;
    const Theme& theme = themeOf(context);
    // Starting from the current look keeps its other settings; only the decoration and the width
    // are replaced.
    ContainerLook look = m_surface->look();
    BoxDecoration panel;
    // A "bgcolor" takes the place of the translucent default; an opaque one hides the blur behind
    // the panel.
    panel.color = attrColor(control, "bgcolor", &theme.colorScheme)
                      .value_or(dark ? kPanelDark : kPanelLight);
    panel.borderRadius = BorderRadius::circular(kRadius);
    look.decoration = panel;
    look.width = kWidth;
    m_surface->setLook(look);
    m_surface->setClipBehavior(Clip::antiAlias);
    // The blur gets the panel's own radius, so that it does not show past the rounded corners.
    m_surface->setBackdropBlur(Blur{kBlurSigma, kBlurSigma, TileMode::clamp},
                               BorderRadius::circular(kRadius));

    DialogRouteSpec spec;
    spec.content = m_surface;
    spec.placement = RoutePlacement::center;
    spec.barrier = attrColor(control, "barrierColor", &theme.colorScheme)
                       .value_or(dark ? kBarrierDark : kBarrierLight);
    // A modal alert closes neither by a press on the barrier nor by Escape, so something else has
    // to end it, such as an action that sets "open" to false.
    const bool modal = control.attrBool("modal", false);
    spec.barrierDismissible = !modal;
    spec.escapeDismissible = !modal;
    // Equal least and greatest widths fix the dialog at 270, matching the width given to the
    // surface.
    spec.minWidth = spec.maxWidth = kWidth;
    spec.openMs = kOpenMs;
    spec.closeMs = kCloseMs;
    spec.accessibleName = QString::fromStdString(control.attrString("semanticsLabel", ""));
    // An absent or empty "semanticsLabel" falls back to the text of the title box that
    // buildSurface() put in place.
    if (spec.accessibleName.isEmpty())
        spec.accessibleName = look::accessibleText(m_titleAlign->child());
    return spec;
}

void CupertinoAlertDialogControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoAlertDialog build (", static_cast<const void*>(this), "): ", controlId());
    // The first callback refers to the parameters of build(), so it must run before build()
    // returns. The second keeps its own copy of the context and is handed the control when called,
    // so it does not depend on those parameters.
    m_owner->followAlertOpen(
        control.attrBool("open", false), m_empty, kNothing,
        [&] { return buildSurface(model, context); },
        [this, shown = context](const Control& now) { return routeSpec(now, shown); });
}

} // namespace zarn
