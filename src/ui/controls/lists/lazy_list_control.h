#pragma once
// What list views, grid views and reorderable lists share: their items in a LazyListBox, mounted
// as they come into view and released as they leave it, inside the scrollable wrapper (always a
// scroll view: a list scrolls even when "scroll" asks for none, which then means a scrollbar that
// shows while scrolling).

#include <memory>
#include <string>
#include <vector>

#include "ui/controls/lists/lazy_list_box.h"
#include "ui/host/control_element.h"

namespace zarn {

class ScrollableControl;

class LazyListControl : public ControlElement, protected LazyListBox::Delegate {
public:
    ~LazyListControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override { return m_outer; }
    // Items are hosts of their own: a change inside one rebuilds that item alone.
    bool readsChildAttributes() const override { return false; }

    LazyListBox* listBox() const { return m_list; }
    ScrollableControl& scrollable() const { return *m_scrollable; }

protected:
    // `logName` starts the build log line ("ListView").
    LazyListControl(ControlHost& host, const char* logName);

    // The layout settings from the record.
    virtual LazyListBox::Settings settingsFor(const Control& control,
                                              const BuildContext& context) const = 0;
    // The item keys in order (by default every visible child).
    virtual std::vector<std::string> itemKeys(const ControlViewModel& model) const;
    // Called after the items were handed to the box (header and footer, for instance).
    virtual void afterItems(const ControlViewModel&, const BuildContext&) {}

    // The padding, horizontal flag, extents and cache shared by the list forms.
    static void readCommon(const Control& control, LazyListBox::Settings& settings);

    layout::RenderBox* mountItem(const std::string& key) override;
    void releaseItem(const std::string& key) override;

    const BuildContext& itemContext() const { return m_itemContext; }

private:
    const char* m_logName;
    LazyListBox* m_list;
    layout::RenderBox* m_outer = nullptr;
    std::unique_ptr<ScrollableControl> m_scrollable;
    BuildContext m_itemContext;
    // The children of the last build and whether each was visible.
    mutable std::vector<ControlPtr> m_lastChildren;
    mutable std::vector<char> m_lastVisible;
};

} // namespace zarn
