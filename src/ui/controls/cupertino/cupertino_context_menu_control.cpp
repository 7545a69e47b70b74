/*
 * Shows a piece of content in place and, on request, moves that same content box onto a modal
 * route with a list of actions below it. The content has one home at a time: m_holder while
 * closed, m_menu while the route is up. build refreshes the actions and the group's look, then
 * placeContent puts the content where the route's state says it belongs. open pushes the route,
 * and the route's onEnded callback brings the content back.
 */
#include "ui/controls/cupertino/cupertino_context_menu_control.h"

#include <QtGui/QKeyEvent>

#include "core/control.h"
#include "core/debug_log.h"
#include "theme/theme.h"
#include "ui/controls/cupertino/cupertino_separated_box.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/controls/layout/container_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/layout/flex_box.h"
#include "ui/look/cupertino_look.h"

namespace zarn {

namespace {

constexpr const char* kNoActions =
    "CupertinoContextMenu.actions must be provided and at least one action must be visible";
constexpr const char* kNoContent = "CupertinoContextMenu.content must be provided and visible";
// The iOS menu: 250 wide, rounded by 13, 12 below the lifted content, over a dimmed page.
constexpr double kMenuWidth = 250;
constexpr double kRadius = 13;
constexpr double kGap = 12;
constexpr double kHairline = 1;
// The group colours are not opaque, so the blurred backdrop shows through them.
constexpr Color kGroupLight = 0xD1F9F9F9, kGroupDark = 0xD1252525;
constexpr Color kBarrierLight = 0x3D000000, kBarrierDark = 0x7A000000;
constexpr double kBlurSigma = 20;
constexpr int kOpenMs = 250, kCloseMs = 200;

} // namespace

// Holds the content in place; while the content is lifted onto the menu it keeps the room the
// content took, so the page does not move. A long press, the Menu key or Shift+F10 open the menu.
class LiftHolderBox : public layout::RenderBox {
public:
    explicit LiftHolderBox(QQuickItem* parent = nullptr) : layout::RenderBox(parent)
    {
        m_region = new input::PointerRegion(this);
        m_region->setBehavior(input::HitBehavior::deferToChild);
        input::LongPressRecognizer* press = m_region->addLongPress();
        press->onLongPressStart = [this](const input::PointerEvent&) {
            if (onOpen)
                onOpen();
        };
    }
    // The old child is detached only if it still sits here, since another parent may have taken it
    // meanwhile. Passing null empties the holder but keeps m_kept.
    void setChild(layout::RenderBox* child)
    {
        if (m_child && m_child->parentItem() == this && m_child != child)
            m_child->setParentItem(nullptr);
        m_child = child;
        if (child)
            child->setParentItem(this);
        markNeedsLayout();
    }
    layout::RenderBox* child() const { return m_child; }
    std::function<void()> onOpen;

protected:
    // With the child present its size is measured and remembered. With the child lifted the
    // remembered size is reported again, still subject to the constraints: content of 200 by 120
    // keeps holding 200 by 120.
    QSizeF performLayout(const layout::BoxConstraints& constraints) override
    {
        if (m_child && m_child->parentItem() == this) {
            m_kept = m_child->layout(constraints);
            m_child->setPosition({0, 0});
        }
        return constraints.constrain(m_kept);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Both opening keys are accepted so that they travel no further; other keys get the
        // default handling.
        if (event->key() == Qt::Key_Menu ||
            (event->key() == Qt::Key_F10 && event->modifiers() & Qt::ShiftModifier)) {
            if (onOpen)
                onOpen();
            event->accept();
            return;
        }
        layout::RenderBox::keyPressEvent(event);
    }

private:
    input::PointerRegion* m_region;
    // A guarded pointer, because the child belongs to another control and can be destroyed while
    // it is held here.
    QPointer<layout::RenderBox> m_child;
    QSizeF m_kept;
};

CupertinoContextMenuControl::CupertinoContextMenuControl(ControlHost& host)
    : ControlElement(host), m_holder(new LiftHolderBox()), m_menu(new layout::FlexBox()),
      m_group(new ContainerBox()), m_list(new CupertinoSeparatedBox())
{
    m_holder->onOpen = [this] { open(); };
    m_menu->setDirection(layout::Axis::Vertical);
    m_menu->setMainAxisSize(layout::MainAxisSize::Min);
    m_menu->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    m_menu->setSpacing(kGap);
    m_group->setChild(m_list);
    ContainerLook look;
    look.width = kMenuWidth;
    m_group->setLook(look);
}

// The route goes first, because it shows m_menu and its onEnded captures this. The rows and the
// content belong to other controls, so they are detached before the boxes that held them are
// deleted.
CupertinoContextMenuControl::~CupertinoContextMenuControl()
{
    if (m_route)
        DialogLayer::forget(m_route);
    m_list->releaseChildren();
    m_menu->setChildren({});
    m_holder->setChild(nullptr);
    m_group->setChild(nullptr);
    delete m_list;
    delete m_group;
    delete m_menu;
    delete m_holder;
}

layout::RenderBox* CupertinoContextMenuControl::box() const { return m_holder; }

DialogRoute* CupertinoContextMenuControl::route() const { return m_route; }

void CupertinoContextMenuControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CupertinoContextMenu build (", static_cast<const void*>(this), "): ", controlId());
    std::vector<ControlPtr> actions;
    for (const ControlPtr& child : visibleChildren(model))
        if (child->name && *child->name == "action")
            actions.push_back(child);
    // Both checks throw before any member changes, so a build that fails here leaves the previous
    // content and actions as they were.
    if (actions.empty())
        throw ControlBuildError(kNoActions, "");
    const ControlPtr content = childInSlot(model, "content");
    if (!content)
        throw ControlBuildError(kNoContent, "");
    m_haptics = control.attrBool("enableHapticFeedback", false);
    // Kept for open, which picks the barrier colour later, when no build context is at hand.
    m_brightness = context.brightness;

