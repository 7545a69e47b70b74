/*
 * Turns a control into a button that opens a menu of item controls. A build decodes the attributes
 * into members, mounts the items and prepares a menu request; opening copies that request, adds
 * the anchor and the item boxes, and hands it to the window's menu layer. Whether the menu is open
 * is not stored here but asked of the layer, with the button box as the key. An activated item box
 * calls back into the button, which closes the menu before it sends the events. The looks are
 * recomputed from the last build's values when the interaction state changes.
 */
#include "ui/controls/menus/popup_menu_button_control.h"

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickWindow>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "decode/animations.h"
#include "decode/borders.h"
#include "decode/box_constraints.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "decode/tooltips.h"
#include "ui/host/control_host.h"
#include "ui/wrappers/tooltip_box.h"
#include "ui/controls/buttons/button_box.h"
#include "ui/controls/buttons/button_events.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/menus/popup_menu_item_control.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kIconButton = "icon-button";
// The corner radius of the menu when neither the control nor the theme gives a shape.
constexpr double kDefaultMenuRadius = 10;

// Reduces a border to the single radius the looks take. The top left corner stands for all four,
// so a top left of 4 with 12 elsewhere gives 4. Stadium and circle give a fixed 24, whatever the
// size of the box.
double radiusOf(const OutlinedBorder& shape)
{
    switch (shape.kind) {
    case OutlinedBorderKind::stadium:
    case OutlinedBorderKind::circle:
        return 24;
    default:
        return shape.radius.topLeft;
    }
}

} // namespace

PopupMenuButtonControl::PopupMenuButtonControl(ControlHost& host)
    : ControlElement(host), m_tooltip(new TooltipBox(services())), m_button(new ButtonBox()),
      m_face(host)
{
    // The tooltip box is the outer one and the one box() hands out; the button box sits inside it
    // and serves as the menu's anchor.
    m_tooltip->setChild(m_button);
    look::InteractionStates& states = m_button->states();
    states.onChanged = [this] { refreshLook(); };
    // Activating the button while its menu is open does nothing here, so it is no toggle. The
    // first item takes the focus only when the button shows its own focus.
    states.onActivate = [this] {
        if (!isOpen())
            openMenu(m_button->states().focusVisible());
    };
    states.onFocusChange = [this](bool focused) {
        backend().triggerControlEvent(controlId(), focused ? "focus" : "blur");
    };
    // A menu button has no press action of its own for screen readers.
    look::setAccessiblePress(m_button, m_button,
                             [this] { look::pressForScreenReader(m_button->states()); });
}

PopupMenuButtonControl::~PopupMenuButtonControl()
{
    // Found without the window: a removed button's box may have left it already.
    MenuLayer::forgetAnchor(m_button);
    // Items that outlive the button (another element takes them) no longer choose through it.
    for (const QPointer<MenuItemBox>& item : m_chooses)
        if (item)
            item->states().onActivate = nullptr;
    // The callbacks capture this object, so they go before the boxes do: a state change during the
    // deletion must not reach a half-destroyed control.
    look::InteractionStates& states = m_button->states();
    states.onChanged = nullptr;
    states.onActivate = nullptr;
    states.onFocusChange = nullptr;
    // Detached first, so the tooltip box holds no pointer to the button box once that is deleted.
    m_tooltip->setChild(nullptr);
    delete m_button;
    delete m_tooltip;
}

layout::RenderBox* PopupMenuButtonControl::box() const
{
    return m_tooltip;
}

// Looked up on each call, so the answer follows the button's current window. The result can be
// null and callers must test it; openMenu goes through MenuLayer::of instead.
MenuLayer* PopupMenuButtonControl::layer() const
{
    return MenuLayer::existing(m_button->window());
}

bool PopupMenuButtonControl::isOpen() const
{
    const MenuLayer* menus = layer();
    return menus && menus->levelOfAnchor(m_button) >= 0;
}

