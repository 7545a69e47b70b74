#pragma once
// The Material 3 search bar and its search view. The bar is a pill with a leading control
// ("barLeading"), the text with its hint ("barHintText") and trailing controls ("barTrailing");
// a tap on it opens the view: under the bar (docked) or over the whole window ("fullScreen"),
// with a header of its own (leading, the same text, trailing), a divider and the suggestions
// ("controls"). Both texts are one value: every change writes "value" back and, with
// "onChange", sends "change"; Enter sends "submit" ("onSubmit"). "onTap" and "onTapOutsideBar"
// gate "tap" and "tapOutsideBar"; focus changes send "focus" and "blur". The "focus" and "blur"
// tokens move the focus; the methods "openView" and "closeView" (with its "text") open and
// close the view after the frame, clearing "method". The bar's elevation, shape, padding, text
// styles, colours and border side follow its state (hovered, focused) where given per state;
// the view takes its own elevation, shape, side, surface tint and text styles.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include "decode/box_decoration.h"
#include "decode/widget_state.h"
#include "ui/controls/inputs/input_decoration_box.h"
#include "ui/host/control_element.h"

namespace zarn {

class DividerBox;
namespace paint {
class DecoratedBoxItem;
}
class TextBox;
class TextEditorBox;
namespace layout {
class FlexBox;
}

class SearchBarControl : public QObject, public ControlElement {
    Q_OBJECT
public:
    explicit SearchBarControl(ControlHost& host);
    ~SearchBarControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    InputDecorationBox* bar() const { return m_bar; }
    // The bar's container with its shadow and border.
    paint::DecoratedBoxItem* barSurface() const { return m_barSurface; }
    TextEditorBox* barEditor() const { return m_barEditor; }
    TextEditorBox* viewEditor() const { return m_viewEditor; }
    bool isViewOpen() const { return m_open; }
    void openView();
    void closeView(std::optional<QString> text = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TextEditorBox* makeEditor();
    void edited(const QString& text, TextEditorBox* from);
    void textChanged(const QString& text);
    void runMethod(const std::string& text);
    void refreshLook();
    void send(const char* name, std::optional<std::string> data = std::nullopt);

    InputDecorationBox* m_bar;
    InputDecorationBox* m_header;
    TextEditorBox* m_barEditor = nullptr;
    TextEditorBox* m_viewEditor = nullptr;
    layout::FlexBox* m_barTrailing;
    layout::FlexBox* m_viewTrailing;
    TextBox* m_barHint;
    TextBox* m_viewHint;
    DividerBox* m_divider;
    std::vector<layout::RenderBox*> m_suggestions;
    layout::RenderBox* m_barLeading = nullptr;
    layout::RenderBox* m_viewLeading = nullptr;
    ThemePtr m_theme;
    std::string m_lastValue;
    std::optional<std::string> m_focusToken, m_blurToken;
    std::string m_lastMethod;
    bool m_fullScreen = false;
    bool m_onChange = false, m_onSubmit = false, m_onTap = false, m_onTapOutside = false;
    bool m_open = false;
    bool m_focused = false;
    bool m_built = false;
    bool m_disabled = false;
    void placeShadow();

    paint::DecoratedBoxItem* m_barSurface;
    BoxDecoration m_barDecoration;
    std::optional<BorderRadius> m_barShapeRadius;
    bool m_hovered = false;
    std::optional<WidgetStateProperty<double>> m_barElevation;
    std::optional<WidgetStateProperty<OutlinedBorder>> m_barShape;
    std::optional<WidgetStateProperty<EdgeInsets>> m_barPadding;
    std::optional<WidgetStateProperty<TextStyle>> m_barTextStyle, m_barHintStyle;
    std::optional<WidgetStateProperty<Color>> m_barColor, m_barShadowColor, m_barTintColor,
        m_barOverlayColor;
    std::optional<WidgetStateBorderSide> m_barSide;
    std::optional<double> m_viewElevation;
    std::optional<OutlinedBorder> m_viewShape;
    std::optional<BorderSide> m_viewSide;
    std::optional<Color> m_viewTintColor;
    std::optional<TextStyle> m_viewHintStyle, m_viewHeaderStyle;
    std::optional<Color> m_viewColor, m_dividerColor;
    std::optional<double> m_viewHeaderHeight;
    std::optional<BoxConstraints> m_viewConstraints;
};

} // namespace zarn
