/*
 * Shows a code block as plain text at once and restyles it when the highlighter answers.
 * setSettings() works out the root style and the frame from the settings and the code theme, then
 * calls show() with the cached result, or with null followed by a request. show() reads the
 * current settings, so an answer that comes later is styled by the settings in force at that time.
 */
#include "ui/controls/markdown/highlight_view.h"

#include <cmath>

#include "core/debug_log.h"
#include "ui/controls/text/text_box.h"
#include "ui/controls/text/text_format.h"
#include "ui/host/layout_conversions.h"

namespace zarn {

namespace {

// The width of a block whose parent leaves the width unbounded.
constexpr qreal kUnboundedWidth = 10000;

} // namespace

HighlightView::HighlightView(QQuickItem* parent) : ContainerBox(parent), m_text(new TextBox)
{
    setChild(m_text);
}

HighlightView::~HighlightView()
{
    // Detached before it is deleted, so the container is not left holding a deleted child.
    setChild(nullptr);
    delete m_text;
}

void HighlightView::setSettings(HighlightViewSettings settings)
{
    m_settings = std::move(settings);
    // Replaced before the lookup, so the cache key, the stale check and the shown text all use the
    // same code. The width is fixed: a tab after one character also becomes eight spaces, not
    // seven.
    m_settings.code.replace(u'\t', QStringLiteral("        "));
    const auto root = m_settings.theme.find("root");
    const TextStyle* themeRoot = root != m_settings.theme.end() ? &root->second : nullptr;

    // The code style over the theme's root colour, keeping the root colour where the theme has
    // one: a dark code theme stays legible under a light page's text colour.
    m_root.color = themeRoot && themeRoot->color ? themeRoot->color : m_settings.text;
    m_root.fontFamily = "monospace";
    m_root = m_root.merge(m_settings.codeStyle);
    if (themeRoot && themeRoot->color)
        m_root.color = themeRoot->color;
    // The frame below paints the background; one in the style would be painted again behind the
    // text.
    m_root.backgroundColor.reset();

    ContainerLook look;
    look.padding = toMargins(m_settings.padding);
    BoxDecoration background;
    background.color = themeRoot && themeRoot->backgroundColor ? *themeRoot->backgroundColor
                                                               : m_settings.background;
    background.borderRadius = m_settings.decoration.borderRadius;
    look.decoration = background;
    setLook(look);

    m_text->setSelectable(m_settings.selectable);
    m_result.reset();
    CodeHighlighter& highlighter = CodeHighlighter::instance();
    // With a cached result, `highlighted` is emitted before setSettings() returns.
    if (HighlightResultPtr result = highlighter.cached(m_settings.language, m_settings.code)) {
        show(std::move(result));
        return;
    }
    show(nullptr);
    // Passing `this` as the context drops the answer if the view is destroyed first.
    highlighter.highlight(m_settings.language, m_settings.code, this,
                          [this, language = m_settings.language,
                           code = m_settings.code](HighlightResultPtr result) {
                              // An answer for code shown before the last settings is stale.
                              if (language == m_settings.language && code == m_settings.code)
                                  show(std::move(result));
                          });
}

void HighlightView::show(HighlightResultPtr result)
{
    TextParagraph paragraph;
    paragraph.softWrap = true;
    const QColor color = toQColor(m_root.color.value_or(m_settings.text));
    if (!result) {
        QString code = m_settings.code;
        code.replace(u'\n', QChar::LineSeparator);
        m_text->setText(code, m_root, paragraph, color);
        return;
    }
    if (result->plain && !m_settings.language.isEmpty())
        debugLog("Code block: unknown language \"", m_settings.language.toStdString(),
                 "\", shown as plain text");
    m_result = result;
    m_text->setContent(highlightedRuns(*result, m_settings.theme, m_root), paragraph, color);
    // Emitted last, so a listener already finds the result and the styled text in place.
    emit highlighted();
}

QSizeF HighlightView::performLayout(const layout::BoxConstraints& constraints)
{
    // Minimum and maximum are set alike, so the block is exactly this wide instead of stretching
    // to infinity.
    if (!std::isfinite(constraints.maxW)) {
        layout::BoxConstraints wide = constraints;
        wide.minW = wide.maxW = kUnboundedWidth;
        return ContainerBox::performLayout(wide);
    }
    return ContainerBox::performLayout(constraints);
}

} // namespace zarn
