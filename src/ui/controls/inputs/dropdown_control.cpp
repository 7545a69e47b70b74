/*
 * Lists a control's options in a menu opened from a decorated text field, and keeps the field, the
 * menu and the backend in step about the chosen one. build() reads options and attributes,
 * refreshEntries() keeps one menu entry per option, and refreshLook() redraws frame, arrow and
 * text from the state flags. Taps, arrow keys and typing lead to openMenu(); an activated entry
 * leads to choose(), which stores the value, closes the menu and reports. The flags for open,
 * filtering and focused are shared by these paths, so their order of change matters. A first
 * build() has to supply the theme and the editor before anything can be drawn.
 */
#include "ui/controls/inputs/dropdown_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/app_state.h"
#include "core/debug_log.h"
#include "core/decode_error.h"
#include "core/zarn_control_backend.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/inputs/field_menu.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/icon_box.h"
#include "ui/input/pointer_routing.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

// Hands the keys of an item to a function before the item sees them.
class KeyHook : public QObject {
public:
    // The target is also the parent, so the hook is destroyed with the item and the caller may
    // drop the pointer that new returns.
    KeyHook(QObject* target, std::function<bool(QKeyEvent*)> onKey)
        : QObject(target), m_onKey(std::move(onKey))
    {
        target->installEventFilter(this);
    }

protected:
    // Returning true swallows the key before the item handles it. The type test comes first, so
    // the cast is made just for key presses and other events pass through untouched.
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && m_onKey(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> m_onKey;
};

// Tries two attributes in the order given, then the id. With key "r" and text "Red", the value
// call (key, text) gives "r" and the label call (text, key) gives "Red"; with text alone both give
// "Red".
std::string optionText(const Control& option, const char* first, const char* second)
{
    if (auto v = option.attrString(first))
        return *v;
    if (auto v = option.attrString(second))
        return *v;
    return option.id;
}

} // namespace

// The decoration and the states object both receive m_box, so it must stay declared ahead of them.
// The editor stays null until the first build(), which is why other methods test it.
DropdownControl::DropdownControl(ControlHost& host, bool classic)
    : ControlElement(host), m_classic(classic), m_box(new InputDecorationBox()),
      m_decoration(std::make_unique<InputDecoration>(m_box)), m_editor(nullptr),
      m_states(new look::InteractionStates(m_box))
{
    // The frame takes the pointer through its interaction states; only an editable drop-down's
    // text takes it itself.
    m_box->setAcceptedMouseButtons(Qt::NoButton);
    m_box->setAcceptHoverEvents(false);
    m_box->setUnboundedWidth(300);
    m_states->setClickCursor(true);
    // The callback reports other state changes too; comparing with the last hover value keeps
    // those from redrawing the field.
    m_states->onChanged = [this] {
        const bool hovered = m_states->has(WidgetState::hovered);
        if (hovered != m_hovered) {
            m_hovered = hovered;
            refreshLook(true);
        }
    };
    // In the classic form "click" goes out on the tap that closes the menu as well as on the one
    // that opens it, and ahead of the menu's own change.
    m_states->onActivate = [this] {
        if (m_classic)
            send("click");
        if (m_open)
            closeMenu();
        else
            openMenu(false);
    };
    m_states->onFocusChange = [this](bool focused) { setFocused(focused); };
    // Up and Down on the frame open the menu with the focus on an entry, or move the focus there
    // when the menu is already open. Other keys go on to the frame.
    new KeyHook(m_box, [this](QKeyEvent* key) {
        if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up)
            return false;
        openMenu(true);
        return true;
    });
}

DropdownControl::~DropdownControl()
{
    if (m_editor)
        m_editor->detach();
    // These callbacks lead to refreshLook() and setFocused(). They are cut before the deletions
    // below, which could otherwise set them off while the parts they use are going away.
    m_states->onChanged = nullptr;
    m_states->onFocusChange = nullptr;
    for (auto& [id, entry] : m_entries)
        entry->states().onChanged = nullptr;
    // Has to come while the frame still exists, because the frame is the key by which the menu
    // layer knows this drop-down's menu.
    MenuLayer::forgetAnchor(m_box->frame());
    for (auto& [id, entry] : m_entries)
        delete entry;
    for (auto& [id, icon] : m_trailing)
        delete icon;
    // Reset by hand because the member would otherwise be destroyed after this body, when the box
    // it points to is already deleted.
    m_decoration.reset();
    delete m_box;
}

