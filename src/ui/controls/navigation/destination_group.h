#pragma once
// What the navigation bar, rail, drawer and tabs share: reading a destination record's face
// (icon, selected icon, label, each as a child control or by name), and a group of destination
// boxes with one selected index that the client keeps, follows from "selectedIndex", changes on
// the user's choice, writes back and reports as "change". Arrow keys move keyboard focus along
// the group; Tab enters and leaves it at the current destination.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/control.h"
#include "decode/icons.h"
#include "decode/widget_state.h"

class QQuickItem;

namespace zarn::layout {
class RenderBox;
}

namespace zarn {

struct AppState;
class ControlHost;
class DestinationBox;

// A destination's face as its record gives it.
struct DestinationFace {
    ControlPtr record;
    // Child controls filling the icon, the selected icon and the label (null: none).
    ControlPtr iconChild, selectedIconChild, labelChild;
    std::optional<IconData> icon, selectedIcon;
    std::string label;
    bool disabled = false;
};

// The icon is the child in slot "icon", else in "icon_content", else the icon named by "icon";
// the selected icon likewise from "selected_icon", "selected_icon_content", "selectedIcon"; the
// label is "label" (or, where `labelSlot` is given, the child in that slot first).
DestinationFace readDestinationFace(const AppState& state, const ControlPtr& record,
                                    bool parentDisabled, const char* labelSlot = nullptr);

struct DestinationLook;
struct BuildContext;
struct Theme;
class FaceContent;
class TooltipBox;
class ZarnAppServices;

// The faces of one destination: its icon, selected icon and label children.
struct DestinationFaces {
    explicit DestinationFaces(ControlHost& host);
    ~DestinationFaces();
    std::unique_ptr<FaceContent> icon, selectedIcon, label;
};

// Readies `box` for a build from `face`: disabled state, badge, the accessible `role` and name
// (the label, else the tooltip, else the icon's name), and the face children.
void prepareDestination(DestinationBox& box, DestinationFaces& faces, const DestinationFace& face,
                        ZarnAppServices& services, const Theme& theme,
                        const BuildContext& childContext, int role);
// Shows the face for the box's selection and `look`: the selected icon (when the destination has
// one) while selected, else the icon, and the label.
void showDestinationFace(DestinationBox& box, DestinationFaces& faces, const DestinationFace& face,
                         const DestinationLook& look);

// The colours of a navigation bar, rail or drawer destination (`component` names its token
// file) in `visualStates`: the indicator, the icon and label colours of the selected ("active")
// or unselected ("inactive") destination in the state, the state layer in the state's colour
// at the component's opacity for it, the focus ring; disabled content at 38 %. The label
// colour goes into the look's label style.
void applyDestinationTokens(DestinationLook& look, std::string_view component,
                            const ColorScheme& scheme, WidgetStates visualStates, bool selected);

class DestinationGroup {
public:
    // `logLine` starts the debug line of a choice ("Selected index: ").
    DestinationGroup(ControlHost& host, QQuickItem* parent, std::string logLine);
    ~DestinationGroup();
    DestinationGroup(const DestinationGroup&) = delete;
    DestinationGroup& operator=(const DestinationGroup&) = delete;

    // Keeps `count` boxes, making new ones at the end or deleting the surplus.
    void setCount(int count);
    const std::vector<DestinationBox*>& boxes() const { return m_boxes; }
    // The box a layout places for destination `i`: its tooltip around it, or the destination.
    layout::RenderBox* outer(int i) const;
    std::vector<layout::RenderBox*> outers() const;

    // The destination's "tooltip" (none while it is disabled), shown over destination `i`.
    void setTooltip(int i, const Control& record, bool disabled, const Theme& theme,
                    bool lightScheme);

    // The local index takes the attribute's value whenever the two differ.
    void follow(std::optional<long long> attribute);
    std::optional<int> index() const { return m_index; }
    // Sets the local index without a report.
    void setIndex(std::optional<int> index) { m_index = index; }

    // Shows the local index as selected (an index out of range selects none) and makes it the
    // group's Tab stop; the indicator animates over `animationMs`.
    void show(int animationMs);
    // What a build ends with: the local index follows the attribute, shows with the group's
    // animation, and every destination's look is refreshed (through onStatesChanged).
    void settle(std::optional<long long> attribute);

    // The user chose destination `i`: ignored while the group or the destination is disabled;
    // otherwise the local index becomes `i`, the choice is logged, written to "selectedIndex"
    // and sent as "change" (or handed to `report`).
    void choose(int i);

    bool disabled = false;
    // A destination's interaction states changed (its look is due).
    std::function<void(int)> onStatesChanged;
    // Runs first on every user choice of an enabled destination; returns whether the choice
    // goes on to the local index and the report.
    std::function<bool(int)> beforeChoice;
    // The report of a choice; absent: the default ("selectedIndex" written, "change" sent).
    std::function<void(int)> report;
    int animationMs = 0;

private:
    void moveFocus(int from, int step);

    ControlHost& m_host;
    QQuickItem* m_parent;
    std::string m_logLine;
    std::vector<DestinationBox*> m_boxes;
    std::vector<TooltipBox*> m_tooltips;
    std::optional<int> m_index;
};

} // namespace zarn
