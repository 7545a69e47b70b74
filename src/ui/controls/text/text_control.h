#pragma once
// The text control: plain or rich text (its "textspan" children), styled by a theme role or a
// JSON style with single-value overrides, wrapped, cut to a number of lines with an ellipsis, and
// optionally selectable, reporting every selection change.

#include <string>
#include <vector>

#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

namespace zarn {

class TextBox;
struct InlineSpan;
struct TextSelectionChange;

// The data of a "selection_change" event: the selection `change` inside `text`, as JSON text.
std::string textSelectionEventData(const std::string& text, const TextSelectionChange& change);

class TextControl : public ControlElement {
public:
    explicit TextControl(ControlHost& host);
    ~TextControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    TextBox* textBox() const { return m_box; }

private:
    // What a span does when tapped or hovered; indexed like TextRun::span.
    struct SpanAction {
        std::string id;
        std::string url;
        std::string urlTarget;
        bool click = false;
        bool enter = false;
        bool exit = false;
    };

    void spanTapped(int span);
    void spanEntered(int span);
    void spanExited(int span);
    void selectionChanged(const TextSelectionChange& change);

    TextBox* m_box;
    StoreConnectorPtr<ControlTreeViewModel> m_tree;
    std::vector<SpanAction> m_spanActions;
    std::string m_value;
};

} // namespace zarn