layout::RenderBox* DropdownControl::box() const
{
    return m_box;
}

IconBox* DropdownControl::arrowBox() const
{
    return m_arrowBox;
}

void DropdownControl::send(const char* name, std::optional<std::string> data)
{
    backend().triggerControlEvent(controlId(), name, std::move(data));
}

// The typed text narrows the list only while the user is typing, so a menu opened by a tap lists
// every option even though the field holds a label. The match is a substring in either case: "an"
// keeps "Banana" and "Orange". An empty text matches everything.
std::vector<MenuItemBox*> DropdownControl::entries() const
{
    std::vector<MenuItemBox*> out;
    const QString typed = m_editor ? m_editor->text() : QString();
    for (const DropdownOption& option : m_options) {
        if (m_filter && m_filtering && !option.label.contains(typed, Qt::CaseInsensitive))
            continue;
        // find() rather than operator[], which would add a null entry for an option that has no
        // box yet.
        auto it = m_entries.find(option.id);
        if (it != m_entries.end())
            out.push_back(it->second);
    }
    return out;
}

// Empty when nothing is chosen, which also clears the field; the first option wins when two share
// a value.
QString DropdownControl::selectedLabel() const
{
    for (const DropdownOption& option : m_options)
        if (m_value && option.value == *m_value)
            return option.label;
    return QString();
}

// Frame and text both report here. When the frame loses focus to its text, the window's active
// item is already inside the box, so the loss is turned back into focus and no "blur" is sent.
void DropdownControl::setFocused(bool focused)
{
    // While the menu is open the focus may sit on its entries: still the drop-down's.
    if (m_open && !focused)
        return;
    // Focus moving between the frame and its text is still the drop-down's.
    if (!focused && m_box->window())
        if (QQuickItem* now = m_box->window()->activeFocusItem(); now && isInside(now, m_box))
            focused = true;
    // Repeated reports of the same state end here, so "focus" and "blur" strictly alternate.
    if (focused == m_focused)
        return;
    m_focused = focused;
    refreshLook(true);
    send(focused ? "focus" : "blur");
}

