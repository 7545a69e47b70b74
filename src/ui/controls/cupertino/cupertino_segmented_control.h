#pragma once
// The two iOS-style segmented controls: "cupertinosegmentedbutton" (outlined segments, the
// selected one filled) and "cupertinoslidingsegmentedbutton" (segments on a grey track with a
// white thumb that slides to the selected one). The segments are the visible children, keyed
// by their index, in equal widths; fewer than two show the error element. "selectedIndex"
// selects; a tap, Space or Enter on another segment (or the arrow keys across them) writes
// "selectedIndex" back and sends "change" with the index.

#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QVariantAnimation>

#include "core/colors.h"
#include "decode/edge_insets.h"
#include "decode/text_style.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ButtonBox;

// Segments in equal cells over a background, with the selected one marked by a thumb.
class CupertinoSegmentsBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit CupertinoSegmentsBox(QQuickItem* parent = nullptr);
    ~CupertinoSegmentsBox() override;

    // Keeps `count` segment buttons, made or dropped at the end.
    void setCount(std::size_t count);
    std::size_t count() const { return m_segments.size(); }
    ButtonBox* segment(std::size_t i) const { return m_segments[i]; }
    void setPadding(EdgeInsets padding);
    // The background (absent: none), its outline, the corner radius; the thumb under the
    // selected cell (absent: none) inset by `thumbInset`, with its shadows.
    struct Look {
        std::optional<Color> background;
        std::optional<BorderSide> outline;
        double radius = 0;
        std::optional<Color> thumb;
        double thumbInset = 0;
        double thumbRadius = 0;
        bool thumbShadow = false;
        double minHeight = 28;
        bool operator==(const Look&) const = default;
    };
    void setLook(const Look& look);
    // The selected cell, where the thumb goes (sliding when `animate`).
    void setSelected(std::optional<std::size_t> index, bool animate);
    // The cell rectangle of segment `i` and the thumb's current rectangle, in box coordinates.
    QRectF cellRect(std::size_t i) const;
    QRectF thumbRect() const;

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void placeThumb();

    std::vector<ButtonBox*> m_segments;
    paint::DecoratedBoxItem* m_background;
    paint::DecoratedBoxItem* m_thumb;
    QQuickItem* m_shadow;
    EdgeInsets m_padding;
    Look m_look;
    std::vector<QRectF> m_cells;
    std::optional<std::size_t> m_selected;
    QVariantAnimation m_slide; // the thumb's left edge
};

class CupertinoSegmentedControl : public ControlElement {
public:
    enum class Kind { outlined, sliding };
    CupertinoSegmentedControl(ControlHost& host, Kind kind);
    ~CupertinoSegmentedControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CupertinoSegmentsBox* segmentsBox() const { return m_box; }
    std::optional<std::size_t> selectedIndex() const { return m_selected; }

private:
    void choose(std::size_t index);
    void refreshLook();
    // The colour of segment `i`'s content.
    Color contentColor(std::size_t i) const;

    Kind m_kind;
    CupertinoSegmentsBox* m_box;
    ThemePtr m_theme;
    std::optional<std::size_t> m_selected;
    // The record's "selectedIndex" last read: a new one selects, the same one leaves a choice
    // made here until the record follows.
    std::optional<long long> m_recordIndex;
    // The text style handed to each segment's content, kept while it stays the same.
    std::vector<std::shared_ptr<const TextStyle>> m_styles;
    bool m_disabled = false;
    std::optional<Color> m_borderColor, m_selectedColor, m_unselectedColor, m_clickColor,
        m_thumbColor, m_bgColor;
};

class CupertinoSegmentedButtonControl : public CupertinoSegmentedControl {
public:
    explicit CupertinoSegmentedButtonControl(ControlHost& host)
        : CupertinoSegmentedControl(host, Kind::outlined)
    {
    }
};

class CupertinoSlidingSegmentedButtonControl : public CupertinoSegmentedControl {
public:
    explicit CupertinoSlidingSegmentedButtonControl(ControlHost& host)
        : CupertinoSegmentedControl(host, Kind::sliding)
    {
    }
};

} // namespace zarn
