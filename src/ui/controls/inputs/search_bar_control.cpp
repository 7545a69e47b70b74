/*
 * Runs a search bar and the view of suggestions that opens over it as a menu. Each has its own
 * editor inside a decoration box, and edits in one are copied to the other, so both show one text,
 * which is also written to the control's state as "value". build reads the attributes into fields,
 * and refreshLook turns those fields plus hover, focus and text into colours, sizes and parts.
 * openView lends the header, divider and suggestions to the window's menu layer; closeView or the
 * layer's own closing ends that. Changes of value and methods arriving in a build are queued to
 * run after it.
 */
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
#include "ui/controls/layout/card_control.h"
#include "ui/controls/layout/divider_control.h"
#include "ui/controls/menus/menu_popup.h"
#include "ui/controls/text/text_box.h"
#include "ui/layout/flex_box.h"
#include "ui/look/accessibility.h"
#include "ui/paint/decorated_box_item.h"
#include "ui/look/look.h"
#include "ui/look/material_tokens.h"

namespace zarn {

namespace {

constexpr const char* kBar = "search-bar";
constexpr const char* kView = "search-view";

// `top` painted over `base` at its own opacity times `opacity`; the base keeps its alpha.
Color over(Color base, Color top, double opacity = 1)
{
    // Each channel moves from base towards top by this fraction. With an opaque top and opacity
    // 0.05, a red of 200 over which 100 is painted becomes 200 - 100 * 0.05 = 195.
    const double a = colorAlpha(top) / 255.0 * opacity;
    const auto mix = [a](int b, int t) { return int(std::lround(b + (t - b) * a)); };
    return makeColor(colorAlpha(base), mix(colorRed(base), colorRed(top)),
                     mix(colorGreen(base), colorGreen(top)), mix(colorBlue(base), colorBlue(top)));
}

// A colour per state (JSON), or one colour for every state.
std::optional<WidgetStateProperty<Color>> stateColor(const ColorScheme& scheme,
                                                     const Control& control, std::string_view name)
{
    const std::string* text = control.findAttr(name);
    // Text that does not start with "{" is taken as one colour and stored as the fallback, which
    // answers for every state. If it does not parse, the result is absent and the caller's token
    // default applies.
    if (text && !text->empty() && text->front() != '{') {
        WidgetStateProperty<Color> one;
        one.fallback = attrColor(control, name, &scheme);
        return one.fallback ? std::optional(one) : std::nullopt;
    }
    return parseWidgetStateColor(&scheme, control, name);
}

layout::FlexBox* trailingRow()
{
    auto* row = new layout::FlexBox();
    row->setDirection(layout::Axis::Horizontal);
    row->setSpacing(0);
    // Min keeps the row as wide as its children, so it does not take width from the input.
    row->setMainAxisSize(layout::MainAxisSize::Min);
    row->setCrossAxisAlignment(layout::CrossAxisAlignment::Center);
    return row;
}

} // namespace

// The boxes are made once and live as long as the control; builds only refill them. The two
// editors come with the first build, which is why the handlers here and refreshLook check for
// them.
SearchBarControl::SearchBarControl(ControlHost& host)
    : ControlElement(host), m_bar(new InputDecorationBox()), m_header(new InputDecorationBox()),
      m_barTrailing(trailingRow()), m_viewTrailing(trailingRow()), m_barHint(new TextBox()),
      m_viewHint(new TextBox()), m_divider(new DividerBox(layout::Axis::Horizontal)),
      m_barSurface(new paint::DecoratedBoxItem(m_bar))
{
    // The bar's container, shadow and border, under its parts.
    m_barSurface->setZ(-1);
    // The surface is painted behind the bar and is not one of its layout parts, so it has to be
    // fitted again whenever the bar's size changes.
    QObject::connect(m_bar, &QQuickItem::widthChanged, this, [this] { placeShadow(); });
    QObject::connect(m_bar, &QQuickItem::heightChanged, this, [this] { placeShadow(); });
    m_bar->onHoverChanged = [this](bool inside) {
        m_hovered = inside;
        refreshLook();
    };
    m_bar->setUnboundedWidth(360);
    // Pressing the padding, hint or another part outside the input acts like a tap on the input:
    // focus, then the "tap" event, then the view. openView makes its own check for a disabled
    // control.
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

// The order matters: the menu layer drops its reference to the bar, and the editors are detached,
// while the items still exist. The event filter goes before m_bar is deleted because eventFilter
// reads m_bar.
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
    // Without the visual there is nothing to type into, so the whole build fails with an error
    // instead of leaving a bar with no input.
    if (!visual)
        throw ControlBuildError("SearchBar cannot show its text.", "");
    auto* editor = new TextEditorBox(visual);
    // The lambda passes its own editor along, so that edited can tell which of the two was typed
    // in and which has to follow.
    editor->onEdited = [this, editor](const QString& text) { edited(text, editor); };
    editor->onSubmit = [this, editor] {
        const std::string text = editor->text().toStdString();
        debugLog("SearchBar.onSubmit: ", text);
        // The state is written before the event is sent, so "value" already holds the submitted
        // text when "submit" goes out.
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
    // An editor that already holds the text is left alone, so the copying cannot bounce back and
    // forth between the two.
    if (other && other->text() != text)
        other->setText(text);
    textChanged(text);
    debugLog("SearchBar.onChange: ", text.toStdString());
    if (m_onChange)
        send("change", text.toStdString());
    // The hints depend on whether the text is empty, so the first character typed and the last one
    // deleted must both bring the parts up to date.
    refreshLook();
}

void SearchBarControl::textChanged(const QString& text)
{
    // Recorded before the state is written, so a later build that carries this same value is not
    // mistaken for a new one set by the program.
    m_lastValue = text.toStdString();
    debugLog("_searchTextChanged: ", m_lastValue);
    backend().updateControlState(controlId(), {{"value", m_lastValue}});
}

// The steps depend on each other: attributes are read first, then the children and editors they
// apply to, then refreshLook, and last the focus tokens and the method, which need the editors in
// place. It runs again for each update of the control, so one-time work is guarded by m_barEditor,
// m_built and the remembered tokens.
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
    // The bar's values are kept unresolved because hover and focus change between builds;
    // refreshLook resolves them for the current states. The view's values below are plain, without
    // states, and most of them are read when the view opens.
    m_barColor = stateColor(scheme, control, "barBgcolor");
    m_barShadowColor = stateColor(scheme, control, "barShadowColor");
    m_barTintColor = stateColor(scheme, control, "barSurfaceTintColor");
    m_barOverlayColor = stateColor(scheme, control, "barOverlayColor");
    m_barElevation = parseWidgetStateDouble(control, "barElevation");
    m_barShape = parseWidgetStateOutlinedBorder(control);
    m_barPadding = parseWidgetStateEdgeInsets(control);
    m_barTextStyle = parseWidgetStateTextStyle(&scheme, control, "barTextStyle");
    m_barHintStyle = parseWidgetStateTextStyle(&scheme, control, "barHintTextStyle");
    m_barSide = parseWidgetStateBorderSide(&scheme, control, "barBorderSide");
    m_viewElevation = control.attrDouble("viewElevation");
    m_viewShape = parseOutlinedBorder(control, "viewShape");
    m_viewSide = parseBorderSide(&scheme, control, "viewSide");
    m_viewTintColor = attrColor(control, "viewSurfaceTintColor", &scheme);
    m_viewHintStyle = parseTextStyle(&scheme, control, "viewHintTextStyle");
    m_viewHeaderStyle = parseTextStyle(&scheme, control, "viewHeaderTextStyle");
    m_viewColor = attrColor(control, "viewBgcolor", &scheme);
    m_dividerColor = attrColor(control, "dividerColor", &scheme);
    m_viewHeaderHeight = control.attrDouble("viewHeaderHeight");
    m_viewConstraints = parseBoxConstraints(control, "viewSizeConstraints");
    const TextCapitalization caps =
        parseTextCapitalization(choiceText(control.findAttr("textCapitalization")))
            .value_or(TextCapitalization::none);
    (void)parseTextInputType(choiceText(control.findAttr("keyboardType")));

    const BuildContext inner = childContext(model, context);
    // Collects the boxes of the visible children with the given slot name, in the model's order.
    // Invisible children are not built here at all.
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
    // A leading slot shows its first child only, while the trailing slots put all of theirs in a
    // row.
    m_barLeading = barLeading.empty() ? nullptr : barLeading.front();
    m_viewLeading = viewLeading.empty() ? nullptr : viewLeading.front();
    m_barTrailing->setChildren(barTrailing);
    m_viewTrailing->setChildren(viewTrailing);

    // Both editors are made together on the first build and then kept, so that text, cursor and
    // focus survive later builds. After this block neither pointer is null.
    if (!m_barEditor) {
        m_barEditor = makeEditor();
        m_barEditor->onFocusChanged = [this](bool focused) {
            // A repeated report of the same focus state is dropped, so "focus" and "blur" go out
            // in turn. The view's editor gets no such handler; its focus is not reported.
            if (focused == m_focused)
                return;
            m_focused = focused;
            refreshLook();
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
    // Both editors need the same format, since the text of one is copied into the other.
    InputFormat format;
    format.capitalization = caps;
    for (TextEditorBox* editor : {m_barEditor, m_viewEditor}) {
        editor->setFormat(format);
        editor->setMenuTheme(m_theme);
        editor->editor()->setEnabled(!m_disabled);
    }
    const TextParagraph line{TextAlign::start, false, 1, TextOverflow::ellipsis};
    const Color hint = look::tokenColor(scheme, kBar, "supporting-text-color").value_or(0xFF49454F);
    TextStyle barHint = m_theme->textTheme.bodyLarge;
    if (m_barHintStyle)
        if (const std::optional<TextStyle> own = m_barHintStyle->resolve({}))
            barHint = barHint.merge(*own);
    TextStyle viewHint = m_theme->textTheme.bodyLarge;
    if (m_viewHintStyle)
        viewHint = viewHint.merge(*m_viewHintStyle);
    m_barHint->setText(QString::fromStdString(control.attrString("barHintText", "")), barHint,
                       line, QColor::fromRgba(hint));
    // The view uses the bar's hint text unless it has one of its own.
    m_viewHint->setText(QString::fromStdString(control.attrString(
                            "viewHintText", control.attrString("barHintText", ""))),
                        viewHint, line, QColor::fromRgba(hint));

    // A new "value" replaces the text after this frame (both texts, written back as any change).
    const std::string value = control.attrString("value", "");
    // Compared with the last value known here, not with the editor. After the user types "ab",
    // m_lastValue is "ab": a build that carries "ab" does nothing, and one that carries "x" queues
    // a replacement.
    if (value != m_lastValue) {
        // Set at once and not in the queued call, so another build with the same value before that
        // call does not queue it again.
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
    // A token acts when it differs from the one before: "1" takes the focus, a second "1" does
    // nothing, and "2" takes it again. An empty token does nothing itself but lets "1" work once
    // more. autoFocus counts on the first build alone, so later updates do not pull the focus
    // back.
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
        // Queued so that the view opens or closes after this build has finished with the children
        // and the look. Naming this as the context drops the call if the control is destroyed
        // first.
        QMetaObject::invokeMethod(this, [this, text] { runMethod(text); }, Qt::QueuedConnection);
    }
    m_built = true;
}

// Runs a call given as JSON, such as {"n":"openView"} or {"n":"closeView","p":{"text":"abc"}}.
// Text that is not a JSON object, or that names another method, is ignored and the attribute stays
// as it was.
void SearchBarControl::runMethod(const std::string& text)
{
    nlohmann::ordered_json json = readJsonOrDiscarded(text);
    if (json.is_discarded() || !json.is_object())
        return;
    const std::string name = json.value("n", std::string());
    if (name != "openView" && name != "closeView")
        return;
    // Emptying the attribute lets the next build clear m_lastMethod; otherwise a second identical
    // call would look like the one already run.
    backend().updateControlState(controlId(), {{"method", ""}});
    if (name == "openView") {
        openView();
        return;
    }
    std::optional<QString> closing;
    if (json.contains("p") && json["p"].is_object() && json["p"].contains("text")) {
        const nlohmann::ordered_json& t = json["p"]["text"];
        // A text that is not a string is put in as its JSON form, so the number 12 becomes "12".
        closing = QString::fromStdString(t.is_string() ? t.get<std::string>() : t.dump());
    }
    closeView(closing);
}

// Does nothing when the view is already open, the control is disabled or the bar is not in a
// window. Several paths may therefore call it for one press without opening a second view.
void SearchBarControl::openView()
{
    if (m_open || m_disabled || !m_bar->window())
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    QQuickWindow* window = m_bar->window();
    MenuRequest request;
    // closeView finds the menu by its anchor, so the choice here and the one there must stay the
    // same.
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
    // The menu's look takes one radius, so the largest corner stands for all four: corners of 4,
    // 12, 0 and 8 give 12.
    if (m_viewShape)
        request.look.radius = m_viewShape->kind == OutlinedBorderKind::roundedRectangle
                                  ? std::max({m_viewShape->radius.topLeft, m_viewShape->radius.topRight,
                                              m_viewShape->radius.bottomLeft,
                                              m_viewShape->radius.bottomRight})
                                  : 1e6; // a stadium or circle: as round as the menu gets
    request.look.elevation = look::tokenNumber(kView, "container-elevation", 6);
    // A negative or non-finite elevation is passed over and the token's value stays.
    if (m_viewElevation && std::isfinite(*m_viewElevation) && *m_viewElevation >= 0)
        request.look.elevation = *m_viewElevation;
    // The tint's strength depends on the elevation, so this has to follow the lines that settle
    // it.
    if (m_viewTintColor)
        request.look.container = over(request.look.container, *m_viewTintColor,
                                      surfaceTintOpacity(request.look.elevation));
    if (m_viewSide)
        request.look.side = *m_viewSide;
    request.look.padding = {};
    if (m_fullScreen) {
        request.minWidth = request.maxWidth = window->width();
        request.minHeight = request.maxHeight = window->height();
    } else {
        request.minWidth = request.maxWidth = m_bar->width();
        request.minHeight = 240;
        // Two thirds of the window's height, but at least the minimum of 240: a window 900 high
        // gives 600, and one 300 high gives 240 instead of 200.
        request.maxHeight = std::max(240.0, window->height() * 2.0 / 3);
    }
    // Given constraints replace all four limits, including the full-screen ones. normalized comes
    // first so that they are usable as a range.
    if (m_viewConstraints) {
        const BoxConstraints c = m_viewConstraints->normalized();
        request.minWidth = c.minWidth;
        request.maxWidth = c.maxWidth;
        request.minHeight = c.minHeight;
        request.maxHeight = c.maxHeight;
    }
    request.keepFocus = true;
    // Runs when the menu closes, whoever closed it. Clearing m_open allows the next openView, and
    // giving the bar's editor the focus does not reopen the view, since that handler only reports
    // focus.
    request.onClosed = [this] {
        m_open = false;
        m_barEditor->editor()->forceActiveFocus(Qt::PopupFocusReason);
    };
    m_open = true;
    refreshLook();
    MenuLayer::of(window)->open(0, std::move(request));
    // The view starts from the bar's current text, and its editor takes the focus so that typing
    // goes on in the header.
    m_viewEditor->setText(m_barEditor->text());
    m_viewEditor->editor()->forceActiveFocus(Qt::PopupFocusReason);
}

// A given text replaces the one in both editors and in the state before the menu closes; without
// one, what was typed stays. Calling it with no view open changes nothing, not even the text.
void SearchBarControl::closeView(std::optional<QString> text)
{
    if (!m_open)
        return;
    if (text) {
        m_barEditor->setText(*text);
        m_viewEditor->setText(*text);
        textChanged(*text);
    }
    // existing is used instead of of because a layer is wanted here only if there is one to close.
    // A negative level means that no open menu has this anchor.
    if (MenuLayer* layer = m_bar->window() ? MenuLayer::existing(m_bar->window()) : nullptr) {
        const int level = layer->levelOfAnchor(m_fullScreen ? m_bar->window()->contentItem()
                                                            : static_cast<QQuickItem*>(m_bar));
        if (level >= 0)
            layer->closeFrom(level, false);
    }
    // Covers the path where no layer or level was found to close.
    m_open = false;
}

bool SearchBarControl::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sits on the application and sees events for other objects too. Accepting the
    // window's own press alone counts one press once and ignores other windows.
    if (event->type() == QEvent::MouseButtonPress && m_onTapOutside && watched == m_bar->window()) {
        const QPointF at = static_cast<QMouseEvent*>(event)->scenePosition();
        if (!m_bar->contains(m_bar->mapFromScene(at)))
            send("tapOutsideBar");
    }
    // The event is only observed; returning true would keep the press from reaching its target.
    return false;
}

// Recomputes everything visible from the stored attributes and the present state. It is called
// after builds, hover, focus and edits, and may be repeated freely because it starts each look
// from scratch. Before the first build there is no theme or editor, and it returns.
void SearchBarControl::refreshLook()
{
    if (!m_theme || !m_barEditor)
        return;
    const ColorScheme& scheme = m_theme->colorScheme;
    const Color onSurface = scheme.onSurface.value_or(0xFF1D1B20);
    const WidgetStates states =
        WidgetStates{}.with(WidgetState::hovered, m_hovered).with(WidgetState::focused, m_focused);
    const auto resolve = [&](const auto& property) {
        // An attribute that was not given and one with no entry for these states both come out
        // absent, so one value_or supplies the default for either case.
        return property ? property->resolve(states) : std::nullopt;
    };
    // The container, its shadow and border are painted under the bar's parts; the decoration
    // box paints none of its own.
    InputDecorationLook bar;
    bar.filled = false;
    bar.kind = FormFieldInputBorder::none;
    const double height = look::tokenNumber(kBar, "container-height", 56);
    bar.minHeight = height;
    bar.leading = bar.trailing = 16;
    bar.leadingWithIcon = bar.trailingWithIcon = 8;
    bar.top = bar.bottom = (height - 24) / 2;
    // Left and right replace the defaults, with or without an icon, while top and bottom can only
    // grow: with 16 by default, a padding of 4 stays 16 and one of 20 becomes 20.
    if (const std::optional<EdgeInsets> padding = resolve(m_barPadding)) {
        bar.leading = bar.leadingWithIcon = padding->left;
        bar.trailing = bar.trailingWithIcon = padding->right;
        bar.top = std::max(bar.top, padding->top);
        bar.bottom = std::max(bar.bottom, padding->bottom);
    }
    // Settled before the fill because the surface tint's opacity is taken from it.
    const double elevation = resolve(m_barElevation).value_or(
        look::tokenNumber(kBar, "container-elevation", 6));
    Color fill = resolve(m_barColor).value_or(
        look::tokenColor(scheme, kBar, "container-color").value_or(0xFFECE6F0));
    if (const std::optional<Color> tint = resolve(m_barTintColor))
        fill = over(fill, *tint, surfaceTintOpacity(elevation));
    // The bar's own state layer shows for hover (and press) only, not for focus.
    const Color overlay = resolve(m_barOverlayColor).value_or(look::stateLayerColor(
        look::tokenColor(scheme, kBar, "hover-state-layer-color").value_or(onSurface),
        states.with(WidgetState::focused, false)));
    // The state layer is mixed into the fill after the tint, so hover shows on the tinted colour
    // and the fill keeps its own alpha.
    fill = over(fill, overlay);
    m_barDecoration = BoxDecoration{};
    m_barDecoration.color = fill;
    m_barDecoration.shadows = look::elevationShadows(
        std::max(0.0, elevation),
        resolve(m_barShadowColor).value_or(scheme.shadow.value_or(0xFF000000)));
    const std::optional<OutlinedBorder> shape = resolve(m_barShape);
    // Stadium and circle have no corners of their own to use; leaving the radius absent makes
    // placeShadow round the bar by its height.
    m_barShapeRadius = shape && shape->kind != OutlinedBorderKind::stadium &&
                               shape->kind != OutlinedBorderKind::circle
                           ? std::optional<BorderRadius>(shape->radius)
                           : std::nullopt;
    if (m_barSide) {
        BorderSide side = resolveBorderSide(*m_barSide, states);
        // A side with no style or no width adds no border at all.
        if (side.style != BorderStyle::none && side.width > 0) {
            side.strokeAlignment = -1;
            m_barDecoration.border = Border{side, side, side, side};
        }
    }
    m_bar->setLook(bar);
    // Needed here as well as on size changes, because a new colour, shadow or shape does not
    // change the bar's size.
    placeShadow();
    // The bar's text decides for both hints, since the two editors hold the same text.
    const bool empty = m_barEditor->text().isEmpty();
    InputDecorationParts parts;
    parts.prefixIcon = m_barLeading;
    parts.hint = empty ? m_barHint : nullptr;
    // An empty row is passed as no part, so the input keeps its padding for the case without an
    // icon.
    parts.suffixIcon = m_barTrailing->children().empty() ? nullptr : m_barTrailing;
    m_bar->setParts(parts);

    // The header starts as a copy of the bar's look, so side padding given for the bar applies
    // here too; height, top and bottom are then its own.
    InputDecorationLook header = bar;
    header.filled = false;
    header.minHeight = m_viewHeaderHeight.value_or(look::tokenNumber(
        kView, m_fullScreen ? "full-screen-header-container-height"
                            : "docked-header-container-height",
        56));
    // Held at zero for a header lower than the line: a height of 20 would give -2.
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
    // Copied before the bar's own style is merged in, so barTextStyle does not reach the header.
    TextStyle headerStyle = style;
    if (const std::optional<TextStyle> own = resolve(m_barTextStyle))
        style = style.merge(*own);
    if (m_viewHeaderStyle)
        headerStyle = headerStyle.merge(*m_viewHeaderStyle);
    // Comes after both merges so that the disabled colour wins over any colour the styles set.
    if (m_disabled)
        style.color = headerStyle.color =
            look::withOpacity(onSurface, look::kDisabledContentOpacity);
    m_barEditor->setTextLook(style, scheme.primary.value_or(0xFF6750A4));
    m_viewEditor->setTextLook(headerStyle, scheme.primary.value_or(0xFF6750A4));
}

// Fits the painted surface to the bar's container. Until a layout has given that rectangle a size,
// the bar's full size is used.
void SearchBarControl::placeShadow()
{
    const QRectF rect = m_bar->containerRect().isEmpty() ? QRectF(0, 0, m_bar->width(), m_bar->height())
                                                         : m_bar->containerRect();
    m_barSurface->setPosition(rect.topLeft());
    m_barSurface->setSize(rect.size());
    // A copy, because the radius depends on the current height while m_barDecoration is kept for
    // the next resize. With a token of 28, a bar 56 high gets 28 and one 40 high gets 20.
    BoxDecoration decoration = m_barDecoration;
    // Fully rounded unless the shape gives its corners.
    decoration.borderRadius = m_barShapeRadius.value_or(BorderRadius::circular(
        std::min(look::tokenNumber(kBar, "container-shape", 28), rect.height() / 2)));
    m_barSurface->setDecoration(decoration);
}

} // namespace zarn