// The order matters: the theme and direction come first because decodeMenu and refreshLook read
// them, the items come before the update of an open menu, and the disabled state is set before the
// looks are computed.
void PopupMenuButtonControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_control = model.control;
    m_rightToLeft = rightToLeft(control, context);
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;

    // The face.
    const ControlPtr content = childInSlot(model, "content");
    m_hasContent = content != nullptr;
    const BuildContext inner = childContext(model, context);
    // An empty id stands for no content child. With one, the icon below is dropped, so the face
    // never shows both.
    m_face.setChild(content ? content->id : std::string(), inner);
    m_button->setIcon(content ? std::nullopt : parseIcon(control.attrString("icon", "more_vert")));
    m_button->setLabel({}, {});
    m_iconColor = attrColor(control, "iconColor", &scheme);
    if (!m_iconColor)
        m_iconColor = m_theme->components.popupMenu.iconColor;
    // The attribute wins over the theme. When both are absent the member stays empty and
    // refreshLook falls back to the token, or to 24 without one.
    m_iconSize = control.attrDouble("iconSize");
    if (!m_iconSize)
        m_iconSize = m_theme->components.popupMenu.iconSize;
    m_padding = parseEdgeInsets(control, "padding").value_or(EdgeInsets::all(8));
    m_style = parseButtonStyle(&scheme, control);

    // The items: every other visible child, mounted now and shown while the menu is open.
    m_itemIds.clear();
    // The ids and boxes are filled side by side and keep the order of the children. m_chooses can
    // be shorter, as it holds only boxes of working pop-up menu items.
    m_items.clear();
    m_itemBoxes.clear();
    m_chooses.clear();
    for (const ControlPtr& child : model.children) {
        if (!child || !child->isVisible() || child->name == "content")
            continue;
        ControlHost& itemHost = host().mountChild(child->id, inner);
        layout::RenderBox* itemBox = itemHost.box();
        // An item that shows its error element is listed as that element.
        auto* item = dynamic_cast<PopupMenuItemControl*>(itemHost.element());
        if (item && itemBox == item->itemBox()) {
            const std::string id = child->id;
            // The callback keeps a copy of the id rather than the child, so that choose() finds
            // the control of the latest build.
            item->itemBox()->states().onActivate = [this, id] { choose(id); };
            // Held weakly: a box deleted before the button reads as null in the destructor.
            m_chooses.emplace_back(item->itemBox());
        }
        if (!itemBox)
            continue;
        // Closed menus keep their items out of the window.
        if (!isOpen())
            itemBox->setParentItem(nullptr);
        m_itemIds.push_back(child->id);
        m_items[child->id] = child;
        m_itemBoxes.push_back(itemBox);
    }

    // The tooltip: the common "tooltip" replaces the button's own.
    TooltipDetails tip;
    if (!control.attrString("tooltip"))
        tip.message = "Show menu";
    m_tooltip->setTooltip(tip, context.brightness == Brightness::light);
    // The name is set in both cases. With a "tooltip" of "Sort" the button's own tip stays empty,
    // yet screen readers still get "Sort".
    const QString name = QString::fromStdString(control.attrString("tooltip", "Show menu"));
    m_button->setAccessibleName(name);
    look::setAccessible(m_button, QAccessible::ButtonMenu, name);

    m_menu = decodeMenu();
    look::InteractionStates& states = m_button->states();
    states.setDisabled(context.parentDisabled || control.isDisabled());
    refreshLook();
    // Mounted after refreshLook, which has given the face its text style, icon colour and icon
    // size.
    m_button->setContent(m_face.mount());

    if (MenuLayer* menus = layer()) {
        // An open menu follows the changes of its items.
        const int level = menus->levelOfAnchor(m_button);
        if (level >= 0) {
            if (states.has(WidgetState::disabled)) {
                // A button disabled while its menu is open closes it. The flag is the opposite of
                // the one choose() passes, where the closing is no dismissal.
                menus->closeFrom(level, true);
            } else {
                MenuPanel* panel = menus->panel(level);
                // Only the entries and the look reach a menu that is already open. A changed
                // placement, size limit or motion stays in m_menu until the next opening.
                panel->surface()->setEntries(m_itemBoxes);
                panel->surface()->setLook(m_menu->look);
            }
        }
    }

    // m_built is still false during the first build, which is how the focus check can tell that
    // build from later ones.
    if (focusRequested(control, !m_built, m_focusToken))
        states.requestFocus();
    m_built = true;
}

