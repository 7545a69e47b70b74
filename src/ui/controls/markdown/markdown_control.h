#pragma once
// "markdown": Markdown text rendered into text and layout boxes: headings, paragraphs with
// emphasis, strong, strikethrough, inline code and links, block quotes, bullet, numbered and task
// lists, code blocks, rules and tables. A tap on a link sends "tap_link" with its target (and
// opens it with "autoFollowLinks").

#include <memory>

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <string>
#include <vector>

#include "decode/markdown.h"
#include "decode/markdown_code_theme.h"
#include "decode/markdown_style_sheet.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

class QQuickItem;

namespace zarn {

namespace layout {
class FlexBox;
}
class HighlightView;
class ImageBox;
class TextBox;
struct Theme;

class MarkdownControl : public ControlElement {
public:
    explicit MarkdownControl(ControlHost& host);
    ~MarkdownControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;
    bool readsChildAttributes() const override { return false; }

    // The parsed document the boxes show.
    const MarkdownDocument& document() const { return m_document; }
    // The text boxes of the document, in reading order.
    const std::vector<TextBox*>& textBoxes() const { return m_texts; }
    // The code views of the code blocks, in reading order.
    const std::vector<HighlightView*>& codeViews() const { return m_codeViews; }
    // The image boxes of the images, in reading order.
    const std::vector<ImageBox*>& images() const { return m_images; }
    // The messages of the error elements shown in place of images.
    const std::vector<std::string>& imageErrors() const { return m_errors; }

private:
    class Body;
    struct Style;
    struct Scope;
    void render(const Style& style);
    std::vector<layout::RenderBox*> blocks(const std::vector<MarkdownBlock>& blocks,
                                           const Style& style, const Scope& scope);
    layout::RenderBox* block(const MarkdownBlock& block, const Style& style, const Scope& scope);
    layout::RenderBox* padded(layout::RenderBox* content, const EdgeInsets& padding);
    layout::RenderBox* codeBlock(const MarkdownBlock& block, const Style& style);
    TextBox* text(const std::vector<MarkdownInline>& inlines, const TextStyle& base,
                  TextAlign align, const Style& style);
    layout::RenderBox* inlineBlock(const std::vector<MarkdownInline>& inlines,
                                   const TextStyle& base, TextAlign align, const Style& style);
    layout::RenderBox* image(const MarkdownInline& image, const Style& style);
    layout::RenderBox* errorElement(const std::string& message);
    // Makes `box` selectable as the control is, reporting taps and selection changes.
    void watchText(TextBox* box);
    layout::RenderBox* list(const MarkdownBlock& list, const Style& style, const Scope& scope);
    layout::RenderBox* table(const MarkdownBlock& table, const Style& style);
    template <typename Box, typename... Args> Box* make(Args... args);
    void clear();
    void linkTapped(const std::string& target);

    layout::FlexBox* m_box;
    Body* m_body;
    QColor m_selectionColor;
    std::string m_value;
    MarkdownExtensionSet m_extensions = MarkdownExtensionSet::none;
    bool m_parsed = false;
    MarkdownDocument m_document;
    // The boxes of the shown document, each made before the boxes inside it.
    std::vector<QQuickItem*> m_made;
    std::vector<TextBox*> m_texts;
    std::vector<HighlightView*> m_codeViews;
    std::vector<ImageBox*> m_images;
    std::vector<std::string> m_errors;
    AssetLocation m_imageDir;
    // The "error" child's box, shown in place of the first image that fails to load.
    QPointer<layout::RenderBox> m_errorChild;
    bool m_errorChildTaken = false;
    std::vector<std::string> m_links;
    bool m_selectable = false;
    bool m_autoFollowLinks = false;
    std::string m_linkTarget;
    bool m_softLineBreak = false;
    StoreConnectorPtr<PageArgsModel> m_pageArgs;
};

} // namespace zarn
