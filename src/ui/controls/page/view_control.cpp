/*
 * Builds one view of the page: a scaffold whose body is a padded, optionally scrolling column of
 * content, with overlays stacked on top. The boxes are created once and refilled by each build,
 * which sorts the children into slots, lays out the body, sets the theme colours and then connects
 * the app bar, drawers and keyboard focus. Besides the control's attributes, a build reads the
 * inputs stored by setInputs, which triggers a rebuild when they change. A decoration box wraps
 * the scaffold only while the view has a decoration, so the outermost box can differ between
 * builds.
 */
#include "ui/controls/page/view_control.h"

#include <stdexcept>

#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "decode/box_decoration.h"
#include "decode/edge_insets.h"
#include "decode/image_source.h"
#include "theme/theme.h"
#include "ui/host/control_host.h"
#include "ui/wrappers/error_control.h"
#include "ui/host/layout_conversions.h"
#include "ui/app/zarn_app_services.h"
#include "ui/host/zarn_store_mixin.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/cupertino/cupertino_app_bar_control.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/controls/layout/scrollable_control.h"
#include "ui/controls/page/page_control.h"
#include "ui/layout/constrained_box.h"
#include "ui/layout/flex_box.h"
#include "ui/layout/padding_box.h"
#include "ui/layout/stack_box.h"
#include "ui/page/drawer_sync.h"
#include "ui/page/loading_page.h"
#include "ui/page/navigator_box.h"
#include "ui/page/scaffold_box.h"

namespace zarn {

// Returns an ErrorControl instead of null when the direct parent is not a page, so the caller gets
// a usable element either way.
std::unique_ptr<ControlElement> makeViewControl(ControlHost& host)
{
    const ControlHost* parent = host.parentHost();
    const bool underPage = parent && parent->control() && parent->control()->type == "page";
    if (!underPage)
        return std::make_unique<ErrorControl>(host, "Unknown control: view");
    return std::make_unique<ViewControl>(host);
}

namespace {

QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c)); }

// These alignments share out the free space between children themselves, so build drops the fixed
// spacing for them.
bool spreadsSpace(MainAxisAlignment alignment)
{
    return alignment == MainAxisAlignment::spaceBetween ||
           alignment == MainAxisAlignment::spaceAround ||
           alignment == MainAxisAlignment::spaceEvenly;
}

} // namespace

// The nesting is fixed here, from outside in: scaffold, body stack, expanding box, padding. The
// column joins in build, because the scrollable decides which box goes inside the padding.
ViewControl::ViewControl(ControlHost& host)
    : ControlElement(host), m_scaffold(new ScaffoldBox()), m_column(new layout::FlexBox()),
      m_padding(new layout::PaddingBox()), m_expand(new layout::ConstrainedBox()),
      m_bodyStack(new layout::StackBox()),
      m_scrollable(std::make_unique<ScrollableControl>(host)),
      m_drawers(std::make_unique<DrawerSync>(host.services(), m_scaffold))
{
    m_column->setDirection(layout::Axis::Vertical);
    m_column->setMainAxisSize(layout::MainAxisSize::Max);
    m_expand->setAdditionalConstraints(layout::BoxConstraints::expand());
    m_expand->setChild(m_padding);
    m_bodyStack->setClip(false);
    m_scaffold->setBody(m_bodyStack);
}

ViewControl::~ViewControl()
{
    // The drawer sync holds the scaffold pointer, so it goes before the scaffold does.
    m_drawers.reset();
    // Boxes of other hosts (content, slots, overlays) are detached by the boxes that hold them;
    // our own boxes are deleted innermost first.
    m_scaffold->setOverlay(nullptr);
    // Releases the overlays, which come from the inputs and are not deleted here, along with the
    // expanding box, which is deleted below.
    m_bodyStack->setChildren({});
    // The scrollable was given the column to work on, so it is reset while the column still
    // exists.
    m_scrollable.reset();
    // From here the deletes run from the outer wrapper inwards to the column. The decoration box
    // may be null, which delete accepts.
    delete m_decorated;
    delete m_scaffold;
    delete m_bodyStack;
    delete m_expand;
    delete m_padding;
    // The content boxes belong to the child hosts, so the column lets go of them before it is
    // deleted.
    m_column->setChildren({});
    delete m_column;
}

// Equal inputs return early, so passing the same values again costs no rebuild. New ones are
// stored first because build reads them from the member.
void ViewControl::setInputs(const ViewInputs& inputs)
{
    if (inputs == m_inputs)
        return;
    m_inputs = inputs;
    host().rebuild();
}

void ViewControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& view = *model.control;
    debugLog("View build");
    // A view that the page lists only elsewhere (among its offstage controls) has no navigator
    // page: it is an unknown control there.
    const ControlHost* parent = host().parentHost();
    // If the parent's element is not a PageControl the cast gives null and the check is skipped.
    const auto* page = parent ? dynamic_cast<const PageControl*>(parent->element()) : nullptr;
    if (page && !page->showsView(controlId()))
        throw std::runtime_error("Unknown control: view");
    const std::optional<bool> adaptive =
        view.isAdaptive() ? view.isAdaptive() : m_inputs.pageAdaptive;
    const double spacing = view.attrDouble("spacing", 10);
    const MainAxisAlignment mainAlignment = *parseMainAxisAlignment(
        choiceText(view.findAttr("verticalAlignment")), MainAxisAlignment::start);
    const CrossAxisAlignment crossAlignment = *parseCrossAxisAlignment(
        choiceText(view.findAttr("horizontalAlignment")), CrossAxisAlignment::start);
    const FloatingActionButtonLocation fabLocation =
        parseFloatingActionButtonLocation(view).value_or(FloatingActionButtonLocation{});

    // Slots: a later child of the same slot replaces an earlier one.
    ControlPtr appBar, cupertinoAppBar, bottomAppBar, fab, navigationBar, drawer, endDrawer;
    std::vector<ControlPtr> content;
    // Hidden children are skipped before sorting, so a hidden app bar cannot displace a visible
    // one. Type is tested before name for the bars: an appbar named "fab" still lands in the app
    // bar slot. A navigationdrawer with neither drawer name falls through to the content.
    for (const ControlPtr& child : model.children) {
        if (!child->isVisible())
            continue;
        const std::string& type = child->type;
        const std::string name = child->name.value_or("");
        if (type == "appbar")
            appBar = child;
        else if (type == "cupertinoappbar")
            cupertinoAppBar = child;
        else if (type == "bottomappbar")
            bottomAppBar = child;
        else if (name == "fab")
            fab = child;
        else if (type == "navigationbar" || type == "cupertinonavigationbar")
            navigationBar = child;
        else if (type == "navigationdrawer" && name == "drawer_start")
            drawer = child;
        else if (type == "navigationdrawer" && name == "drawer_end")
            endDrawer = child;
        else
            content.push_back(child);
    }

    BuildContext children = childContext(model, context);
    // Replaces the value from childContext with the one chosen above, which may come from the
    // page's inputs.
    children.parentAdaptive = adaptive;
    debugLog("Route view build: ", controlId());

    // Body: the content column, scrollable, padded, filling the room, under the overlays.
    std::vector<layout::RenderBox*> contentBoxes;
    for (const ControlPtr& child : content)
        contentBoxes.push_back(childBox(child->id, children));
    // With the default spacing of 10, start alignment keeps 10 while spaceBetween gives 0; a
    // spacing of -4 also gives 0.
    m_column->setSpacing(spacing > 0 && !spreadsSpace(mainAlignment) ? spacing : 0);
    m_column->setMainAxisAlignment(toLayout(mainAlignment));
    m_column->setCrossAxisAlignment(toLayout(crossAlignment));
    m_column->setRightToLeft(children.rightToLeft);
    m_column->setChildren(contentBoxes);
    // The padding goes around whatever apply returns, so it stays outside the scrolling box
    // instead of moving with the content.
    layout::RenderBox* scrolled = m_scrollable->apply(m_column, view, layout::Axis::Vertical, context);
    m_padding->setPadding(toMargins(*parseEdgeInsets(view, "padding", EdgeInsets::all(10))));
    m_padding->setChild(scrolled);
    std::vector<layout::RenderBox*> layers{m_expand};
    // Overlays are held by QPointer, so one deleted since the inputs were set reads as null and is
    // left out.
    for (const QPointer<layout::RenderBox>& overlay : m_inputs.overlays)
        if (overlay)
            layers.push_back(overlay.data());
    m_bodyStack->setChildren(layers);

    // Slots.
    const ControlPtr& bar = appBar ? appBar : cupertinoAppBar;
    m_scaffold->setAppBar(bar ? childBox(bar->id, children) : nullptr);
    const ControlPtr& bottom = navigationBar ? navigationBar : bottomAppBar;
    m_scaffold->setBottomBar(bottom ? childBox(bottom->id, children) : nullptr);
    m_scaffold->setFloatingActionButton(fab ? childBox(fab->id, children) : nullptr, fabLocation);
    m_scaffold->setDrawer(drawer ? childBox(drawer->id, children) : nullptr);
    m_scaffold->setEndDrawer(endDrawer ? childBox(endDrawer->id, children) : nullptr);
    m_scaffold->setOverlay(m_inputs.loadingPage.data());
    m_scaffold->setRightToLeft(children.rightToLeft);

    const Theme& theme = themeOf(context);
    const ColorScheme* scheme = &theme.colorScheme;
    const std::optional<Color> background =
        attrColor(view, "bgcolor", scheme, theme.colors.scaffoldBackground);
    m_scaffold->setBackground(toQColor(background.value_or(theme.colors.scaffoldBackground)));
    // Keeps the scheme's red, green and blue but forces the alpha to 0x66, or 102 of 255 (40%):
    // 0xff102030 becomes 0x66102030.
    if (scheme->scrim)
        m_scaffold->setScrimColor(toQColor((*scheme->scrim & 0x00ffffff) | 0x66000000));

    // Decorations around the whole view.
    const bool decorated = view.findAttr("decoration") || view.findAttr("foregroundDecoration");
    layout::RenderBox* outer = m_scaffold;
    if (decorated) {
        // The page address and assets directory are read from the store at build time, for
        // locating images that a decoration refers to.
        const PageArgsModel args = PageArgsModel::fromState(services().store().state());
        const AssetLocation pageArgs{args.pageUri.value_or(""), args.assetsDir};
        ContainerLook look;
        look.decoration = parseBoxDecoration(scheme, view, "decoration", &pageArgs);
        look.foreground = parseBoxDecoration(scheme, view, "foregroundDecoration", &pageArgs);
        // Created on the first decorated build and reused until a build finds no decoration.
        if (!m_decorated)
            m_decorated = new ContainerBox();
        m_decorated->setLook(look);
        m_decorated->setChild(m_scaffold);
        outer = m_decorated;
    } else if (m_decorated) {
        // The scaffold outlives its wrapper, so it is detached before the wrapper is deleted.
        m_decorated->setChild(nullptr);
        delete m_decorated;
        m_decorated = nullptr;
    }
    (void)outer;

    // The app bar learns what it implies: a menu button for the drawer, a back button when the
    // view can be popped, and the body it watches for content scrolled under it.
    if (bar) {
        const ControlHost* barHost = host().childHost(bar->id);
        ControlElement* barElement = barHost ? barHost->element() : nullptr;
        auto* element = dynamic_cast<AppBarControl*>(barElement);
        auto* ios = dynamic_cast<CupertinoAppBarControl*>(barElement);
        if (element || ios) {
            AppBarFrame frame;
            frame.scaffold = m_scaffold;
            // Read after apply has run in this build, so the frame gets the current scroll view.
            frame.body = m_scrollable->scrollView();
            frame.canPop = m_inputs.canPop;
            frame.fullscreenDialog = view.attrBool("fullscreenDialog", false);
            const ControlHost* pageHost = host().parentHost();
            auto* pageElement = pageHost ? dynamic_cast<PageControl*>(pageHost->element()) : nullptr;
            // The callback holds a QPointer, so calling it after the navigator has been deleted
            // does nothing.
            QPointer<NavigatorBox> navigator = pageElement ? pageElement->navigator() : nullptr;
            frame.pop = [navigator] {
                if (navigator)
                    navigator->maybePop();
            };
            if (element)
                element->setFrame(frame);
            else
                ios->setFrame(frame);
        }
    }

    // Views use the fixed key "page" instead of their own control id.
    m_drawers->update("page", drawer ? std::optional(drawer->id) : std::nullopt,
                      endDrawer ? std::optional(endDrawer->id) : std::nullopt);

    // The page has the keyboard while no control has it: the top view's body scrolls by keys.
    if (m_inputs.isTop) {
        if (ScrollViewBox* scroll = m_scrollable->scrollView()) {
            QQuickWindow* window = m_scaffold->window();
            QQuickItem* focus = window ? window->activeFocusItem() : nullptr;
            // Focus is taken only when no item has it or it rests on the window's content item, so
            // a rebuild does not pull it away from a text field in use. With no window yet, focus
            // is null and the request is still made.
            if (!focus || focus == window->contentItem())
                scroll->forceActiveFocus(Qt::OtherFocusReason);
        }
    }
}

// The result changes when a build adds or removes the decoration, so a pointer kept from before a
// build may be stale: the old wrapper could have been deleted.
layout::RenderBox* ViewControl::box() const
{
    return m_decorated ? static_cast<layout::RenderBox*>(m_decorated) : m_scaffold;
}

} // namespace zarn
