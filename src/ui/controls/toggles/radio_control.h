#pragma once
// The radio: a 20-pixel ring with a dot that grows in while selected, a label on either side,
// colours per state. It belongs to the nearest radio group above it and is selected while its
// own "value" is the group's. A tap, Space, Enter, a screen reader's press or a tap on an
// enclosing list tile selects it (or, when "toggleable", clears the selection of a selected
// radio): the group's "value" is written back and "change" goes out on the group. The arrow
// keys select the next or previous radio of the same group and move the focus to it.

#include <memory>
#include <optional>
#include <string>

#include <QtCore/QVariantAnimation>

#include "core/view_models.h"
#include "decode/mouse_cursor.h"
#include "decode/visual_density.h"
#include "decode/widget_state.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ButtonEvents;

// The group logic is shared with the iOS-style radio, which draws its own look (refreshLook,
// placeDot, missingGroupError) and names itself `logName` in the logs.
class RadioControl : public ControlElement {
public:
    explicit RadioControl(ControlHost& host, std::string logName = "Radio");
    ~RadioControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ToggleBox* toggleBox() const { return m_box; }
    bool selected() const { return m_selected; }
    const std::string& groupId() const { return m_groupId; }

protected:
    virtual void refreshLook();
    virtual void placeDot();
    // What the radio shows without a group above it.
    virtual std::string missingGroupError() const
    {
        return "Radio must be enclosed within RadioGroup";
    }

    ToggleBox* m_box;
    paint::DecoratedBoxItem* m_ring;
    paint::DecoratedBoxItem* m_dot;
    QVariantAnimation m_grow; // the dot, 0 to 1
    ThemePtr m_theme;
    bool m_selected = false;
    ToggleAttributes m_common;
    std::optional<WidgetStateProperty<Color>> m_fill;
    std::optional<Color> m_activeColor;

private:
    void activate();
    // Selects the group value `value` for every radio of this group shown.
    void selectInGroup(const std::string& value);
    void showGroupValue(const std::string& value);
    bool inSameGroup(const RadioControl& other) const;
    bool moveInGroup(int step);

    std::string m_logName;
    std::unique_ptr<ButtonEvents> m_events;
    StoreConnectorPtr<ControlAncestorViewModel> m_group;
    std::string m_groupId;
    std::string m_value;
    std::string m_groupValue;
    bool m_toggleable = false;
    VisualDensity m_density = VisualDensity::standard;
};

} // namespace zarn
