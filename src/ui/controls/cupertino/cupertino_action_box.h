#pragma once
// A pressable row of an iOS action list (an action sheet's or a context menu's action): its
// content (a child box, or its own text with an optional trailing icon) over a highlight that
// shows while it is pressed, lighter while hovered, with the focus ring for keyboard focus. A
// click, Space or Enter and a screen reader's press run `onPress` unless it is disabled.

#include <functional>
#include <optional>

#include <QtCore/QPointer>
#include <QtCore/QString>

#include "core/colors.h"
#include "decode/icons.h"
#include "decode/text_style.h"
#include "ui/layout/render_box.h"

namespace zarn::paint {
class DecoratedBoxItem;
}

namespace zarn::look {
class InteractionStates;
}

namespace zarn {

class IconBox;
class TextBox;

class CupertinoActionBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit CupertinoActionBox(QQuickItem* parent = nullptr);
    ~CupertinoActionBox() override;

    look::InteractionStates& states() const { return *m_states; }

    // A child box as the content (it belongs to the caller); null: the text below.
    void setContent(layout::RenderBox* content);
    // The text and trailing icon shown without a content box; `centred` places the text in the
    // middle (a sheet), else at the start with the icon at the end (a menu), cut with an ellipsis.
    void setText(const QString& text, const TextStyle& style, Color color, bool centred);
    void setTrailingIcon(const std::optional<IconData>& icon, double size, Color color);
    // Space around the content and the least height.
    void setMetrics(double padX, double padY, double minHeight);
    // The highlight's colour while pressed; hovered shows it at half strength.
    void setHighlight(Color pressed);
    void setFocusRingColor(Color color);
    void setDisabled(bool disabled);
    // Lets go of the content box (its owner is going).
    void releaseContent();

    TextBox* textBox() const { return m_text; }
    bool highlighted() const;

    std::function<void()> onPress;

    Q_INVOKABLE void accessiblePressAction();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void refresh();

    look::InteractionStates* m_states;
    paint::DecoratedBoxItem* m_highlight;
    paint::DecoratedBoxItem* m_ring;
    TextBox* m_text;
    IconBox* m_icon;
    QPointer<layout::RenderBox> m_content;
    bool m_centred = true;
    bool m_hasIcon = false;
    double m_padX = 16, m_padY = 10, m_minHeight = 44, m_iconSize = 20;
    Color m_pressed = 0x1F000000;
    Color m_ringColor = 0xCC007AFF;
};

} // namespace zarn
