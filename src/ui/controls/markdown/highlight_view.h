#pragma once
// The code view of a markdown code block: the code in the monospace code style on the code
// theme's background (else the theme's highest surface container), inside the code-block padding
// and corners, its runs styled by the code theme once the highlighter has read them. Until then,
// and for a language the highlighter does not know, the code shows plain in the root colours.

#include <QtCore/QString>

#include "decode/box_decoration.h"
#include "decode/edge_insets.h"
#include "decode/markdown_code_theme.h"
#include "ui/controls/layout/container_box.h"
#include "ui/controls/markdown/code_highlighter.h"

namespace zarn {

class TextBox;

struct HighlightViewSettings {
    // Tabs become 8 spaces.
    QString code;
    // "" lets the highlighter detect it.
    QString language;
    MarkdownCodeTheme theme;
    EdgeInsets padding;
    BoxDecoration decoration; // only its corner radius counts
    TextStyle codeStyle;
    bool selectable = false;
    // The theme's colours under a code theme without "root" colours.
    Color text = 0xFF49454F;
    Color background = 0xFFE6E0E9;
};

class HighlightView : public ContainerBox {
    Q_OBJECT
public:
    explicit HighlightView(QQuickItem* parent = nullptr);
    ~HighlightView() override;

    void setSettings(HighlightViewSettings settings);
    TextBox* textBox() const { return m_text; }
    // The style of text outside every highlight class.
    const TextStyle& rootStyle() const { return m_root; }
    // The highlighter's result is shown (plain or styled).
    bool isHighlighted() const { return m_result != nullptr; }
    // The language highlighted in: the one asked for or the one detected.
    QString highlightedLanguage() const { return m_result ? m_result->language : QString(); }

signals:
    void highlighted();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    void show(HighlightResultPtr result);

    TextBox* m_text;
    HighlightViewSettings m_settings;
    TextStyle m_root;
    HighlightResultPtr m_result;
};

} // namespace zarn
