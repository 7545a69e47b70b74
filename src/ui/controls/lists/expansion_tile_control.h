#pragma once
// The expansion tile: a list tile header that opens and closes the controls below it (over
// 200 ms), its arrow turning with it; "change" reports each expansion and collapse. The expanded
// state lives here and starts from "initiallyExpanded"; without "maintainState" the controls are
// unmounted while closed.

#include "ui/controls/lists/list_tile_control.h"

namespace zarn {

class ExpansionBox;
class IconBox;

namespace layout {
class FlexBox;
class PaddingBox;
} // namespace layout

class ExpansionTileControl : public ListTileControl {
public:
    explicit ExpansionTileControl(ControlHost& host);
    ~ExpansionTileControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ExpansionBox* expansionBox() const { return m_expansion; }
    bool expanded() const { return m_expanded; }

protected:
    TileNames tileNames(const Control& control) const override;
    void tapped() override;
    layout::RenderBox* ownTrailing() const override;
    void lookChanged() override;

private:
    ExpansionBox* m_expansion;
    layout::PaddingBox* m_padding;
    layout::FlexBox* m_column;
    IconBox* m_arrow;
    bool m_built = false;
    bool m_expanded = false;
    bool m_maintainState = false;
    bool m_showArrow = true;
    bool m_notify = false;
};

} // namespace zarn
