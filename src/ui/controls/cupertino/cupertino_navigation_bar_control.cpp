/*
 * Builds the iOS tab bar from the control's visible children and keeps it in step with the
 * selection. A build reads the destinations, sizes the group and the faces to match, prepares each
 * box and then lets the group follow "selectedIndex". Destinations, faces and group boxes share
 * one index, which refreshLook uses to restyle a single entry. The group calls refreshLook for an
 * entry whose states change, so colours resolved during the build are kept in members for later
 * use.
 */
#include "ui/controls/cupertino/cupertino_navigation_bar_control.h"

#include <QtGui/QAccessible>

#include "core/debug_log.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/cupertino/cupertino_wheel_box.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/navigation/destination_box.h"
#include "ui/controls/navigation/navigation_bar_control.h"
#include "ui/host/control_host.h"
#include "ui/look/cupertino_look.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"

namespace zarn {

namespace {

// The iOS tab bar: 50 high, 30 icons, a hairline along its top.
constexpr double kHeight = 50;
constexpr double kIconSize = 30;
constexpr double kHairline = 1;
constexpr Color kBorderLight = 0x4D000000, kBorderDark = 0x29000000;

} // namespace

CupertinoNavigationBarControl::CupertinoNavigationBarControl(ControlHost& host)
    : ControlElement(host), m_frame(new ContainerBox()), m_bar(new NavigationBarBox()),
      m_group(std::make_unique<DestinationGroup>(host, m_bar, "Selected index: "))
{
    m_frame->setChild(m_bar);
    m_bar->setSurface(0, {});
    m_bar->setBarHeight(kHeight);
    // The callback names the entry that changed, so just that one is restyled.
    m_group->onStatesChanged = [this](int i) { refreshLook(i); };
}

CupertinoNavigationBarControl::~CupertinoNavigationBarControl()
{
    // The group was made with m_bar, so it is released while the bar still exists. The frame then
    // lets go of the bar before the two are deleted separately.
    m_group.reset();
    m_frame->setChild(nullptr);
    delete m_bar;
    delete m_frame;
}

layout::RenderBox* CupertinoNavigationBarControl::box() const { return m_frame; }

void CupertinoNavigationBarControl::build(const ControlViewModel& model,
                                          const BuildContext& context)
{
    const Control& bar = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    const bool dark = context.brightness == Brightness::dark;

    m_destinations.clear();
    const AppState& state = services().store().state();
    m_group->disabled = context.parentDisabled || bar.isDisabled();
    // Named and hidden children are skipped, and indexes count what remains: with A, a hidden B
    // and C, the last has index 1.
    for (const ControlPtr& child : model.children)
        if (!child->name && child->isVisible())
            m_destinations.push_back(readDestinationFace(state, child, m_group->disabled));
    const int count = int(m_destinations.size());
    m_group->setCount(count);
    // Existing faces are kept and the list only grows or shrinks at its end. Going from 3
    // destinations to 5 makes two new faces; going to 2 drops the last.
    while (int(m_faces.size()) < count)
        m_faces.push_back(std::make_unique<DestinationFaces>(host()));
    m_faces.resize(std::size_t(count));

    // "activeColor" wins over "indicatorColor", and the theme's primary colour is used when
    // neither is given.
    std::optional<Color> active = attrColor(bar, "activeColor", &scheme);
    if (!active)
        active = attrColor(bar, "indicatorColor", &scheme);
    m_active = active.value_or(m_theme->cupertino.primaryColor);
    m_inactive = attrColor(bar, "inactiveColor", &scheme)
                     .value_or(look::cupertinoPalette(context.brightness).inactiveGray);
    m_iconSize = bar.attrDouble("iconSize", kIconSize);

    const Color background =
        attrColor(bar, "bgColor", &scheme).value_or(m_theme->cupertino.barBackgroundColor);
    ContainerLook look;
    BoxDecoration decoration;
    decoration.color = background;
    // The hairline lies along the bar's edge, outside its 50.
    const BorderSide line{dark ? kBorderDark : kBorderLight, kHairline, 1.0, BorderStyle::solid};
    // Only the first side, the top, has a line; the other three are none.
    decoration.border = Border{line, BorderSide::none(), BorderSide::none(), BorderSide::none()};
    look.decoration = decoration;
    m_frame->setLook(look);
    // A translucent bar blurs what scrolls under it, as iOS bars do.
    m_frame->setBackdropBlur(look::barBackdropBlur(background), std::nullopt);

    const BuildContext children = childContext(model, context);
    for (int i = 0; i < count; ++i) {
        const DestinationFace& face = m_destinations[std::size_t(i)];
        DestinationBox* box = m_group->boxes()[std::size_t(i)];
        box->setArrowAxis(Qt::Horizontal, children.rightToLeft);
        prepareDestination(*box, *m_faces[std::size_t(i)], face, services(), *m_theme, children,
                           QAccessible::PageTab);
        m_group->setTooltip(i, *face.record, face.disabled, *m_theme, !dark);
    }
    std::vector<layout::RenderBox*> boxes = m_group->outers();
    // Just this copy of the list is reversed for right-to-left. The group keeps its own order, so
    // index 0 still means the first destination although it now comes last in the bar.
    if (children.rightToLeft)
        std::reverse(boxes.begin(), boxes.end());
    m_bar->setDestinations(boxes);
    // A missing "selectedIndex" selects the first destination.
    m_group->follow(bar.attrInt("selectedIndex").value_or(0));
    m_group->show(0);
    // The looks are set after the group has followed the index, because refreshLook asks each box
    // whether it is selected.
    for (int i = 0; i < count; ++i)
        refreshLook(i);
}

void CupertinoNavigationBarControl::refreshLook(int i)
{
    // This lets a state change pass harmlessly before the first build, when there is no theme, and
    // turns away an index outside the current destinations.
    if (!m_theme || i < 0 || i >= int(m_destinations.size()))
        return;
    DestinationBox* box = m_group->boxes()[std::size_t(i)];
    const WidgetStates states = box->states().visualStates();
    const bool selected = box->isSelected();
    DestinationLook look;
    // No indicator and no state layer: iOS shows the choice in the colour of icon and label.
    look.indicatorSize = QSizeF();
    const Color color = selected ? m_active : m_inactive;
    // Fading applies to whichever colour was chosen, so a disabled entry still shows whether it is
    // selected. The label takes the same result below.
    look.iconColor = states.contains(WidgetState::disabled) ? look::withOpacity(color, 0.5)
                                                            : color;
    look.labelStyle = m_theme->cupertino.textTheme.tabLabelTextStyle;
    look.labelStyle.color = look.iconColor;
    look.iconSize = m_iconSize;
    look.gap = 2;
    look.showLabel = true;
    look.focusRing = look::focusRingColor(m_theme->colorScheme, states);
    box->setLook(look);
    // The faces get the same look as the box, so icon and label change together with it.
    showDestinationFace(*box, *m_faces[std::size_t(i)], m_destinations[std::size_t(i)], look);
}

} // namespace zarn
