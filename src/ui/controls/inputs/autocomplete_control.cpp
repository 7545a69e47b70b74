/*
 * Filters a suggestion list by the text in a field and offers the matches in a menu. Each edit
 * runs match(), which stores the matching indices in m_offered and then opens, refills or closes
 * the menu. Those indices address both m_suggestions and m_entries, so build() keeps the two lists
 * the same length and in the same order. Activating an entry runs choose(), which fills the field
 * and reports to the backend. m_open follows the menu's life through its onClosed callback.
 */
#include "ui/controls/inputs/autocomplete_control.h"

#include <algorithm>
#include <cmath>

#include <QtGui/QAccessible>
#include <QtGui/QKeyEvent>
#include <QtQuick/QQuickItem>

#include <nlohmann/json.hpp>

#include "core/zarn_control_backend.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/inputs/field_menu.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"

namespace zarn {

AutocompleteControl::AutocompleteControl(ControlHost& host)
    : ControlElement(host), m_box(new InputDecorationBox()),
      m_decoration(std::make_unique<InputDecoration>(m_box))
{
    // The editor is made in the first build(), so a press before that finds none and is ignored.
    m_box->onPressOutsideInput = [this] {
        if (m_editor && !m_disabled)
            m_editor->editor()->forceActiveFocus(Qt::MouseFocusReason);
    };
    m_box->onHoverChanged = [this](bool inside) {
        m_hovered = inside;
        refreshLook(true);
    };
}

// The order matters: the menu layer forgets the frame while the frame and the entries still exist,
// and the hover callback is cleared before m_decoration goes, because refreshLook() uses it.
AutocompleteControl::~AutocompleteControl()
{
    MenuLayer::forgetAnchor(m_box->frame());
    if (m_editor)
        m_editor->detach();
    m_box->onHoverChanged = nullptr;
    for (MenuItemBox* entry : m_entries)
        delete entry;
    m_decoration.reset();
    delete m_box;
}

layout::RenderBox* AutocompleteControl::box() const
{
    return m_box;
}

// The pointers stay owned by this control, which deletes entries when the suggestion list shrinks,
// so callers should not hold on to them.
std::vector<MenuItemBox*> AutocompleteControl::entries() const
{
    std::vector<MenuItemBox*> out;
    for (int index : m_offered)
        out.push_back(m_entries[std::size_t(index)]);
    return out;
}

void AutocompleteControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    m_suggestions = parseAutoCompleteSuggestions(control);
    m_maxHeight = control.attrDouble("suggestionsMaxHeight", 200.0);
    // NaN, infinite, zero and negative heights all fall back to 200.
    if (!std::isfinite(m_maxHeight) || m_maxHeight <= 0)
        m_maxHeight = 200;
    m_disabled = context.parentDisabled || control.isDisabled();
    m_decoration->build(control, context, {});

