#pragma once
// The list tile: a leading control, a title with an optional subtitle and a trailing control in
// one row of the Material 3 list item heights (one, two or three lines; dense and visual density
// make it shorter), with the list item's colours, state layers, ripple and focus ring. It takes
// taps when it has a click handler, a url or "toggleInputs" (a tap then operates the first
// checkbox, switch or radio inside it), and sends "click", "long_press", "focus" and "blur".

#include <array>
#include <memory>
#include <optional>

#include "decode/borders.h"
#include "decode/text_style.h"
#include "ui/host/control_element.h"
#include "ui/host/face_content.h"
#include "ui/layout/render_box.h"

namespace zarn {

class ButtonBox;
class ButtonEvents;

// Lays out a tile's parts in a row inside its padding: leading, the title above the subtitle,
// trailing.
class ListTileLayoutBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit ListTileLayoutBox(QQuickItem* parent = nullptr);

    struct Metrics {
        qreal padStart = 16, padEnd = 16;
        qreal minVerticalPadding = 8;
        qreal gap = 16;             // between leading and title, title and trailing
        qreal minLeadingWidth = 24;
        qreal minHeight = 56;
        bool topAligned = false;    // leading and trailing at the top (three lines)
        bool rightToLeft = false;
        bool operator==(const Metrics&) const = default;
    };
    void setMetrics(const Metrics& metrics);
    // Null leaves the part out.
    void setParts(layout::RenderBox* leading, layout::RenderBox* title,
                  layout::RenderBox* subtitle, layout::RenderBox* trailing);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    Metrics m_metrics;
    std::array<layout::RenderBox*, 4> m_parts{};
};

class ListTileControl : public ControlElement {
public:
    explicit ListTileControl(ControlHost& host);
    ~ListTileControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    ButtonBox* buttonBox() const { return m_box; }
    ListTileLayoutBox* layoutBox() const { return m_layout; }

protected:
    // The attribute names a tile reads where they differ between the list tile and the header
    // of an expansion tile, and how the header behaves.
    struct TileNames {
        const char* tileColor = "bgcolor";
        const char* iconColor = "iconColor";
        const char* textColor = "textColor";
        const char* padding = "contentPadding";
        const char* minHeight = "minHeight";
        bool selected = false;     // shows the selected look whatever "selected" says
        bool selectedText = true;  // the selected look recolours the texts, not the icons alone
        bool alwaysTaps = false;   // takes taps whenever it is enabled
        bool sendsClick = true;    // "onclick" and "url" apply
    };
    virtual TileNames tileNames(const Control&) const { return {}; }
    // A tap on an interactive tile, after its inputs were toggled and before url and click.
    virtual void tapped() {}
    // A box of the element's own in the trailing place when no trailing child is given.
    virtual layout::RenderBox* ownTrailing() const { return nullptr; }
    // The colours of the tile's texts and icons in the current state.
    Color iconColorNow() const { return m_iconNow; }
    void refreshLook();
    // After every look change.
    virtual void lookChanged() {}

private:
    void onTap();

    ButtonBox* m_box;
    ListTileLayoutBox* m_layout;
    // leading, title, subtitle, trailing
    std::array<FaceContent, 4> m_faces;
    std::unique_ptr<ButtonEvents> m_events;
    ThemePtr m_theme;
    std::optional<Color> m_tileColor, m_selectedTileColor, m_selectedColor, m_iconColor,
        m_textColor, m_hoverColor, m_focusColor, m_splashColor;
    std::optional<TextStyle> m_titleStyle, m_subtitleStyle, m_edgeStyle;
    std::optional<OutlinedBorder> m_shape;
    double m_minHeight = 56;
    bool m_selected = false;
    bool m_interactive = false;
    bool m_toggleInputs = false;
    bool m_selectedText = true;
    Color m_iconNow = 0;
};

} // namespace zarn