// Can run again at any time. Options and attributes are read afresh, while the user's choice, the
// text being typed, the editor and the entry boxes carry over. Throws ControlBuildError when the
// editor's visual cannot be created.
void DropdownControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_rtl = rightToLeft(control, context);

    // The options: visible children without a slot name ("dropdownoption" ones for the menu
    // form), with their own children in the slots "content", "leadingIcon" and "trailingIcon".
    const BuildContext inner = childContext(model, context);
    const AppState& state = services().store().state();
    // An option holds just the ids of its children, so they are looked up in the store. The first
    // visible child with the wanted name is built in the drop-down's own child context; null means
    // the slot is empty.
    const auto optionSlot = [&](const Control& option, std::string_view name) -> layout::RenderBox* {
        for (const std::string& id : option.childIds)
            if (ControlPtr child = state.controls.find(id);
                child && child->isVisible() && child->name && *child->name == name)
                return childBox(child->id, inner);
        return nullptr;
    };
    m_options.clear();
    for (const ControlPtr& child : model.children) {
        // A child with a slot name is a part of the field, such as its label or an icon, and is
        // picked up further down.
        if (!child->isVisible() || child->name)
            continue;
        if (!m_classic && child->type != "dropdownoption")
            continue;
        DropdownOption option;
        option.id = child->id;
        option.value = optionText(*child, "key", "text");
        option.label = QString::fromStdString(optionText(*child, "text", "key"));
        option.leadingIcon = parseIcon(child->attrString("leadingIcon"));
        option.trailingIcon = parseIcon(child->attrString("trailingIcon"));
        option.content = optionSlot(*child, "content");
        option.leading = optionSlot(*child, "leadingIcon");
        option.trailing = optionSlot(*child, "trailingIcon");
        try {
            option.style = parseButtonStyle(&scheme, *child);
        } catch (const DecodeError& error) {
            // One option's unreadable style leaves that option in the menu's look.
            debugLog("Dropdown option ", child->id, ": ", error.what());
        }
        option.disabled = child->isDisabled();
        m_options.push_back(std::move(option));
    }

    // The classic form is never editable, and filtering needs an editable text, so both flags are
    // false there whatever the attributes say.
    m_editable = !m_classic && control.attrBool("editable", false);
    m_filter = m_editable && control.attrBool("enableFilter", false);
    m_disabled = context.parentDisabled || control.isDisabled();
    m_menuColor = attrColor(control, "bgcolor", &scheme);
    m_elevation = control.attrDouble("elevation");
    if (m_classic) {
        // The classic menu: elevation 8 unless given, "maxMenuHeight", "itemHeight" (at least
        // the 48 pixels of a touch target), the arrow's "selectIconSize" and colours, the menu's
        // "borderRadius", the text's "focusedColor" and the "alignment" of the chosen item.
        if (!m_elevation)
            m_elevation = 8;
        m_itemHeight = control.attrDouble("itemHeight");
        // NaN compares false with 48, so finiteness is tested separately. A height of 30 becomes
        // 48; an absent one stays absent, and entryLook() then leaves the entry's own height
        // alone.
        if (m_itemHeight && (!std::isfinite(*m_itemHeight) || *m_itemHeight < 48))
            m_itemHeight = 48;
        // Zero, negative and non-finite sizes fall back to 24. The menu form does not read this
        // attribute and keeps the member's initial 24.
        m_arrowSize = control.attrDouble("selectIconSize", 24.0);
        if (!std::isfinite(m_arrowSize) || m_arrowSize <= 0)
            m_arrowSize = 24;
        m_arrowColor = attrColor(control, "selectIconEnabledColor", &scheme);
        m_arrowDisabledColor = attrColor(control, "selectIconDisabledColor", &scheme);
        m_menuRadius = parseBorderRadius(control, "borderRadius");
        m_focusedTextColor = attrColor(control, "focusedColor", &scheme);
        m_alignment = parseAlignment(control, "alignment");
    }
    m_menuWidth = control.attrDouble("menuWidth");
    m_menuHeight = control.attrDouble(m_classic ? "maxMenuHeight" : "menuHeight");
    m_textSize = control.attrDouble("textSize");
    m_textColor = attrColor(control, "color", &scheme);
    m_textStyle = parseTextStyle(&scheme, control, "textStyle");
    InputFormat format;
    if (auto filter = parseInputFilter(control))
        format.filter = compileInputFilter(*filter, controlId());
    format.capitalization = parseTextCapitalization(choiceText(control.findAttr("capitalization")))
                                .value_or(TextCapitalization::none);

    // Icons: the leading one from its slot or attribute, then the decoration's prefix icon; the
    // arrow from the trailing or select icon, and the one shown while open.
    const auto slot = [&](const char* name) -> layout::RenderBox* {
        ControlPtr child = childInSlot(model, name);
        return child ? childBox(child->id, inner) : nullptr;
    };
    InputDecorationChildren children;
    children.label = slot("label");
    children.helper = slot("helper");
    children.error = slot("error");
    children.counter = slot("counter");
    children.icon = slot("icon");
    children.prefix = slot("prefix");
    children.suffix = slot("suffix");
    // The "leading_icon" slot wins over "prefix_icon"; both fill the same place in the frame.
    children.prefixIcon = slot("leading_icon");
    if (!children.prefixIcon)
        children.prefixIcon = slot("prefix_icon");
    layout::RenderBox* trailing = slot("trailing_icon");
    // A "trailingIcon" attribute outranks the select icon's slot, so that slot is consulted just
    // when the attribute is missing.
    if (!trailing && !control.findAttr("trailingIcon"))
        trailing = slot(m_classic ? "selectIcon" : "select_icon");
    // The closed arrow comes from "trailingIcon", then "selectIcon", then the built-in down arrow;
    // an attribute that yields no icon moves on to the next.
    m_arrow = parseIcon(control.attrString("trailingIcon"));
    if (!m_arrow)
        m_arrow = parseIcon(control.attrString("selectIcon"));
    if (!m_arrow)
        m_arrow = parseIcon("arrow_drop_down");
    // The classic form shows the same icon open and closed. The menu form takes
    // "selectedTrailingIcon", or the up arrow without it.
    m_openArrow = m_classic ? m_arrow : parseIcon(control.attrString("selectedTrailingIcon"));
    if (!m_openArrow)
        m_openArrow = parseIcon("arrow_drop_up");
    // The arrow box is made once and reused by later builds. It is held by a QPointer, so if the
    // box was destroyed elsewhere it reads as null and a new one is made.
    if (!trailing) {
        if (!m_arrowBox)
            m_arrowBox = new IconBox();
        trailing = m_arrowBox;
    }
    // This child is never null here, so InputDecoration::build() ignores a "suffixIcon" attribute:
    // a filled slot outranks the matching attribute there.
    children.suffixIcon = trailing;
    m_decoration->build(control, context, children);
    // Must follow build() of the decoration, which sets the prefix icon from "prefixIcon" and
    // would overwrite this one.
    if (auto leading = parseIcon(control.attrString("leadingIcon")); leading && !slot("leading_icon"))
        m_decoration->setPrefixIcon(leading);

    if (!m_editor) {
        QQuickItem* visual = services().createVisual(QStringLiteral("TextFieldLine"));
        if (!visual)
            throw ControlBuildError("Dropdown cannot show its value.", "");
        m_editor = new TextEditorBox(visual);
        m_editor->onFocusChanged = [this](bool focused) { setFocused(focused); };
        // The flag is set first because entries() reads it. With filtering, typing opens a closed
        // menu without moving the focus, or narrows the open one. Without filtering the flag still
        // matters: it stops build() from replacing the typed text.
        m_editor->onEdited = [this](const QString&) {
            m_filtering = true;
            if (m_filter) {
                if (!m_open)
                    openMenu(false);
                else
                    refreshEntries();
            }
            refreshLook(true);
        };
        // Escape is consumed just while the menu is open, so otherwise it stays available to
        // whatever else handles it.
        m_editor->onKey = [this](QKeyEvent* key) {
            if (key->key() == Qt::Key_Down) {
                openMenu(true);
                return true;
            }
            if (key->key() == Qt::Key_Escape && m_open) {
                closeMenu();
                return true;
            }
            return false;
        };
        m_box->setInput(m_editor);
    }
    m_editor->setFormat(format);
    m_editor->setMenuTheme(m_theme);
    m_editor->setContextMenuEnabled(m_editable);
    QQuickItem* editor = m_editor->editor();
    editor->setProperty("readOnly", !m_editable);
    // The chosen item at the start unless "alignment" places it.
    const double x = m_alignment ? m_alignment->x : (m_rtl ? 1 : -1);
    // The horizontal alignment from -1 to 1 is cut into three bands, since the editor knows three
    // positions: -0.5 gives left, 0.2 gives centre and 1 gives right.
    editor->setProperty("horizontalAlignment", int(x < -0.33  ? Qt::AlignLeft
                                                   : x > 0.33 ? Qt::AlignRight
                                                              : Qt::AlignHCenter));
    editor->setEnabled(!m_disabled);
    // The next settings keep a read-only editor out of focus, selection and hit testing, so that
    // presses reach the frame, whose states open the menu.
    editor->setActiveFocusOnTab(m_editable && !m_disabled);
    editor->setProperty("activeFocusOnPress", m_editable);
    editor->setProperty("selectByMouse", m_editable);
    input::setHitMode(editor, m_editable ? input::HitMode::automatic : input::HitMode::ignoreSubtree);
    // A read-only drop-down takes focus itself; an editable one through its text.
    m_states->setDisabled(m_disabled);
    // With the text as a tab stop, the frame must not be a second one for the same control.
    if (m_editable)
        m_box->setActiveFocusOnTab(false);

    // The value: a new "value" becomes the choice; one that names no option is none.
    const std::optional<std::string> valueAttr = control.attrString("value");
    // Compared with the last attribute and not with the current choice. If the attribute stays "a"
    // after the user picked "b", a rebuild keeps "b"; when the attribute changes, it takes over.
    if (valueAttr != m_lastValueAttr) {
        m_lastValueAttr = valueAttr;
        m_value = valueAttr;
    }
    if (m_value && std::none_of(m_options.begin(), m_options.end(),
                                [&](const DropdownOption& o) { return o.value == *m_value; }))
        m_value.reset();
    // While the user is typing, the text is theirs, and a rebuild in between must not replace it
    // with the chosen label.
    if (!m_filtering)
        m_editor->setText(selectedLabel());

    refreshEntries();
    // The first build passes false, so the field appears in its final look without a transition.
    refreshLook(m_built);
    // The spoken name joins the label, or the hint without one, with the choice: "Colour" and
    // "Red" give "Colour Red".
    const QString name = !m_decoration->labelText().isEmpty() ? m_decoration->labelText()
                                                              : m_decoration->hintText();
    look::setAccessible(m_box, QAccessible::ComboBox,
                        name.isEmpty() ? selectedLabel() : name + " " + selectedLabel());

    // Focus is taken once per new, non-empty token, so rebuilding with the same token does not
    // pull the focus back. "autofocus" counts in the first build alone.
    std::optional<std::string> token = control.attrString("focus");
    if ((!m_built && control.attrBool("autofocus", false)) ||
        (token && !token->empty() && token != m_focusToken)) {
        if (m_editable)
            editor->forceActiveFocus(Qt::OtherFocusReason);
        else
            m_states->requestFocus();
    }
    // Stored even when absent or empty, so a token that was cleared in between works again.
    m_focusToken = token;
    m_built = true;
}

