#include "ui/controls/inputs/search_bar_control.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QCoreApplication>
#include <QtGui/QAccessible>
#include <QtGui/QMouseEvent>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "core/debug_log.h"
#include "core/json_reader.h"
#include "core/zarn_control_backend.h"
#include "decode/box_constraints.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/inputs/text_editor_box.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/flex_box.h"
#include "ui/look/accessibility.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kBar = "search-bar";
constexpr const char* kView = "search-view";

layout::FlexBox* trailingRow()
{
    auto* row = new layout::FlexBox();
    row->setDirection(layout::Axis::Horizontal);
    row->setSpacing(0);
    row->setMainAxisSize(layout::MainAxisSize::Min);
    row->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    return row;
}

} // namespace

SearchBarControl::SearchBarControl(ControlHost& host)
    : ControlElement(host), m_bar(new InputDecorationBox()), m_header(new InputDecorationBox()),
      m_barTrailing(trailingRow()), m_viewTrailing(trailingRow()), m_barHint(new TextBox()),
      m_viewHint(new TextBox()), m_divider(new DividerBox(layout::Axis::Horizontal))
{
    m_bar->setUnboundedWidth(360);
    m_bar->onPressOutsideInput = [this] {
        if (m_barEditor && !m_disabled)
            m_barEditor->editor()->forceActiveFocus(Qt::MouseFocusReason);
        if (m_onTap)
            send("tap");
        openView();
    };
    // Presses anywhere in the bar's window, before the window's own filters (the pointer
    // router) take them: those outside the bar are reported.
    QCoreApplication::instance()->installEventFilter(this);
    m_header->onPressOutsideInput = [this] {
        if (m_viewEditor)
            m_viewEditor->editor()->forceActiveFocus(Qt::MouseFocusReason);
    };
}

SearchBarControl::~SearchBarControl()
{
    MenuLayer::forgetAnchor(m_bar);
    for (TextEditorBox* editor : {m_barEditor, m_viewEditor})
        if (editor)
            editor->detach();
    QCoreApplication::instance()->removeEventFilter(this);
    // The view's parts live in the menu layer while it is open: they go with the bar's items.
    for (QQuickItem* item : std::initializer_list<QQuickItem*>{m_header, m_divider, m_barTrailing,
                                                               m_viewTrailing, m_barHint, m_viewHint})
        delete item;
    delete m_bar;
}

layout::RenderBox* SearchBarControl::box() const
{
    return m_bar;
}

void SearchBarControl::send(const char* name, std::optional<std::string> data)
{
    backend().triggerControlEvent(controlId(), name, std::move(data));
}

TextEditorBox* SearchBarControl::makeEditor()
{
    QQuickItem* visual = services().createVisual(QStringLiteral("TextFieldLine"));
    if (!visual)
        throw ControlBuildError("SearchBar cannot show its text.", "");
    auto* editor = new TextEditorBox(visual);
    editor->onEdited = [this, editor](const QString& text) { edited(text, editor); };
    editor->onSubmit = [this, editor] {
        const std::string text = editor->text().toStdString();
        debugLog("SearchBar.onSubmit: ", text);
        backend().updateControlState(controlId(), {{"value", text}});
        if (m_onSubmit)
            send("submit", text);
    };
    return editor;
}

void SearchBarControl::edited(const QString& text, TextEditorBox* from)
{
    // The bar and the view show one text.
    TextEditorBox* other = from == m_barEditor ? m_viewEditor : m_barEditor;
    if (other && other->text() != text)
        other->setText(text);
    textChanged(text);
    debugLog("SearchBar.onChange: ", text.toStdString());
    if (m_onChange)
        send("change", text.toStdString());
    refreshLook();
}

void SearchBarControl::textChanged(const QString& text)
{
    m_lastValue = text.toStdString();
    debugLog("_searchTextChanged: ", m_lastValue);
    backend().updateControlState(controlId(), {{"value", m_lastValue}});
}

void SearchBarControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    m_theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const ColorScheme& scheme = m_theme->colorScheme;
    m_disabled = context.parentDisabled || control.isDisabled();
    m_fullScreen = control.attrBool("fullScreen", false);
    m_onChange = control.attrBool("onChange", false);
    m_onSubmit = control.attrBool("onSubmit", false);
    m_onTap = control.attrBool("onTap", false);
    m_onTapOutside = control.attrBool("onTapOutsideBar", false);
    m_barColor = attrColor(control, "barBgcolor", &scheme);
    m_viewColor = attrColor(control, "viewBgcolor", &scheme);
    m_dividerColor = attrColor(control, "dividerColor", &scheme);
    m_viewHeaderHeight = control.attrDouble("viewHeaderHeight");
    m_viewConstraints = parseBoxConstraints(control, "viewSizeConstraints");
    const TextCapitalization caps =
        parseTextCapitalization(choiceText(control.findAttr("textCapitalization")))
            .value_or(TextCapitalization::none);
    (void)parseTextInputType(choiceText(control.findAttr("keyboardType")));

    const BuildContext inner = childContext(model, context);
    const auto slotted = [&](const char* name) {
        std::vector<layout::RenderBox*> out;
        for (const ControlPtr& child : model.children)
            if (child->isVisible() && child->name == name)
                out.push_back(childBox(child->id, inner));
        return out;
    };
    const std::vector<layout::RenderBox*> barLeading = slotted("barLeading");
    const std::vector<layout::RenderBox*> barTrailing = slotted("barTrailing");
    const std::vector<layout::RenderBox*> viewLeading = slotted("viewLeading");
    const std::vector<layout::RenderBox*> viewTrailing = slotted("viewTrailing");
    m_suggestions = slotted("controls");
    m_barLeading = barLeading.empty() ? nullptr : barLeading.front();
    m_viewLeading = viewLeading.empty() ? nullptr : viewLeading.front();
    m_barTrailing->setChildren(barTrailing);
    m_viewTrailing->setChildren(viewTrailing);

    if (!m_barEditor) {
        m_barEditor = makeEditor();
        m_barEditor->onFocusChanged = [this](bool focused) {
            if (focused == m_focused)
                return;
            m_focused = focused;
            send(focused ? "focus" : "blur");
        };
        m_barEditor->onTap = [this] {
            if (m_onTap)
                send("tap");
            openView();
        };
        m_bar->setInput(m_barEditor);
        m_viewEditor = makeEditor();
        m_header->setInput(m_viewEditor);
    }
    InputFormat format;
    format.capitalization = caps;
    for (TextEditorBox* editor : {m_barEditor, m_viewEditor}) {
        editor->setFormat(format);
        editor->setMenuTheme(m_theme);
        editor->editor()->setEnabled(!m_disabled);
    }
    const TextParagraph line{TextAlign::start, false, 1, TextOverflow::ellipsis};
    const Color hint = look::tokenColor(scheme, kBar, "supporting-text-color").value_or(0xFF49454F);
    m_barHint->setText(QString::fromStdString(control.attrString("barHintText", "")),
                       m_theme->textTheme.bodyLarge, line, QColor::fromRgba(hint));
    m_viewHint->setText(QString::fromStdString(control.attrString(
                            "viewHintText", control.attrString("barHintText", ""))),
                        m_theme->textTheme.bodyLarge, line, QColor::fromRgba(hint));

    // A new "value" replaces the text after this frame (both texts, written back as any change).
    const std::string value = control.attrString("value", "");
    if (value != m_lastValue) {
        m_lastValue = value;
        QPointer<QObject> self(this);
        QMetaObject::invokeMethod(
            this,
            [this, value] {
                const QString text = QString::fromStdString(value);
                if (m_barEditor->text() == text)
                    return;
                m_barEditor->setText(text);
                m_viewEditor->setText(text);
                textChanged(text);
                refreshLook();
            },
            Qt::QueuedConnection);
    }
    refreshLook();
    look::setAccessible(m_barEditor->editor(), QAccessible::EditableText,
                        QString::fromStdString(control.attrString("barHintText", "Search")));


    // Tokens: "focus" takes the focus, "blur" gives it up.
    std::optional<std::string> focus = control.attrString("focus");
    if ((!m_built && control.attrBool("autoFocus", false)) ||
        (focus && !focus->empty() && focus != m_focusToken))
        m_barEditor->editor()->forceActiveFocus(Qt::OtherFocusReason);
    m_focusToken = focus;
    std::optional<std::string> blur = control.attrString("blur");
    if (blur && !blur->empty() && blur != m_blurToken)
        m_barEditor->editor()->setFocus(false);
    m_blurToken = blur;

    const std::string* method = control.findAttr("method");
    // Once cleared, the same method may come again.
    if (!method || method->empty())
        m_lastMethod.clear();
    if (method && !method->empty() && *method != m_lastMethod) {
        debugLog("SearchAnchor JSON method: ", *method);
        const std::string text = *method;
        m_lastMethod = text;
        QMetaObject::invokeMethod(this, [this, text] { runMethod(text); }, Qt::QueuedConnection);
    }
    m_built = true;
}

void SearchBarControl::runMethod(const std::string& text)
{
    nlohmann::ordered_json json = readJsonOrDiscarded(text);
    if (json.is_discarded() || !json.is_object())
        return;
    const std::string name = json.value("n", std::string());
    if (name != "openView" && name != "closeView")
        return;
    backend().updateControlState(controlId(), {{"method", ""}});
    if (name == "openView") {
        openView();
        return;
    }
    std::optional<QString> closing;
    if (json.contains("p") && json["p"].is_object() && json["p"].contains("text")) {
        const nlohmann::ordered_json& t = json["p"]["text"];
        closing = QString::fromStdString(t.is_string() ? t.get<std::string>() : t.dump());
    }
    closeView(closing);
}

