/*
 * Turns a text control's attributes and child spans into styled runs for a TextBox, and sends the
 * box's pointer and selection callbacks back as control events. Each build resolves one effective
 * style, flattens the span tree into numbered runs and fills m_spanActions under the same numbers.
 * The box later reports just a span number, which is looked up there to find the id, link and
 * events concerned. Spans come from a view of the control's subtree, which asks the host for
 * another build when it changes.
 */
#include "ui/controls/text/text_control.h"

#include <nlohmann/json.hpp>


#include "core/colors.h"
#include "core/debug_log.h"
#include "core/decode_error.h"
#include "core/zarn_control_backend.h"
#include "services/links.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_format.h"
#include "ui/controls/text/text_styles.h"

namespace zarn {

namespace {

// Adds the runs of `spans` (and their child spans) over `parentStyle`, numbering the spans in
// the order they appear.
void addSpanRuns(const std::vector<InlineSpan>& spans, const TextStyle& parentStyle,
                 std::vector<TextRun>& runs, std::vector<TextSpanInput>& inputs,
                 std::vector<std::pair<const InlineSpan*, int>>& order)
{
    // Numbers run depth first, parent before children: spans A (with child B) and C get 0, 1 and
    // 2. A child's text carries the child's number, not its parent's.
    for (const InlineSpan& span : spans) {
        const int index = int(inputs.size());
        inputs.push_back(TextSpanInput{span.hasTap(), span.showsHand(), span.sendsEnter(),
                                       span.sendsExit()});
        // These pointers lead into the caller's span tree, so it must stay alive and unchanged
        // while `order` is in use.
        order.emplace_back(&span, index);
        const TextStyle style = span.style ? parentStyle.merge(*span.style) : parentStyle;
        // A span without text still keeps its number and passes its style on to its children; it
        // just adds no run.
        if (!span.text.empty())
            runs.push_back(TextRun{QString::fromStdString(span.text), style, index});
        addSpanRuns(span.children, style, runs, inputs, order);
    }
}

} // namespace

TextControl::TextControl(ControlHost& host) : ControlElement(host), m_box(new TextBox())
{
    m_box->onSpanTap = [this](int span) { spanTapped(span); };
    m_box->onSpanEnter = [this](int span) { spanEntered(span); };
    m_box->onSpanExit = [this](int span) { spanExited(span); };
    m_box->onSelectionChanged = [this](const TextSelectionChange& change) {
        selectionChanged(change);
    };
    // A plain click sends the same event name as a real selection, but without a payload.
    m_box->onSelectableTap = [this] {
        backend().triggerControlEvent(controlId(), "selection_change");
    };
}

TextControl::~TextControl()
{
    // The tree view goes first: its callback asks for a rebuild, and a build writes to the box
    // deleted next.
    m_tree.reset();
    delete m_box;
}

layout::RenderBox* TextControl::box() const
{
    return m_box;
}

void TextControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Text build: ", controlId());
    const Theme& theme = themeOf(context);
    const ColorScheme* scheme = &theme.colorScheme;
    const bool disabled = context.parentDisabled || control.isDisabled();

    // Spans live in the subtree; only a text with children follows it.
    if (!model.children.empty() && !m_tree) {
        // Created once and kept across builds. Its callback only requests a rebuild; the spans
        // themselves are read from value() below, and until there is a value the text shows
        // without them.
        m_tree = ZarnStoreMixin::withControlTree(services().store(), controlId(),
                                                 [this](const ControlTreeViewModel&) {
                                                     host().rebuild();
                                                 });
    } else if (model.children.empty()) {
        m_tree.reset();
    }
    std::vector<InlineSpan> spans;
    if (m_tree && m_tree->value())
        spans = parseTextSpans(scheme, *m_tree->value(), disabled, true);

    m_value = control.attrString("value", "");
    const std::optional<std::string> semanticsLabel = control.attrString("semanticsLabel");
    const bool noWrap = control.attrBool("noWrap", false);
    const long long maxLines = control.attrInt("maxLines", 0);

    // The style: a theme role or JSON in "style", merged over the role in "theme_style".
    std::optional<TextStyle> style;
    if (const std::string* text = control.findAttr("style")) {
        style = getTextStyle(theme, *text);
        if (!style) {
            try {
                style = parseTextStyle(scheme, control, "style");
            } catch (const DecodeError& error) {
                // A style that can't be decoded is logged and treated as absent, so the text still
                // shows in its remaining styles.
                debugLog("Text ", controlId(), ": ignoring style: ", error.what());
                style.reset();
            }
        }
    }
    if (const std::string* name = control.findAttr("theme_style")) {
        if (auto themeStyle = getTextStyle(theme, *name))
            style = style ? themeStyle->merge(*style) : *themeStyle;
    }
    // Text inherits the ambient style: the body-medium role, or what an ancestor sets over it.
    TextStyle effective = theme.textTheme.bodyMedium;
    if (context.defaultTextStyle)
        effective = effective.merge(*context.defaultTextStyle);
    if (style)
        effective = effective.merge(*style);

    // Single attributes come after all merges, so they win over the theme, the ambient style and
    // "style" alike.
    if (auto size = control.attrDouble("size"))
        effective.fontSize = *size;
    if (const std::string* weight = control.findAttr("weight")) {
        if (auto value = getFontWeight(*weight))
            effective.fontWeight = *value;
        // A weight such as "w550" also sets the "wght" axis to 550. This replaces the whole list
        // of variations that the merged styles brought along.
        if (!weight->empty() && weight->front() == 'w')
            effective.fontVariations = std::vector<FontVariation>{
                {"wght", parseDouble(std::string_view(*weight).substr(1), 0.0)}};
    }
    if (control.attrBool("italic", false))
        effective.fontStyle = FontStyle::italic;
    if (auto family = control.attrString("fontFamily"))
        effective.fontFamily = *family;
    if (auto color = attrColor(control, "color", scheme))
        effective.color = *color;
    if (auto bgcolor = attrColor(control, "bgcolor", scheme))
        effective.backgroundColor = *bgcolor;