// Entry boxes are kept by option id, so an entry holds on to its hover and focus states when
// options are rebuilt or filtered. Needs the theme that build() sets.
void DropdownControl::refreshEntries()
{
    const ColorScheme& scheme = m_theme->colorScheme;
    std::map<std::string, MenuItemBox*> kept;
    for (const DropdownOption& option : m_options) {
        // A reference to the map's slot: a new id yields null here, and the box made below is
        // stored through it.
        MenuItemBox*& entry = m_entries[option.id];
        if (!entry) {
            entry = new MenuItemBox();
            const std::string id = option.id;
            // The id is captured rather than the option, because build() refills the option list
            // while the box lives on.
            entry->states().onActivate = [this, id] { choose(id); };
            // The capture copies the pointer itself, not the reference to the map slot, so it
            // stays valid when the map is replaced at the end.
            entry->states().onChanged = [this, entry] { entry->setLook(entryLook(*entry)); };
        }
        kept[option.id] = entry;
        entry->setLabel(option.content ? QString() : option.label, fieldMenuLabelStyle(*m_theme));
        entry->setContent(option.content);
        // A content child stands in for label and icon alike; a leading child replaces the icon
        // only. The accessible name below still uses the label.
        entry->setIcon(option.leading || option.content ? std::nullopt : option.leadingIcon);
        entry->setLeading(option.leading);
        look::setAccessible(entry, QAccessible::MenuItem, option.label);
        if (option.trailing) {
            entry->setTrailing(option.trailing);
        } else if (option.trailingIcon) {
            IconBox*& icon = m_trailing[option.id];
            if (!icon)
                icon = new IconBox();
            icon->setIcon(option.trailingIcon);
            icon->setColor(QColor::fromRgba(scheme.onSurfaceVariant.value_or(0xFF49454F)));
            entry->setTrailing(icon);
        } else {
            entry->setTrailing(nullptr);
        }
        entry->setRightToLeft(m_rtl);
        entry->setInMenu(true);
        entry->states().setDisabled(option.disabled || m_disabled);
        // The states are set before the look, because entryLook() reads the selected and disabled
        // states from the entry.
        entry->states().setSelected(m_value && *m_value == option.value);
        entry->setLook(entryLook(*entry));
    }
    // Frees the boxes of options that are gone. The entry map is not altered while it is walked;
    // the assignment after the loop drops the old keys.
    for (auto& [id, entry] : m_entries)
        if (!kept.count(id)) {
            delete entry;
            if (auto it = m_trailing.find(id); it != m_trailing.end()) {
                delete it->second;
                m_trailing.erase(it);
            }
        }
    m_entries = std::move(kept);
    // An open menu gets the new list at once, which is how typing narrows it in place.
    if (m_open)
        setFieldMenuEntries(m_box->frame(), entries());
}

