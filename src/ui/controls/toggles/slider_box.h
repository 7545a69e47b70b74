#pragma once
// The box of the slider and the range slider: a horizontal track with one or two round thumbs,
// the active part of the track up to the thumb (between the thumbs), an optional secondary
// part, tick marks for divisions, a state layer and focus ring about the active thumb, and a
// value label over each thumb while it is dragged. A press on the track, a drag, the arrow keys,
// Page Up/Down, Home/End and a screen reader's increment and decrement move a thumb; the box
// reports the start, each change and the end of every such move. The two thumbs of a range never
// cross: a thumb stops where it meets the other.

#include <functional>
#include <optional>
#include <vector>

#include <QtCore/QString>

#include "core/colors.h"
#include "decode/named_choices.h"
#include "decode/shadows.h"
#include "decode/text_style.h"
#include "decode/widget_state.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

class Control;
class SliderBox;
class TextBox;
struct Theme;

struct SliderLook {
    Color activeTrack = 0, inactiveTrack = 0, secondaryTrack = 0;
    Color thumb = 0;
    Color activeTick = 0, inactiveTick = 0;
    Color stateLayer = 0; // already at the state's opacity
    std::optional<Color> focusRing;
    Color labelContainer = 0;
    double thumbElevation = 1;
    Color shadow = 0xFF000000;
    // Another design's geometry (the iOS slider's): the track's height, the thumb's diameter
    // and its shadows in place of the elevation's; absent: the tokens'.
    std::optional<double> trackHeight, thumbSize;
    std::optional<std::vector<BoxShadow>> thumbShadows;
    bool operator==(const SliderLook&) const = default;
};

// A slider's look from the slider tokens in `states` (dragging counts as pressed).
SliderLook sliderTokenLook(const ColorScheme& scheme, WidgetStates states);

// The colours a slider's attributes ("activeColor", "inactiveColor", "thumbColor",
// "secondaryActiveColor", "overlayColor") or its theme set over the tokens'.
struct SliderColors {
    std::optional<Color> active, inactive, thumb, secondary;
    std::optional<WidgetStateProperty<Color>> overlay;

    void read(const Control& control, const Theme& theme);
};

// "divisions": a positive count, else none.
std::optional<int> sliderDivisions(const Control& control);

// The value label's text style: the tokens' label type in their label colour.
TextStyle sliderLabelStyle(const Theme& theme);

class SliderBox : public layout::RenderBox {
    Q_OBJECT
    // What screen readers read through Qt's value interface.
    Q_PROPERTY(double value READ accessibleValue WRITE setAccessibleValue)
    Q_PROPERTY(double minimumValue READ minimum)
    Q_PROPERTY(double maximumValue READ maximum)
    Q_PROPERTY(double stepSize READ keyStep)
public:
    // A slider of `thumbs` thumbs (1, or 2 for a range).
    explicit SliderBox(int thumbs, QQuickItem* parent = nullptr);
    ~SliderBox() override;

    look::InteractionStates& states() const { return *m_states; }

    // The range, min not above max.
    void setRange(double min, double max);
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Equal steps between min and max (absent: any value).
    void setDivisions(std::optional<int> divisions);
    // The thumbs' values as shown (placed within the range; a range's start not after its end).
    void setValues(const std::vector<double>& values);
    const std::vector<double>& values() const { return m_values; }
    void setSecondaryValue(std::optional<double> value);
    void setInteraction(SliderInteraction interaction) { m_interaction = interaction; }
    // The label over each thumb (empty: none), shown while the thumb moves.
    void setLabels(const std::vector<QString>& labels, const TextStyle& style, Color color);
    void setLook(const SliderLook& look);
    // The tokens' look in the box's current states (dragging shows as pressed) under `colors`.
    void setLook(const ColorScheme& scheme, const SliderColors& colors);
    const SliderLook& look() const { return m_look; }

    // A thumb is being moved by the pointer.
    bool isDragging() const { return m_dragging; }
    // The thumb the keyboard moves and the state layer shows on: the last one moved.
    int activeThumb() const { return m_active; }
    // Geometry in box coordinates, for tests and screenshots.
    QRectF trackRect() const;
    QPointF thumbCenter(int thumb) const;
    // The value label of a thumb while it shows, else null.
    TextBox* shownLabel(int thumb) const;

    // The start of a move of `thumb`, each new value, and its end.
    std::function<void(int thumb)> onChangeStart;
    std::function<void(int thumb, double value)> onChange;
    std::function<void(int thumb)> onChangeEnd;
    // The dragging state changed (the look shows it).
    std::function<void()> onDragChanged;

    // An activation of the box (a tap that stayed put: the nearest thumb goes where it went
    // down). The interaction states call it; a control that puts its own activation handler on
    // them calls it from there.
    void tapped();

    double keyStep() const;
    double accessibleValue() const;
    void setAccessibleValue(double value);
    Q_INVOKABLE void accessibleIncreaseAction();
    Q_INVOKABLE void accessibleDecreaseAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double valueAt(double x) const;
    double snapped(double value) const;
    double positionOf(double value) const;
    int nearestThumb(double x) const;
    // Moves `thumb` to `value` (kept from crossing the other thumb) and reports a change.
    void moveThumb(int thumb, double value);
    // A whole move from the keyboard or a screen reader: start, change, end.
    void stepThumb(double to);
    void setDragging(bool dragging);
    void place();

    look::InteractionStates* m_states;
    std::vector<double> m_values;
    double m_min = 0, m_max = 1;
    std::optional<int> m_divisions;
    std::optional<double> m_secondary;
    SliderInteraction m_interaction = SliderInteraction::tapAndSlide;
    SliderLook m_look;
    std::vector<QString> m_labelTexts;
    int m_active = 0;
    bool m_dragging = false;
    int m_dragThumb = -1;
    double m_dragX = 0;
    std::optional<QPointF> m_pointerPress;
    paint::DecoratedBoxItem* m_inactive;
    paint::DecoratedBoxItem* m_secondaryPart;
    paint::DecoratedBoxItem* m_activePart;
    std::vector<paint::DecoratedBoxItem*> m_ticks;
    std::vector<paint::DecoratedBoxItem*> m_thumbs;
    paint::DecoratedBoxItem* m_stateLayer;
    paint::DecoratedBoxItem* m_focusRing;
    std::vector<paint::DecoratedBoxItem*> m_labelBacks;
    std::vector<TextBox*> m_labels;
};

} // namespace zarn
