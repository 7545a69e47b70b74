/*
 * Fills the slots of a single ScaffoldBox from a pagelet's child controls. A build finds the
 * children by slot name, passes their boxes to the scaffold and takes the background from the
 * pagelet or the theme. Only then does it give the app bar element its frame and tell the drawer
 * sync which drawers exist. The control owns the scaffold through a raw pointer that the drawer
 * sync also holds, so construction and destruction order matter.
 */
#include "ui/controls/page/pagelet_control.h"

#include "core/debug_log.h"
#include "theme/theme.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/navigation/app_bar_control.h"
#include "ui/page/drawer_sync.h"
#include "ui/page/scaffold_box.h"

namespace zarn {

namespace {

QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c), colorAlpha(c)); }

} // namespace

PageletControl::PageletControl(ControlHost& host)
    : ControlElement(host), m_scaffold(new ScaffoldBox()),
      m_drawers(std::make_unique<DrawerSync>(host.services(), m_scaffold))
{
    // The body and slots clip to the pagelet's region.
    m_scaffold->setClip(true);
}

PageletControl::~PageletControl()
{
    // The drawer sync was built with the scaffold pointer, and members are destroyed only after
    // this body, so it has to be reset before the delete.
    m_drawers.reset();
    delete m_scaffold;
}

void PageletControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& pagelet = *model.control;
    debugLog("Pagelet build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    // Content is the one required slot. The throw comes before any setter runs, so a failed build
    // leaves the scaffold's slots as they were.
    if (!content)
        throw std::runtime_error("Pagelet.content must be provided and visible");
    const ControlPtr appBar = childInSlot(model, "appbar");
    const ControlPtr navigationBar = childInSlot(model, "navigationbar");
    const ControlPtr bottomAppBar = childInSlot(model, "bottomappbar");
    const ControlPtr bottomSheet = childInSlot(model, "bottomsheet");
    const ControlPtr drawer = childInSlot(model, "drawer");
    const ControlPtr endDrawer = childInSlot(model, "enddrawer");
    const ControlPtr fab = childInSlot(model, "floatingactionbutton");

    // childContext combines "disabled" and "adaptive" with what the pagelet received.
    const BuildContext children = childContext(model, context);

    // A navigation bar wins over a bottom app bar; when both are present, no box is requested for
    // the bottom app bar.
    const ControlPtr& bottom = navigationBar ? navigationBar : bottomAppBar;
    m_scaffold->setBottomBar(bottom ? childBox(bottom->id, children) : nullptr);
    // Only app bar types fill the app bar slot.
    const bool barType = appBar && (appBar->type == "appbar" || appBar->type == "cupertinoappbar");
    m_scaffold->setAppBar(barType ? childBox(appBar->id, children) : nullptr);
    m_scaffold->setBody(childBox(content->id, children));
    m_scaffold->setBottomSheet(bottomSheet ? childBox(bottomSheet->id, children) : nullptr);
    m_scaffold->setFloatingActionButton(
        fab ? childBox(fab->id, children) : nullptr,
        parseFloatingActionButtonLocation(pagelet).value_or(FloatingActionButtonLocation{}));
    m_scaffold->setDrawer(drawer ? childBox(drawer->id, children) : nullptr);
    m_scaffold->setEndDrawer(endDrawer ? childBox(endDrawer->id, children) : nullptr);
    m_scaffold->setRightToLeft(children.rightToLeft);

    const Theme& theme = themeOf(context);
    const std::optional<Color> background = attrColor(pagelet, "bgcolor", &theme.colorScheme,
                                                      theme.colors.scaffoldBackground);
    m_scaffold->setBackground(toQColor(background.value_or(theme.colors.scaffoldBackground)));

    if (barType) {
        // The bar's host is looked up after childBox has been called for it above. An element that
        // is not an AppBarControl gets no frame.
        const ControlHost* barHost = host().childHost(appBar->id);
        if (auto* element = barHost ? dynamic_cast<AppBarControl*>(barHost->element()) : nullptr) {
            AppBarFrame frame;
            frame.scaffold = m_scaffold;
            element->setFrame(frame);
        }
    }

    // Runs on every build, so a drawer that has gone is passed on as nullopt. The pagelet's own id
    // is the key here.
    m_drawers->update(controlId(), drawer ? std::optional(drawer->id) : std::nullopt,
                      endDrawer ? std::optional(endDrawer->id) : std::nullopt);
}

layout::RenderBox* PageletControl::box() const { return m_scaffold; }

} // namespace zarn