MenuItemLook DropdownControl::entryLook(const MenuItemBox& entry) const
{
    const ColorScheme& scheme = m_theme->colorScheme;
    const ButtonStyle* style = nullptr;
    // An entry does not know its option, so the option is found by comparing box pointers. The
    // style points into m_options and is used up before that list can change.
    for (const DropdownOption& option : m_options)
        if (auto it = m_entries.find(option.id); it != m_entries.end() && it->second == &entry)
            style = option.style ? &*option.style : nullptr;
    MenuItemLook look = menuEntryLook(scheme, entry.states().visualStates(), style);
    if (m_itemHeight)
        look.height = *m_itemHeight;
    // The chosen option stands out on the secondary container, as a selected list item does.
    if (entry.states().has(WidgetState::selected)) {
        look.container = scheme.secondaryContainer;
        look.content = scheme.onSecondaryContainer.value_or(look.content);
    }
    return look;
}

// Without a window, without options or when disabled, nothing happens. On a menu that is already
// open, the call can just move the focus to the first entry that takes it.
void DropdownControl::openMenu(bool focusFirst)
{
    if (m_disabled || !m_box->window() || m_options.empty())
        return;
    if (m_open) {
        if (focusFirst)
            for (MenuItemBox* entry : entries())
                if (entry->activeFocusOnTab()) {
                    entry->forceActiveFocus(Qt::TabFocusReason);
                    break;
                }
        return;
    }
    const std::vector<MenuItemBox*> shown = entries();
    // The filter may leave no option; no empty panel is opened then.
    if (shown.empty())
        return;
    MenuRequest request;
    request.anchor = m_box->frame();
    request.entries.assign(shown.begin(), shown.end());
    request.look = menuSurfaceLook(*m_theme, nullptr);
    if (m_menuColor)
        request.look.container = *m_menuColor;
    if (m_elevation && std::isfinite(*m_elevation) && *m_elevation >= 0)
        request.look.elevation = *m_elevation;
    // The surface has one radius for its corners, so the largest given one is taken: 4, 4, 12 and
    // 12 give 12. The 0.0 keeps the result from going negative.
    if (m_menuRadius)
        request.look.radius = std::max({m_menuRadius->topLeft, m_menuRadius->topRight,
                                        m_menuRadius->bottomLeft, m_menuRadius->bottomRight, 0.0});
    request.placement = m_classic ? MenuPlacement::over : MenuPlacement::below;
    request.rightToLeft = m_rtl;
    // The menu is at least as wide as the field. A given "menuWidth" sets both limits, so 200
    // makes it exactly 200 wide.
    request.minWidth = m_menuWidth.value_or(m_box->containerRect().width());
    if (m_menuWidth)
        request.maxWidth = *m_menuWidth;
    if (m_menuHeight && *m_menuHeight > 0)
        request.maxHeight = *m_menuHeight;
    // Opened by a key the menu takes the focus; opened by a tap or by typing the focus stays in
    // the field, so typing can go on.
    request.focusFirst = focusFirst;
    request.keepFocus = !focusFirst;
    request.passThrough = m_box;
    // This is the one place where m_open becomes false, so closeMenu() and choose() leave it
    // alone. Typed text that led to no choice is replaced by the chosen label.
    request.onClosed = [this] {
        m_open = false;
        m_filtering = false;
        if (m_editor)
            m_editor->setText(selectedLabel());
        refreshLook(true);
        // Where the focus went with the menu closing shows once the layer has given it back
        // (at the end of its closing motion).
        settleFocus();
    };
    // Open before the focus moves into the menu: that is no blur.
    m_open = true;
    MenuLayer* layer = MenuLayer::of(m_box->window());
    MenuPanel* panel = layer->open(0, std::move(request));
    // The classic menu puts the chosen item over the field (the menu kept inside the window).
    if (panel && m_classic && m_value)
        for (MenuItemBox* entry : shown)
            if (entry->states().has(WidgetState::selected)) {
                const QQuickItem* frame = m_box->frame();
                // Measured in the opened panel, so it has to come after open(). With a field 56
                // high and the entry's middle at 72, the offset becomes 28 - 72 = -44, which lifts
                // the panel until both middles meet.
                const qreal middle = entry->mapToItem(panel, QPointF(0, entry->height() / 2)).y();
                panel->request().offset.setY(frame->height() / 2 - middle);
                layer->placePanels();
                break;
            }
    refreshLook(true);
}

