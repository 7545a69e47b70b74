/*
 * Offers the editing actions of a text editor as a popup menu, knowing the editor only through its
 * named properties and invokable methods. open() keeps the theme, builds the entries on first use,
 * updates them from the editor's state and hands them to the window's MenuLayer. Activating an
 * entry closes the menu and then calls run(), which asks enabled() again. The entries lie in one
 * flat list that follows kRows, with an extra slot wherever a row has a divider after it, so each
 * walk over that list must step over those slots in the same way.
 */
#include "ui/controls/inputs/text_context_menu.h"

#include <QtCore/QVariant>
#include <QtGui/QAccessible>
#include <QtGui/QKeySequence>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "decode/icons.h"
#include "theme/theme.h"
#include "ui/controls/inputs/field_menu.h"
#include "ui/controls/menus/menu_item_box.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/interaction_states.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

using Action = TextContextMenu::Action;

// A row with dividerAfter takes two slots in m_entries, its own and the divider's, but one in
// m_shortcuts.
struct Row {
    Action action;
    const char* label;
    const char* icon;
    QKeySequence::StandardKey shortcut;
    bool dividerAfter;
};

// The order here is both the order on screen and the base of all indexes: the seven rows give nine
// entries, with Undo at 0, Redo at 1, a divider at 2, Cut to Delete at 3 to 6, a divider at 7 and
// Select all at 8.
constexpr Row kRows[] = {
    {Action::undo, "Undo", "undo", QKeySequence::Undo, false},
    {Action::redo, "Redo", "redo", QKeySequence::Redo, true},
    {Action::cut, "Cut", "content_cut", QKeySequence::Cut, false},
    {Action::copy, "Copy", "content_copy", QKeySequence::Copy, false},
    {Action::paste, "Paste", "content_paste", QKeySequence::Paste, false},
    {Action::remove, "Delete", "delete", QKeySequence::Delete, true},
    {Action::selectAll, "Select all", "select_all", QKeySequence::SelectAll, false},
};

// A property the editor lacks reads as false, since an invalid QVariant converts to it.
bool boolOf(const QQuickItem* item, const char* name)
{
    return item->property(name).toBool();
}

// A missing property reads as 0, which is why a TextEdit without "echoMode" counts as showing its
// text.
int intOf(const QQuickItem* item, const char* name)
{
    return item->property(name).toInt();
}

} // namespace

TextContextMenu::TextContextMenu(QQuickItem* editor) : QObject(editor), m_editor(editor) {}

TextContextMenu::~TextContextMenu()
{
    // The menu goes without calling back into this object.
    MenuLayer::forgetAnchor(m_editor);
    // Both callbacks capture this object, so they are cleared before the entry is deleted.
    for (MenuItemBox* entry : m_entries) {
        entry->states().onChanged = nullptr;
        entry->states().onActivate = nullptr;
        delete entry;
    }
    for (TextBox* shortcut : m_shortcuts)
        delete shortcut;
}

bool TextContextMenu::enabled(Action action) const
{
    // With the editor gone or disabled, no action is available.
    if (!m_editor || !m_editor->isEnabled())
        return false;
    const QQuickItem* editor = m_editor;
    const bool readOnly = boolOf(editor, "readOnly");
    const int start = intOf(editor, "selectionStart");
    const int end = intOf(editor, "selectionEnd");
    const int length = intOf(editor, "length");
    const bool selected = end > start;
    // A password shown as bullets gives nothing to the clipboard (a TextEdit has no echo mode).
    const bool hidden = intOf(editor, "echoMode") != 0;
    switch (action) {
    case Action::undo: return !readOnly && boolOf(editor, "canUndo");
    case Action::redo: return !readOnly && boolOf(editor, "canRedo");
    case Action::cut: return !readOnly && selected && !hidden;
    case Action::copy: return selected && !hidden;
    case Action::paste: return !readOnly && boolOf(editor, "canPaste");
    case Action::remove: return !readOnly && selected;
    // With five characters, a selection from 0 to 5 turns this off and one from 1 to 5 leaves it
    // on; an empty text has nothing to select.
    case Action::selectAll: return length > 0 && !(start == 0 && end == length);
    }
    return false;
}