void SearchBarControl::openView()
{
    if (m_open || m_disabled || !m_bar->window())
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    QQuickWindow* window = m_bar->window();
    MenuRequest request;
    request.anchor = m_fullScreen ? window->contentItem() : static_cast<QQuickItem*>(m_bar);
    request.placement = MenuPlacement::over;
    std::vector<layout::RenderBox*> entries = {m_header, m_divider};
    entries.insert(entries.end(), m_suggestions.begin(), m_suggestions.end());
    request.entries = entries;
    request.look = menuSurfaceLook(*m_theme, nullptr);
    request.look.container = m_viewColor.value_or(
        look::tokenColor(scheme, kView, "container-color").value_or(request.look.container));
    request.look.radius = look::tokenNumber(
        kView, m_fullScreen ? "full-screen-container-shape" : "docked-container-shape", 28);
    request.look.elevation = look::tokenNumber(kView, "container-elevation", 6);
    request.look.padding = {};
    if (m_fullScreen) {
        request.minWidth = request.maxWidth = window->width();
        request.minHeight = request.maxHeight = window->height();
    } else {
        request.minWidth = request.maxWidth = m_bar->width();
        request.minHeight = 240;
        request.maxHeight = std::max(240.0, window->height() * 2.0 / 3);
    }
    if (m_viewConstraints) {
        const BoxConstraints c = m_viewConstraints->normalized();
        request.minWidth = c.minWidth;
        request.maxWidth = c.maxWidth;
        request.minHeight = c.minHeight;
        request.maxHeight = c.maxHeight;
    }
    request.keepFocus = true;
    request.onClosed = [this] {
        m_open = false;
        m_barEditor->editor()->forceActiveFocus(Qt::PopupFocusReason);
    };
    m_open = true;
    refreshLook();
    MenuLayer::of(window)->open(0, std::move(request));
    m_viewEditor->setText(m_barEditor->text());
    m_viewEditor->editor()->forceActiveFocus(Qt::PopupFocusReason);
}

void SearchBarControl::closeView(std::optional<QString> text)
{
    if (!m_open)
        return;
    if (text) {
        m_barEditor->setText(*text);
        m_viewEditor->setText(*text);
        textChanged(*text);
    }
    if (MenuLayer* layer = m_bar->window() ? MenuLayer::existing(m_bar->window()) : nullptr) {
        const int level = layer->levelOfAnchor(m_fullScreen ? m_bar->window()->contentItem()
                                                            : static_cast<QQuickItem*>(m_bar));
        if (level >= 0)
            layer->closeFrom(level, false);
    }
    m_open = false;
}

bool SearchBarControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_onTapOutside && watched == m_bar->window()) {
        const QPointF at = static_cast<QMouseEvent*>(event)->scenePosition();
        if (!m_bar->contains(m_bar->mapFromScene(at)))
            send("tapOutsideBar");
    }
    return false;
}

void SearchBarControl::refreshLook()
{
    if (!m_theme || !m_barEditor)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const Color onSurface = scheme.onSurface.value_or(0xFF1D1B20);
    InputDecorationLook bar;
    bar.filled = true;
    bar.fill = m_barColor.value_or(
        look::tokenColor(scheme, kBar, "container-color").value_or(0xFFECE6F0));
    bar.kind = FormFieldInputBorder::none;
    const double height = look::tokenNumber(kBar, "container-height", 56);
    bar.radius = BorderRadius::circular(std::min(look::tokenNumber(kBar, "container-shape", 28),
                                                 height / 2));
    bar.minHeight = height;
    bar.leading = bar.trailing = 16;
    bar.leadingWithIcon = bar.trailingWithIcon = 8;
    bar.top = bar.bottom = (height - 24) / 2;
    m_bar->setLook(bar);
    const bool empty = m_barEditor->text().isEmpty();
    InputDecorationParts parts;
    parts.prefixIcon = m_barLeading;
    parts.hint = empty ? m_barHint : nullptr;
    parts.suffixIcon = m_barTrailing->children().empty() ? nullptr : m_barTrailing;
    m_bar->setParts(parts);

    InputDecorationLook header = bar;
    header.filled = false;
    header.minHeight = m_viewHeaderHeight.value_or(look::tokenNumber(
        kView, m_fullScreen ? "full-screen-header-container-height"
                            : "docked-header-container-height",
        56));
    header.top = header.bottom = std::max(0.0, (header.minHeight - 24) / 2);
    m_header->setLook(header);
    InputDecorationParts viewParts;
    viewParts.prefixIcon = m_viewLeading;
    viewParts.hint = empty ? m_viewHint : nullptr;
    viewParts.suffixIcon = m_viewTrailing->children().empty() ? nullptr : m_viewTrailing;
    m_header->setParts(viewParts);

    DividerBox::Look divider;
    divider.extent = 1;
    divider.color = QColor::fromRgba(m_dividerColor.value_or(
        look::tokenColor(scheme, kView, "divider-color").value_or(0xFF79747E)));
    m_divider->setLook(divider);

    TextStyle style = m_theme->textTheme.bodyLarge;
    style.color = look::tokenColor(scheme, kBar, "input-text-color").value_or(onSurface);
    if (m_disabled)
        style.color = look::withOpacity(onSurface, look::kDisabledContentOpacity);
    for (TextEditorBox* editor : {m_barEditor, m_viewEditor})
        editor->setTextLook(style, scheme.primary.value_or(0xFF6750A4));
}

} // namespace zarn