    const BuildContext children = childContext(model, context);
    m_content = childBox(content->id, children);
    std::vector<layout::RenderBox*> rows;
    for (const ControlPtr& action : actions)
        rows.push_back(childBox(action->id, children));
    m_list->setChildren(rows);
    m_list->setSeparator(look::cupertinoPalette(context.brightness).separator, kHairline);

    // Starts from the current look to keep the width set in the constructor.
    ContainerLook look = m_group->look();
    BoxDecoration d;
    d.color = context.brightness == Brightness::dark ? kGroupDark : kGroupLight;
    d.borderRadius = BorderRadius::circular(kRadius);
    look.decoration = d;
    m_group->setLook(look);
    m_group->setClipBehavior(Clip::antiAlias);
    // The blur is clipped to the same radius as the decoration, so it does not show outside the
    // rounded corners.
    m_group->setBackdropBlur(Blur{kBlurSigma, kBlurSigma, TileMode::clamp},
                             BorderRadius::circular(kRadius));
    placeContent();
}

// Puts the content in the menu while a route is up and in the holder otherwise. In both branches
// the old parent lets go before the new one takes the box. It runs at the end of each build, so a
// rebuild with the menu open swaps the new content into the menu.
void CupertinoContextMenuControl::placeContent()
{
    if (m_route && !m_route->hasEnded()) {
        m_holder->setChild(nullptr);
        m_menu->setChildren({m_content.data(), m_group});
    } else {
        m_menu->setChildren({m_group});
        m_holder->setChild(m_content);
    }
}

void CupertinoContextMenuControl::open()
{
    QQuickWindow* window = m_holder->window();
    // Nothing happens outside a window, before a first build has supplied content, or while a
    // route has not ended yet.
    if (!window || !m_content || (m_route && !m_route->hasEnded()))
        return;
    debugLog("CupertinoContextMenu ", controlId(), " opened",
             m_haptics ? " (haptic feedback asked; this machine has none)" : "");
    DialogRouteSpec spec;
    spec.content = m_menu;
    spec.placement = RoutePlacement::center;
    spec.barrier = m_brightness == Brightness::dark ? kBarrierDark : kBarrierLight;
    spec.openMs = kOpenMs;
    spec.closeMs = kCloseMs;
    spec.accessibleName = QStringLiteral("Menu");
    spec.onEnded = [this] {
        // m_route is cleared first so that placeContent takes the branch that returns the content
        // to the holder.
        m_route = nullptr;
        placeContent();
    };
    // Done by hand because m_route is not set yet, and placeContent would still choose the holder.
    // The menu is filled before the route that shows it is pushed.
    m_holder->setChild(nullptr);
    m_menu->setChildren({m_content.data(), m_group});
    m_route = DialogLayer::of(window)->push(std::move(spec));
}

} // namespace zarn
