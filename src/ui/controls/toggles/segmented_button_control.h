#pragma once
// The segmented button: a row (or column) of outlined segments of equal size that share their
// outline, each with an icon and a label from its "icon" and "label" slots, the selected ones
// filled and marked with a check (the "selectedIcon" slot's icon, or none without
// "showSelectedIcon"). Single or multiple choice, with or without an empty selection; a change
// writes "selected" back as the JSON text of the selected values and sends "change" with it.
// A selection the choice rules forbid shows the error element with the rule.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "decode/button_style.h"
#include "decode/icons.h"
#include "decode/named_choices.h"
#include "ui/host/control_element.h"

namespace zarn {

namespace layout {
class FlexBox;
class MultiChildBox;
}

class ButtonBox;
class ButtonEvents;
class FaceContent;
class TooltipBox;

class SegmentedButtonControl : public ControlElement {
public:
    explicit SegmentedButtonControl(ControlHost& host);
    ~SegmentedButtonControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    // The box of the segment whose "value" is `value`, or null.
    ButtonBox* segmentBox(const std::string& value) const;
    const std::vector<std::string>& selected() const { return m_selected; }

private:
    struct Segment;
    void tapped(const std::string& value);
    void refreshSegment(Segment& segment);
    void arrangeFace(Segment& segment);
    void dropSegment(Segment& segment, bool deleteBox);

    layout::MultiChildBox* m_box;
    std::map<std::string, std::unique_ptr<Segment>> m_segments; // by segment id
    std::vector<Segment*> m_order;
    ThemePtr m_theme;
    std::vector<std::string> m_selected;
    std::optional<ButtonStyle> m_style;
    std::optional<IconData> m_selectedIcon;
    Axis m_direction = Axis::horizontal;
    bool m_allowEmpty = false;
    bool m_allowMultiple = false;
    bool m_showSelectedIcon = true;
    bool m_disabled = false;
};

} // namespace zarn