// Settles after the menu closed whether the drop-down still has the focus. While the focus is on
// an entry or in the menu layer, the answer is put off: the method subscribes to the window's
// focus changes and runs again. A menu reopened meanwhile ends the attempt.
void DropdownControl::settleFocus()
{
    QQuickWindow* window = m_box->window();
    if (!window || m_open)
        return;
    QQuickItem* focus = window->activeFocusItem();
    MenuLayer* layer = MenuLayer::existing(window);
    const bool onEntry = focus && std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) {
                             return isInside(focus, e.second);
                         });
    if (focus && (onEntry || (layer && (focus == layer || isInside(focus, layer))))) {
        // The old connection goes first, so repeated calls leave a single watch. With m_box as its
        // context, the new one ends when the box does.
        QObject::disconnect(m_focusWatch);
        m_focusWatch = QObject::connect(window, &QQuickWindow::activeFocusItemChanged, m_box,
                                        [this] { settleFocus(); });
        return;
    }
    QObject::disconnect(m_focusWatch);
    // A choice leaves the focus nowhere (its entry went with the menu): it comes back here.
    if (m_focused && (!focus || focus == window->contentItem() || !focus->parentItem())) {
        if (m_editable && m_editor)
            m_editor->editor()->forceActiveFocus(Qt::PopupFocusReason);
        else
            m_box->forceActiveFocus(Qt::PopupFocusReason);
        // Read again, since the calls above have moved the focus.
        focus = window->activeFocusItem();
    }
    // m_open is false by now, so setFocused() does not ignore a loss, and "blur" goes out if the
    // focus went to another control.
    setFocused(focus && isInside(focus, m_box));
}

