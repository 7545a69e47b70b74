#pragma once
// The context menu of a text editor (a TextFieldLine or TextFieldArea visual): Undo, Redo, Cut,
// Copy, Paste, Delete and Select all, each with its shortcut, in the window's menu layer. An
// entry is enabled only where its action would do something: nothing to undo or redo, no
// selection to cut, copy or delete, nothing to paste, or everything already selected leave it
// disabled; a read-only editor lists only Copy and Select all, a hidden password neither Cut
// nor Copy. Opened by the pointer it sits at the pointer (flipped to the other side where it
// does not fit); opened from the keyboard it sits under the caret and its first enabled entry
// takes the focus. The editor's selection stays while the menu has the focus, and the focus
// comes back to the editor when the menu closes.

#include <functional>
#include <memory>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QPointer>

class QQuickItem;

namespace zarn {

class MenuItemBox;
class TextBox;
struct Theme;

class TextContextMenu : public QObject {
    Q_OBJECT
public:
    enum class Action { undo, redo, cut, copy, paste, remove, selectAll };

    // Belongs to `editor`.
    explicit TextContextMenu(QQuickItem* editor);
    ~TextContextMenu() override;

    // Opens over everything else, at `at` (the editor's coordinates); `fromKeyboard` focuses
    // the first enabled entry. Opens nothing outside a window.
    void open(std::shared_ptr<const Theme> theme, QPointF at, bool fromKeyboard);
    void close();
    bool isOpen() const { return m_open; }

    // Whether `action` does something in the editor's current state.
    bool enabled(Action action) const;
    // Runs `action` on the editor, if it is enabled.
    void run(Action action);

    // The entries in order, dividers included (they exist once the menu has opened).
    const std::vector<MenuItemBox*>& entries() const { return m_entries; }
    MenuItemBox* entry(Action action) const;

    // The menu closed, for whatever reason; the focus is back where it goes.
    std::function<void()> onClosed;

private:
    void makeEntries();
    void refreshEntries();

    QPointer<QQuickItem> m_editor;
    std::vector<MenuItemBox*> m_entries;
    std::vector<TextBox*> m_shortcuts;
    std::shared_ptr<const Theme> m_theme;
    bool m_open = false;
    bool m_persistentSelection = false;
};

} // namespace zarn