void TextContextMenu::run(Action action)
{
    // Checked again here because the editor may have changed since the entries were last
    // refreshed, and because callers can reach run() without the menu.
    if (!enabled(action))
        return;
    QQuickItem* editor = m_editor;
    switch (action) {
    case Action::undo: QMetaObject::invokeMethod(editor, "undo"); break;
    case Action::redo: QMetaObject::invokeMethod(editor, "redo"); break;
    case Action::cut: QMetaObject::invokeMethod(editor, "cut"); break;
    case Action::copy: QMetaObject::invokeMethod(editor, "copy"); break;
    case Action::paste: QMetaObject::invokeMethod(editor, "paste"); break;
    case Action::remove:
        // The argument types must match the editor's remove(int, int), or the call by name finds
        // no method.
        QMetaObject::invokeMethod(editor, "remove", Q_ARG(int, intOf(editor, "selectionStart")),
                                  Q_ARG(int, intOf(editor, "selectionEnd")));
        break;
    case Action::selectAll: QMetaObject::invokeMethod(editor, "selectAll"); break;
    }
}

MenuItemBox* TextContextMenu::entry(Action action) const
{
    // Walks kRows while counting slots: Undo moves it to 1, Redo with its divider to 3, Cut to 4,
    // which is where Copy is found.
    std::size_t at = 0;
    for (const Row& row : kRows) {
        // Before the first open() the list is empty, and the result is null.
        if (at >= m_entries.size())
            break;
        if (row.action == action)
            return m_entries[at];
        at += row.dividerAfter ? 2 : 1;
    }
    return nullptr;
}

void TextContextMenu::makeEntries()
{
    // The entries are made once and reused by later openings; refreshEntries() brings them up to
    // date.
    if (!m_entries.empty())
        return;
    for (const Row& row : kRows) {
        auto* entry = new MenuItemBox();
        const Action action = row.action;
        entry->states().onActivate = [this, action] {
            // The menu goes first: the focus is back in the editor when the action runs.
            close();
            run(action);
        };
        entry->states().onChanged = [this] { refreshEntries(); };
        m_entries.push_back(entry);
        auto* shortcut = new TextBox();
        m_shortcuts.push_back(shortcut);
        entry->setTrailing(shortcut);
        look::setAccessible(entry, QAccessible::MenuItem, QString::fromLatin1(row.label));
        if (row.dividerAfter) {
            // A divider fills a slot in m_entries but gets neither callbacks nor a shortcut box.
            auto* divider = new MenuItemBox();
            divider->setDivider(true);
            divider->states().setDisabled(true);
            look::setAccessible(divider, QAccessible::Separator, QString());
            m_entries.push_back(divider);
        }
    }
}

void TextContextMenu::refreshEntries()
{
    if (!m_theme)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    constexpr const char* kList = "list";
    const TextStyle* small = m_theme->textTheme.byName(
        look::tokenRole(kList, "list-item-trailing-supporting-text-font"));
    const TextStyle shortcutStyle = small ? *small : m_theme->textTheme.labelSmall;
    const TextStyle labelStyle = fieldMenuLabelStyle(*m_theme);
    const Color shortcutColor =
        look::tokenColor(scheme, kList, "list-item-trailing-supporting-text-color")
            .value_or(0xFF49454F);
    const TextParagraph line{TextAlign::end, false, 1, TextOverflow::clip};
    // Two counters, because m_entries includes the dividers and m_shortcuts does not: for Cut,
    // "at" is 3 and "index" is 2.
    std::size_t at = 0;
    std::size_t index = 0;
    for (const Row& row : kRows) {
        MenuItemBox* entry = m_entries[at];
        const bool on = enabled(row.action);
        entry->states().setDisabled(!on);
        entry->setInMenu(true);
        entry->setIcon(parseIcon(row.icon));
        entry->setLabel(QString::fromLatin1(row.label), labelStyle);
        entry->setLook(menuEntryLook(scheme, entry->states().visualStates(), nullptr));
        m_shortcuts[index]->setText(
            QKeySequence(row.shortcut).toString(QKeySequence::NativeText), shortcutStyle, line,
            QColor::fromRgba(on ? shortcutColor
                                : look::withOpacity(shortcutColor, look::kDisabledContentOpacity)));
        ++at;
        if (row.dividerAfter) {
            MenuItemLook divider = menuEntryLook(scheme, {}, nullptr);
            divider.height = 16;
            m_entries[at]->setInMenu(true);
            m_entries[at]->setLook(divider);
            ++at;
        }
        ++index;
    }
}