    TextParagraph paragraph;
    paragraph.align =
        *parseTextAlign(choiceText(control.findAttr("textAlign")),
                        context.defaultTextAlign.value_or(TextAlign::start));
    paragraph.overflow =
        *parseTextOverflow(choiceText(control.findAttr("overflow")), TextOverflow::clip);
    paragraph.softWrap = !noWrap;
    // Clamped before narrowing to int; zero and negative values become 0, which means no limit. So
    // -3 gives 0, 5 gives 5 and 5000000 gives 1048576.
    paragraph.maxLines = maxLines > 0 ? int(std::min<long long>(maxLines, 1 << 20)) : 0;
    paragraph.lineHeight = effective.height;
    paragraph.rightToLeft = rightToLeft(control, context);

    const QColor defaultColor = toQColor(effective.color.value_or(theme.colorScheme.onSurface.value_or(0xFF1D1B20)));
    std::vector<TextRun> runs;
    // The control's own value comes first, even when empty, and has no span, so it reacts to no
    // taps or hovering.
    runs.push_back(TextRun{QString::fromStdString(m_value), effective, -1});
    std::vector<TextSpanInput> inputs;
    std::vector<std::pair<const InlineSpan*, int>> order;
    addSpanRuns(spans, effective, runs, inputs, order);
    m_spanActions.assign(inputs.size(), SpanAction{});
    // Copies the strings out, since `spans` ends with this build while taps arrive later. A span
    // that isn't interactive gets no link and no click.
    for (const auto& [span, index] : order)
        m_spanActions[index] = SpanAction{span->id, span->interactive ? span->url : std::string(),
                                          span->urlTarget.value_or(std::string()),
                                          span->interactive && span->onClick, span->sendsEnter(),
                                          span->sendsExit()};

    const bool selectable = control.attrBool("selectable", false);
    m_box->setSelectable(selectable);
    if (selectable) {
        QColor selection = toQColor(theme.colorScheme.primary.value_or(0xFF6750A4));
        // Replaces the alpha of the theme colour, so the selection is 40% opaque whatever the
        // theme gives.
        selection.setAlphaF(0.4f);
        m_box->setSelectionColor(selection);
    }
    // Both lists are moved from here on, so anything that needs their contents or size, such as
    // m_spanActions, has to be filled earlier.
    m_box->setContent(std::move(runs), paragraph, defaultColor);
    m_box->setSpanInputs(std::move(inputs));
    // An empty name also clears a label left by an earlier build.
    m_box->setAccessibleName(semanticsLabel ? QString::fromStdString(*semanticsLabel) : QString());
}

void TextControl::spanTapped(int span)
{
    // Also covers a number that outlived a rebuild with fewer spans.
    if (span < 0 || span >= int(m_spanActions.size()))
        return;
    // A copy, because a build refills m_spanActions and a reference would dangle if opening the
    // link led to one before the click is sent.
    const SpanAction action = m_spanActions[span];
    debugLog("TextSpan ", action.id, " clicked!");
    // Through the one opener that refuses unsafe addresses, as buttons' links do.
    if (!action.url.empty())
        openWebBrowser(action.url, action.urlTarget);
    // A span with both a link and a click handler does both, link first.
    if (action.click)
        backend().triggerControlEvent(action.id, "click", "");
}

void TextControl::spanEntered(int span)
{
    if (span < 0 || span >= int(m_spanActions.size()) || !m_spanActions[span].enter)
        return;
    debugLog("TextSpan ", m_spanActions[span].id, " entered!");
    backend().triggerControlEvent(m_spanActions[span].id, "enter", "");
}

void TextControl::spanExited(int span)
{
    if (span < 0 || span >= int(m_spanActions.size()) || !m_spanActions[span].exit)
        return;
    debugLog("TextSpan ", m_spanActions[span].id, " exited!");
    backend().triggerControlEvent(m_spanActions[span].id, "exit", "");
}

// Base is where the selection began and extent where it ended, so a backward drag from 7 to 3
// gives start 3, end 7 and "normalized" false. Equal offsets give "collapsed", and a negative one
// makes "valid" false.
std::string textSelectionEventData(const std::string& text, const TextSelectionChange& change)
{
    // Offsets count UTF-16 units of the shown text, as the Python side counts characters of
    // the basic plane.
    const int start = std::min(change.baseOffset, change.extentOffset);
    const int end = std::max(change.baseOffset, change.extentOffset);
    const nlohmann::ordered_json data = {
        {"text", text},
        {"start", start},
        {"end", end},
        {"base_offset", change.baseOffset},
        {"extent_offset", change.extentOffset},
        {"affinity", "downstream"},
        {"directional", change.cause == "drag"},
        {"collapsed", start == end},
        {"valid", start >= 0 && end >= 0},
        {"normalized", change.baseOffset <= change.extentOffset},
        {"cause", change.cause.isEmpty() ? std::string("unknown") : change.cause.toStdString()},
    };
    return data.dump();
}

void TextControl::selectionChanged(const TextSelectionChange& change)
{
    backend().triggerControlEvent(controlId(), "selection_change",
                                  textSelectionEventData(m_value, change));
}

} // namespace zarn