    // Made once and reused by later builds, which leave the typed text alone.
    if (!m_editor) {
        QQuickItem* visual = services().createVisual(QStringLiteral("TextFieldLine"));
        if (!visual)
            throw ControlBuildError("AutoComplete cannot show its field.", "");
        m_editor = new TextEditorBox(visual);
        m_editor->onEdited = [this](const QString&) {
            match();
            refreshLook(true);
        };
        m_editor->onFocusChanged = [this](bool focused) {
            m_focused = focused;
            refreshLook(true);
        };
        m_editor->onKey = [this](QKeyEvent* key) {
            // Down and Escape are taken only while the menu is open; otherwise the handler returns
            // false for them, as for other keys.
            if (key->key() == Qt::Key_Down && m_open) {
                const std::vector<MenuItemBox*> shown = entries();
                if (!shown.empty())
                    shown.front()->forceActiveFocus(Qt::TabFocusReason);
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
    m_editor->editor()->setEnabled(!m_disabled);
    m_editor->setMenuTheme(m_theme);

    // One menu entry per suggestion, labelled with its key.
    while (m_entries.size() > m_suggestions.size()) {
        // Entries are removed from the back only, so the index captured by each remaining entry
        // still equals its position: going from five suggestions to three deletes entries 4 and 3.
        delete m_entries.back();
        m_entries.pop_back();
    }
    while (m_entries.size() < m_suggestions.size()) {
        auto* entry = new MenuItemBox();
        const int index = int(m_entries.size());
        entry->states().onActivate = [this, index] { choose(index); };
        // Reads m_theme when the state changes rather than capturing it, so an entry kept across
        // builds takes its colours from the current theme.
        entry->states().onChanged = [this, entry] {
            entry->setLook(menuEntryLook(m_theme->colorScheme, entry->states().visualStates(),
                                         nullptr));
        };
        m_entries.push_back(entry);
    }
    for (std::size_t i = 0; i < m_suggestions.size(); ++i) {
        MenuItemBox* entry = m_entries[i];
        entry->setLabel(QString::fromStdString(m_suggestions[i].key),
                        fieldMenuLabelStyle(*m_theme));
        entry->setInMenu(true);
        entry->setLook(menuEntryLook(m_theme->colorScheme, entry->states().visualStates(), nullptr));
    }
    // The suggestions may have changed under an open menu, so they are matched again with the text
    // already typed, which closes the menu if nothing fits now.
    if (m_open)
        match();
    refreshLook(false);
    // The label serves as the accessible name, and the hint stands in when there is no label.
    look::setAccessible(m_editor->editor(), QAccessible::EditableText,
                        m_decoration->labelText().isEmpty() ? m_decoration->hintText()
                                                            : m_decoration->labelText());
}

// Rebuilds m_offered from scratch: with the keys Apple, Banana and Mango, typing "AN" gives {1,
// 2}. Empty text offers nothing and so closes the menu. A menu that is already open gets its
// entries swapped instead of being opened anew.
void AutocompleteControl::match()
{
    m_offered.clear();
    const QString typed = m_editor->text();
    if (!typed.isEmpty())
        for (std::size_t i = 0; i < m_suggestions.size(); ++i)
            if (QString::fromStdString(m_suggestions[i].key).contains(typed, Qt::CaseInsensitive))
                m_offered.push_back(int(i));
    if (m_offered.empty()) {
        closeMenu();
        return;
    }
    if (!m_open) {
        showMenu();
        return;
    }
    setFieldMenuEntries(m_box->frame(), entries());
}

// Without a window, or while disabled, it returns with m_open still false, so a later match()
// tries again.
void AutocompleteControl::showMenu()
{
    if (!m_box->window() || m_disabled)
        return;
    const std::vector<MenuItemBox*> shown = entries();
    MenuRequest request;
    request.anchor = m_box->frame();
    request.entries.assign(shown.begin(), shown.end());
    request.look = menuSurfaceLook(*m_theme, nullptr);
    // Equal minimum and maximum pin the menu to the width of the field's container.
    request.minWidth = request.maxWidth = m_box->containerRect().width();
    request.maxHeight = m_maxHeight;
    request.keepFocus = true;
    request.passThrough = m_box;
    request.onClosed = [this] { m_open = false; };
    // Set before open(), so that an onClosed call made from inside it would still leave the flag
    // false.
    m_open = true;
    MenuLayer::of(m_box->window())->open(0, std::move(request));
}

// Does not clear m_open itself; the onClosed callback from showMenu() does that.
void AutocompleteControl::closeMenu()
{
    if (m_open)
        closeFieldMenu(m_box->frame());
}

// `index` counts in the whole list, not among the offered entries: with Banana and Mango offered
// out of Apple, Banana and Mango, choosing Mango passes 2. An index outside the list is ignored.
void AutocompleteControl::choose(int index)
{
    if (index < 0 || std::size_t(index) >= m_suggestions.size())
        return;
    // A copy, so the steps below do not depend on m_suggestions staying unchanged.
    const AutoCompleteSuggestion suggestion = m_suggestions[std::size_t(index)];
    closeMenu();
    m_editor->setText(QString::fromStdString(suggestion.key));
    m_editor->editor()->forceActiveFocus(Qt::OtherFocusReason);
    m_offered.clear();
    // The state is written before the event is sent, so "selectedIndex" is updated first.
    backend().updateControlState(controlId(), {{"selectedIndex", std::to_string(index)}});
    const nlohmann::ordered_json data = {{"key", suggestion.key}, {"value", suggestion.value}};
    // Invalid UTF-8 in a key or value is replaced in the output; the default handler would throw.
    backend().triggerControlEvent(controlId(), "select",
                                  data.dump(-1, ' ', false,
                                            nlohmann::ordered_json::error_handler_t::replace));
    refreshLook(true);
}

// Returns early until a build has supplied both theme and editor, since hovering can call it
// sooner. The decoration is refreshed before its input style and caret colour are read for the
// editor. The length counts UTF-16 units, so most emoji count as two.
void AutocompleteControl::refreshLook(bool animate)
{
    if (!m_theme || !m_editor)
        return;
    InputDecorationState state;
    state.disabled = m_disabled;
    state.focused = m_focused;
    state.hovered = m_hovered;
    state.hasText = !m_editor->text().isEmpty();
    state.valueLength = m_editor->text().size();
    m_decoration->refresh(state, animate);
    m_editor->setTextLook(m_decoration->inputStyle(), m_decoration->caretColor());
}

} // namespace zarn