void DropdownControl::closeMenu()
{
    if (m_open)
        closeFieldMenu(m_box->frame());
}

// Ends in "change" even when the option was already the chosen one. An id no longer listed, a
// disabled option or a disabled drop-down is ignored.
void DropdownControl::choose(const std::string& optionId)
{
    auto it = std::find_if(m_options.begin(), m_options.end(),
                           [&](const DropdownOption& o) { return o.id == optionId; });
    if (it == m_options.end() || it->disabled || m_disabled)
        return;
    // A copy, because the iterator would dangle if build() refilled the options during the calls
    // below.
    const std::string value = it->value;
    debugLog(m_classic ? "Dropdown selected value: " : "DropdownMenu selected value: ", value);
    if (m_classic)
        backend().triggerControlEvent(optionId, "click");
    // Set before the menu closes, because the closing callback writes the label of m_value into
    // the field.
    m_value = value;
    m_filtering = false;
    if (m_box->window())
        if (MenuLayer* layer = MenuLayer::existing(m_box->window()))
            layer->closeAll();
    m_editor->setText(selectedLabel());
    // The new state goes out ahead of the event that announces it.
    backend().updateControlState(controlId(), {{"value", value}});
    send("change", value);
    refreshEntries();
    refreshLook(true);
}

// Can be called by the constructor's callbacks before the first build(), when theme and editor are
// still missing; it then does nothing.
void DropdownControl::refreshLook(bool animate)
{
    if (!m_theme || !m_editor)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    InputDecorationState state;
    state.disabled = m_disabled;
    // An open menu keeps the focused look, although the focus may sit on an entry outside the
    // frame.
    state.focused = m_focused || m_open;
    state.hovered = m_hovered;
    state.hasText = !m_editor->text().isEmpty();
    state.valueLength = m_editor->text().size();
    if (m_arrowBox) {
        m_arrowBox->setIcon(m_open ? m_openArrow : m_arrow);
        m_arrowBox->setIconSize(m_arrowSize);
        const Color icon = m_arrowColor.value_or(scheme.onSurfaceVariant.value_or(0xFF49454F));
        m_arrowBox->setColor(QColor::fromRgba(
            m_disabled ? m_arrowDisabledColor.value_or(
                             look::withOpacity(scheme.onSurface.value_or(icon), 0.38))
                       : icon));
    }
    // Has to precede the next calls: refresh() computes the input style and caret colour they
    // read.
    m_decoration->refresh(state, animate);
    TextStyle style = m_decoration->inputStyle();
    if (m_textStyle)
        style = style.merge(*m_textStyle);
    if (m_textSize)
        style.fontSize = *m_textSize;
    // Later steps win: decoration, "textStyle", "textSize", "color", the focused colour and last
    // the disabled one. A disabled field is therefore greyed even if a colour is given.
    if (m_textColor)
        style.color = *m_textColor;
    if (m_focused && m_focusedTextColor)
        style.color = *m_focusedTextColor;
    if (m_disabled)
        style.color = look::withOpacity(scheme.onSurface.value_or(0xFF1D1B20), 0.38);
    m_editor->setTextLook(style, m_decoration->caretColor());
}

} // namespace zarn
