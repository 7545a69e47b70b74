#pragma once
// The app bar at the top of a view or pagelet: a leading control (or, when there is none, the
// implied button: the menu button that opens the start drawer, else the back button that pops
// the view), the title, the trailing actions, on a surface that changes colour (and elevation)
// while content scrolls under it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>

#include "decode/text_style.h"
#include "theme/theme.h"
#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn {

class ButtonBox;
class ScaffoldBox;
class ScrollViewBox;

// What the view or pagelet around the bar tells it.
struct AppBarFrame {
    // The scaffold the bar tops (its drawers) and the scroll view of its body.
    QPointer<ScaffoldBox> scaffold;
    QPointer<ScrollViewBox> body;
    // The view is not the first page of its navigator, and how it was presented.
    bool canPop = false;
    bool fullscreenDialog = false;
    // Pops the top view (the navigator sends "view_pop").
    std::function<void()> pop;
};

// A bar's surface raised by `elevation`: `color` with the surface tint laid over it (the bar's
// "surfaceTintColor", else `themeTint`), and the colour of its shadow (its "shadowColor", else
// `themeShadow`; none: Material 3 bars cast a shadow only in a colour that is asked for).
struct RaisedSurface {
    Color color = 0;
    std::optional<Color> shadowColor;
};
RaisedSurface raisedBarSurface(const Control& bar, const ColorScheme& scheme, Color color,
                               double elevation, std::optional<Color> themeTint,
                               std::optional<Color> themeShadow);

class AppBarBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit AppBarBox(QQuickItem* parent = nullptr);
    ~AppBarBox() override;

    struct Parts {
        layout::RenderBox* leading = nullptr;
        layout::RenderBox* title = nullptr;
        std::vector<layout::RenderBox*> actions;
    };
    // The boxes belong to their hosts (or to the control); they are detached, not deleted.
    void setParts(const Parts& parts);
    struct Geometry {
        double height = 56;
        double leadingWidth = 56;
        double titleSpacing = 16;
        bool centerTitle = false;
        bool rightToLeft = false;
        bool operator==(const Geometry&) const = default;
    };
    void setGeometry(const Geometry& geometry);
    void setSurface(Color color, const std::vector<BoxShadow>& shadows, double radius);
    void setToolbarOpacity(double opacity);
    // Whether the bar clips what it holds; absent: only while it casts no shadow.
    void setClipContent(std::optional<bool> clip);
    // Screen readers find the title as a heading (the title's text is its name) unless excluded.
    void setTitleIsHeading(bool heading);
    QQuickItem* titleHeading() const { return m_heading; }

    // Actions that found no room in the last layout (hidden).
    int hiddenActions() const { return m_hiddenActions; }

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void refreshHeading();

    QQuickItem* m_toolbar;
    // Holds the title: the heading screen readers see.
    QQuickItem* m_heading;
    paint::DecoratedBoxItem* m_surface;
    std::optional<bool> m_clip;
    bool m_shadows = false;
    bool m_titleIsHeading = true;
    Parts m_parts;
    Geometry m_geometry;
    int m_hiddenActions = 0;
};

class AppBarControl : public ControlElement {
public:
    explicit AppBarControl(ControlHost& host);
    ~AppBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    // Set by the view or pagelet after it placed the bar.
    void setFrame(const AppBarFrame& frame);

    AppBarBox* barBox() const { return m_box; }
    // The implied leading button, when one shows.
    ButtonBox* impliedButton() const { return m_implied; }
    bool isScrolledUnder() const { return m_scrolledUnder; }

private:
    enum class Implied { none, menu, back, close };
    Implied impliedKind() const;
    void updateImplied();
    void refreshImpliedLook();
    void refreshSurface();
    void placeParts();
    std::shared_ptr<const TextStyle> keepStyle(std::shared_ptr<const TextStyle>& slot,
                                               const TextStyle& style);

    AppBarBox* m_box;
    ButtonBox* m_implied = nullptr;
    Implied m_impliedKind = Implied::none;
    AppBarFrame m_frame;
    QMetaObject::Connection m_scrollConnection;
    ThemePtr m_theme;
    ControlPtr m_control;
    bool m_hasLeading = false;
    bool m_disabled = false;
    bool m_scrolledUnder = false;
    layout::RenderBox* m_leading = nullptr;
    layout::RenderBox* m_title = nullptr;
    std::vector<layout::RenderBox*> m_actions;
    std::shared_ptr<const TextStyle> m_titleStyle, m_toolbarStyle;
    Color m_foreground = 0xFF1D1B20;
};

} // namespace zarn