// Resolves each look value from the control first and the theme second. The anchor, the entries
// and the dismissal callback are left out, because they belong to one opening and openMenu adds
// them.
std::unique_ptr<MenuRequest> PopupMenuButtonControl::decodeMenu()
{
    const Control& control = *m_control;
    const ColorScheme& scheme = m_theme->colorScheme;
    const PopupMenuTheme& theme = m_theme->components.popupMenu;
    auto out = std::make_unique<MenuRequest>();
    MenuRequest& request = *out;
    MenuSurfaceLook& look = request.look;
    // This base supplies the colours, elevation and padding that neither source sets, so those
    // chains below need no last branch. The radius has one, since it is overwritten in every case.
    look = menuSurfaceLook(*m_theme, nullptr);
    if (auto color = attrColor(control, "bgcolor", &scheme))
        look.container = *color;
    else if (theme.color)
        look.container = *theme.color;
    if (auto color = attrColor(control, "shadowColor", &scheme))
        look.shadowColor = *color;
    else if (theme.shadowColor)
        look.shadowColor = *theme.shadowColor;
    if (auto elevation = control.attrDouble("elevation"))
        look.elevation = *elevation;
    else if (theme.elevation)
        look.elevation = *theme.elevation;
    // Catches bad values from either source: -3, infinity and NaN all become 0.
    if (!std::isfinite(look.elevation) || look.elevation < 0)
        look.elevation = 0;
    if (auto shape = parseOutlinedBorder(control, "shape"))
        look.radius = radiusOf(*shape);
    else if (theme.shape)
        look.radius = radiusOf(*theme.shape);
    else
        look.radius = kDefaultMenuRadius;
    if (auto padding = parseEdgeInsets(control, "menuPadding"))
        look.padding = *padding;
    else if (theme.menuPadding)
        look.padding = *theme.menuPadding;
    // Without the attribute the request keeps its own default limits.
    if (auto limits = parseBoxConstraints(control, "sizeConstraints")) {
        const BoxConstraints normal = limits->normalized();
        request.minWidth = normal.minWidth;
        request.maxWidth = normal.maxWidth;
        request.minHeight = normal.minHeight;
        request.maxHeight = normal.maxHeight;
    }
    // If the attribute yields no position the theme's counts, and if the theme has none the menu
    // lies over the button.
    const PopupMenuPosition position =
        parsePopupMenuPosition(control.attrString("menuPosition"))
            .value_or(theme.menuPosition.value_or(PopupMenuPosition::over));
    request.placement =
        position == PopupMenuPosition::under ? MenuPlacement::below : MenuPlacement::over;
    request.rightToLeft = m_rightToLeft;
    const std::optional<AnimationStyle> motion = parseAnimationStyle(control, "popupAnimationStyle");
    request.motion = menuMotion(motion ? &*motion : nullptr);
    return out;
}

// Opens the menu at the layer's first level. It does not check whether the menu is already open;
// the activation callback does that before calling.
void PopupMenuButtonControl::openMenu(bool focusFirst)
{
    // A menu without items does not open.
    if (m_button->states().has(WidgetState::disabled) || !m_button->window() || !m_menu ||
        m_itemBoxes.empty())
        return;
    debugLog("Popup menu ", controlId(), " opened");
    backend().triggerControlEvent(controlId(), "open");
    // A copy, because the request is moved into the layer below while m_menu must stay intact for
    // the next opening.
    MenuRequest request = *m_menu;
    request.anchor = m_button;
    request.entries = m_itemBoxes;
    request.focusFirst = focusFirst;
    // Runs only when the layer reports a dismissal, so "cancel" and "select" do not both follow
    // from one choice.
    request.onDismiss = [this] { backend().triggerControlEvent(controlId(), "cancel"); };
    MenuLayer::of(m_button->window())->open(0, std::move(request));
}

// Closes the menu first and sends the events afterwards: "click" on the item, then "select" on the
// button.
void PopupMenuButtonControl::choose(const std::string& itemId)
{
    // An item box can still carry its callback from an earlier build; an id that is no longer
    // listed is ignored.
    const auto it = m_items.find(itemId);
    if (it == m_items.end())
        return;
    // Copied out of the map, since a rebuild during the calls below would clear m_items and leave
    // the iterator dangling.
    const ControlPtr item = it->second;
    if (item->attrBool("disabled", false))
        return;
    // The choice closes the menu without a dismissal.
    if (MenuLayer* menus = layer()) {
        const int level = menus->levelOfAnchor(m_button);
        if (level >= 0)
            menus->closeFrom(level, false);
    }
    // The presence of "checked" decides whether the click carries data, and its value decides
    // which. A checked item sends "false", an unchecked one "true", and an item without the
    // attribute sends no data. The attribute itself is not changed here.
    if (item->attrString("checked"))
        backend().triggerControlEvent(itemId, "click",
                                      item->attrBool("checked", false) ? "false" : "true");
    else
        backend().triggerControlEvent(itemId, "click");
    backend().triggerControlEvent(controlId(), "select", itemId);
}