void TextContextMenu::open(std::shared_ptr<const Theme> theme, QPointF at, bool fromKeyboard)
{
    QQuickWindow* window = m_editor ? m_editor->window() : nullptr;
    if (!window || !theme)
        return;
    m_theme = std::move(theme);
    makeEntries();
    refreshEntries();
    MenuLayer* layer = MenuLayer::of(window);
    // Over the menu the editor sits in (a search view's), over the page otherwise.
    const int level = layer->levelContaining(m_editor) + 1;
    MenuRequest request;
    request.anchor = m_editor;
    // A read-only editor lists only Copy and Select all (with the divider between them).
    const bool readOnly = boolOf(m_editor, "readOnly");
    // Steps through every slot even when it is not listed. Read-only keeps slots 4, 7 and 8: the
    // divider between Copy and Select all is the one that belongs to the Delete row.
    std::size_t index = 0;
    for (const Row& row : kRows) {
        if (!readOnly || row.action == Action::copy || row.action == Action::selectAll)
            request.entries.push_back(m_entries[index]);
        ++index;
        if (row.dividerAfter) {
            if (!readOnly || row.action == Action::remove)
                request.entries.push_back(m_entries[index]);
            ++index;
        }
    }
    request.look = menuSurfaceLook(*m_theme, nullptr);
    request.placement = MenuPlacement::over;
    request.offset = at;
    request.focusFirst = fromKeyboard;
    request.onClosed = [this] {
        // Cleared before onClosed runs, so that a listener asking isOpen() gets the new state.
        m_open = false;
        if (m_editor)
            m_editor->setProperty("persistentSelection", m_persistentSelection);
        if (onClosed)
            onClosed();
    };
    // The selection stays while the menu has the focus.
    if (!m_open)
        m_persistentSelection = boolOf(m_editor, "persistentSelection");
    // The editor's own setting was saved just above only if the menu was not yet open; otherwise
    // this true would be saved in its place and later restored.
    m_editor->setProperty("persistentSelection", true);
    m_open = true;
    MenuPanel* panel = layer->open(level, std::move(request));
    if (!panel)
        return;
    // To the other side of the point on an axis where the menu does not fit the window.
    const QPointF point = m_editor->mapToItem(layer, at);
    QPointF offset = at;
    // With the point at x 900, a panel 200 wide and a layer 1000 wide, 1100 is too far and 700 is
    // still inside, so the offset moves left by 200. If neither side has room, it stays.
    if (point.x() + panel->width() > layer->width() && point.x() - panel->width() >= 0)
        offset.rx() -= panel->width();
    if (point.y() + panel->height() > layer->height() && point.y() - panel->height() >= 0)
        offset.ry() -= panel->height();
    if (offset != at) {
        // The panel's size is known only after it has opened, so a flipped offset is written into
        // its request and the panels are placed again.
        panel->request().offset = offset;
        layer->placePanels();
    }
}

void TextContextMenu::close()
{
    // m_open is not touched here; the request's onClosed clears it.
    if (!m_open || !m_editor || !m_editor->window())
        return;
    if (MenuLayer* layer = MenuLayer::existing(m_editor->window()))
        if (const int level = layer->levelOfAnchor(m_editor); level >= 0)
            layer->closeFrom(level, false);
}

} // namespace zarn
