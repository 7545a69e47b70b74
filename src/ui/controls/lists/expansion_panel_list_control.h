#pragma once
// The expansion panel list: its "expansionpanel" children as panels on an elevated surface, each
// a header with an expand button above its content, opening over 200 ms; panels are separated by
// dividers while closed and by "spacing" around an open one. Toggling panel i writes the panel's
// "expanded" and sends "change" with i.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QtCore/QPointer>

#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn {

class ButtonBox;
class DividerBox;
class ExpansionBox;
class TextBox;

namespace paint {
class DecoratedBoxItem;
}

namespace look {
class InteractionStates;
}

// One panel's header: the header control, then the expand button at the end.
class PanelHeaderBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit PanelHeaderBox(QQuickItem* parent = nullptr);
    void setParts(layout::RenderBox* content, layout::RenderBox* button);
    void setVerticalPadding(qreal padding);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    // The content belongs to its own host, which may go first.
    QPointer<layout::RenderBox> m_content;
    QPointer<layout::RenderBox> m_button;
    qreal m_vertical = 0;
};

// The panels one below the other with their surfaces, dividers and gaps.
class PanelListBox : public layout::RenderBox {
    Q_OBJECT
public:
    struct Panel {
        paint::DecoratedBoxItem* surface = nullptr;
        ExpansionBox* expansion = nullptr;
        DividerBox* divider = nullptr; // above the panel, shown between closed panels
    };
    explicit PanelListBox(QQuickItem* parent = nullptr);
    void setPanels(std::vector<Panel> panels, qreal spacing);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    std::vector<Panel> m_panels;
    qreal m_spacing = 16;
};

class ExpansionPanelListControl : public ControlElement {
public:
    explicit ExpansionPanelListControl(ControlHost& host);
    ~ExpansionPanelListControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    // The expand button of the panel `panelId`, or null.
    ButtonBox* toggleOf(const std::string& panelId) const;

private:
    struct PanelParts;
    PanelParts& partsFor(const std::string& panelId);
    void toggle(const std::string& panelId);
    void refreshToggle(PanelParts& parts);

    PanelListBox* m_box;
    std::unordered_map<std::string, std::unique_ptr<PanelParts>> m_parts;
    std::vector<std::string> m_order;
    ThemePtr m_theme;
    std::optional<Color> m_expandedIconColor;
    bool m_disabled = false;
};

} // namespace zarn