void PopupMenuButtonControl::refreshLook()
{
    // Interaction states can change before the first build, when there is no theme to take colours
    // from.
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const WidgetStates states = m_button->states().visualStates();
    const bool disabled = states.contains(WidgetState::disabled);
    Color iconColor = m_iconColor.value_or(
        look::tokenColor(scheme, kIconButton, "unselected-icon-color").value_or(0xFF49454F));
    // The disabled token replaces even an icon colour set on the control; that colour is only the
    // fallback when the token is missing. Either one is then faded.
    if (disabled)
        iconColor = look::withOpacity(
            look::tokenColor(scheme, kIconButton, "disabled-icon-color").value_or(iconColor),
            look::tokenNumber(kIconButton, "disabled-icon-opacity", 0.38));
    ButtonLook out;
    const double iconSize = m_iconSize.value_or(look::tokenNumber(kIconButton, "icon-size", 24));
    // A content face gets no minimum size and no side padding, so "padding" affects only the icon
    // face.
    if (m_hasContent) {
        out.height = 0;
        out.minWidth = 0;
        out.leading = out.trailing = 0;
        out.radius = look::tokenNumber("sys-shape", "corner-extra-small", 4);
    } else {
        // The icon and its padding can enlarge the button but not shrink it below the token. With
        // a token of 40 and padding of 8, an icon of 24 needs 24 + 8 + 8 = 40 and changes nothing,
        // while one of 32 gives 48.
        out.height = std::max(look::tokenNumber(kIconButton, "state-layer-height", 40),
                              iconSize + m_padding.top + m_padding.bottom);
        out.minWidth = std::max(look::tokenNumber(kIconButton, "state-layer-width", 40),
                                iconSize + m_padding.left + m_padding.right);
        out.leading = m_padding.left;
        out.trailing = m_padding.right;
        out.radius = look::tokenNumber(kIconButton, "state-layer-shape", 9999);
    }
    out.gap = 0;
    out.iconSize = iconSize;
    out.content = iconColor;
    out.iconColor = iconColor;
    const Color layerBase =
        look::tokenColor(scheme, kIconButton, "unselected-hover-state-layer-color")
            .value_or(iconColor);
    out.stateLayer = disabled ? 0 : look::stateLayerColor(layerBase, states);
    if (m_style) {
        // The face's own "style": colours and shape per state.
        if (auto v =
                m_style->foregroundColor ? m_style->foregroundColor->resolve(states) : std::nullopt)
            out.content = out.iconColor.emplace(*v);
        // Resolved after the foreground colour, which sets both values, so the icon can differ
        // while the text keeps the foreground.
        if (auto v = m_style->iconColor ? m_style->iconColor->resolve(states) : std::nullopt)
            out.iconColor = *v;
        if (auto v =
                m_style->backgroundColor ? m_style->backgroundColor->resolve(states) : std::nullopt)
            out.container = *v;
        // The style's colour is used as given. The state's opacity only decides whether it shows:
        // at zero opacity the layer is 0.
        if (auto v = m_style->overlayColor ? m_style->overlayColor->resolve(states) : std::nullopt)
            out.stateLayer = look::stateLayerOpacity(states) > 0 ? *v : 0;
        if (auto v = m_style->shape ? m_style->shape->resolve(states) : std::nullopt)
            out.radius = radiusOf(*v);
    }
    out.ripple = look::withOpacity(layerBase, 0.12);
    out.focusRing = look::focusRingColor(scheme, states);
    m_button->setLook(out);
    // A content face draws in the button's icon colour for the state, texts in its label style.
    TextStyle label = m_theme->textTheme.labelLarge;
    if (auto own = m_style && m_style->textStyle ? m_style->textStyle->resolve(states) : std::nullopt)
        label = label.merge(*own);
    // Set after the merge, so a colour inside the style's text style gives way to the button's
    // content colour.
    label.color = out.content;
    m_face.setStyle(std::move(label), out.iconColor.value_or(out.content), out.iconSize);
}

} // namespace zarn
