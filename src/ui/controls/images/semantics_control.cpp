/*
 * Gives screen readers a description of a piece of content and turns their requests into control
 * events. Each build copies the control's attributes into a box and into Qt Quick's attached
 * accessibility properties. When Qt asks for the box's accessible interface, the installed factory
 * returns one that adds what those properties do not cover, reading it live from the box. Requests
 * go the other way, through the box's `onAction` to the backend. The code leans on private Qt
 * Quick headers, which carry no compatibility promise between Qt versions.
 */
#include "ui/controls/images/semantics_control.h"

#include <algorithm>
#include <stdexcept>

#include <QtGui/QAccessible>
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>

#include "core/debug_log.h"
#include "core/zarn_control_backend.h"
#include "ui/look/accessibility.h"

namespace zarn {

namespace {

QQuickAccessibleAttached* attached(QQuickItem* item)
{
    return qobject_cast<QQuickAccessibleAttached*>(look::accessibleProperties(item, true));
}

// The gated actions: the gate attribute, the action name screen readers see, and the event it
// sends (with its data).
struct GatedAction {
    const char* gate;
    // This text is the key in both directions: it is listed to screen readers and looked up again
    // when the action comes back, so it must be unique in the table.
    QString action;
    const char* event;
    // Sent unchanged with the event; none for actions that carry nothing.
    std::optional<std::string> data;
};

// Built once on first use. The order here is the order in which a box lists its actions.
const std::vector<GatedAction>& gatedActions()
{
    using A = QAccessibleActionInterface;
    static const std::vector<GatedAction> actions = {
        {"onclick", A::pressAction(), "click", std::nullopt},
        {"onLongPress", QStringLiteral("Long press"), "long_press", std::nullopt},
        {"onIncrease", A::increaseAction(), "increase", std::nullopt},
        {"onDecrease", A::decreaseAction(), "decrease", std::nullopt},
        {"onDismiss", QStringLiteral("Dismiss"), "dismiss", std::nullopt},
        {"onScrollLeft", A::scrollLeftAction(), "scrollLeft", std::nullopt},
        {"onScrollRight", A::scrollRightAction(), "scrollRight", std::nullopt},
        {"onScrollUp", A::scrollUpAction(), "scrollUp", std::nullopt},
        {"onScrollDown", A::scrollDownAction(), "scrollDown", std::nullopt},
        {"onCopy", QStringLiteral("Copy"), "copy", std::nullopt},
        {"onCut", QStringLiteral("Cut"), "cut", std::nullopt},
        {"onPaste", QStringLiteral("Paste"), "paste", std::nullopt},
        {"onMoveCursorForwardByCharacter", QStringLiteral("Move cursor forward by character"),
         "move_cursor_forward_by_character", std::string("false")},
        {"onMoveCursorBackwardByCharacter", QStringLiteral("Move cursor backward by character"),
         "move_cursor_backward_by_character", std::string("false")},
    };
    return actions;
}

// What screen readers see of a semantics box: Qt Quick's view of the item, with the actions
// limited to the gated ones, the disabled and expanded states, the value text and text entry.
class SemanticsAccessible : public QAccessibleQuickItem {
public:
    explicit SemanticsAccessible(SemanticsBox* box) : QAccessibleQuickItem(box) {}

    QAccessible::State state() const override
    {
        QAccessible::State st = QAccessibleQuickItem::state();
        st.disabled = !box()->isEnabled();
        // A disabled box must not be offered as a focus target, whatever the attached properties
        // say.
        if (!box()->isEnabled())
            st.focusable = false;
        // Three cases: without a value the box is not expandable at all, while false means
        // expandable and now collapsed.
        if (box()->expanded) {
            st.expandable = true;
            st.expanded = *box()->expanded;
            st.collapsed = !*box()->expanded;
        }
        return st;
    }
    QString text(QAccessible::Text type) const override
    {
        // An empty text falls through to Qt Quick's own answer.
        if (type == QAccessible::Value && !box()->text().isEmpty())
            return box()->text();
        return QAccessibleQuickItem::text(type);
    }
    // The box's text is not changed here. The new text goes out as a request, and the value shown
    // to screen readers changes when a build calls setValue(). The action name must match the one
    // tested in the control's constructor.
    void setText(QAccessible::Text type, const QString& text) override
    {
        if (type == QAccessible::Value && box()->acceptsText && box()->isEnabled() &&
            box()->onAction)
            box()->onAction(QStringLiteral("set text"), text.toStdString());
    }
    QStringList actionNames() const override
    {
        return box()->isEnabled() ? box()->actions : QStringList();
    }
    // Enabled state and action list are checked again, because a caller can ask for an action
    // without having read actionNames().
    void doAction(const QString& action) override
    {
        if (box()->isEnabled() && box()->actions.contains(action) && box()->onAction)
            box()->onAction(action, std::nullopt);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the factory creates this interface for semantics boxes alone.
    SemanticsBox* box() const { return static_cast<SemanticsBox*>(item()); }
};

// Qt passes the class name as the key and tries the names of the base classes too. Null leaves
// other objects to the remaining factories.
QAccessibleInterface* semanticsFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(SemanticsBox::staticMetaObject.className()))
        return new SemanticsAccessible(static_cast<SemanticsBox*>(object));
    return nullptr;
}

// The role from the flags that name one, the most specific first.
QAccessible::Role roleOf(const Control& control)
{
    // The first match decides: a control with both `button` and `header` is a button.
    const auto flag = [&control](const char* name) { return control.attrBool(name, false); };
    if (flag("textField"))
        return QAccessible::EditableText;
    if (flag("slider"))
        return QAccessible::Slider;
    if (flag("link"))
        return QAccessible::Link;
    if (flag("button"))
        return QAccessible::Button;
    // These test whether the attribute is present, not whether it is true, so an unchecked box
    // with `checked` set to false still gets the check box role.
    if (control.attrBool("checked") || control.attrBool("mixed"))
        return QAccessible::CheckBox;
    if (control.attrBool("toggled"))
        return QAccessible::Button;
    if (flag("header"))
        return QAccessible::Heading;
    if (flag("image"))
        return QAccessible::Graphic;
    if (flag("liveRegion"))
        return QAccessible::Notification;
    if (flag("container"))
        return QAccessible::Grouping;
    return QAccessible::StaticText;
}

} // namespace

// The root itself is left alone; its children and everything below them are changed.
void hideAccessibleDescendants(QQuickItem* root, bool hide)
{
    for (QQuickItem* child : root->childItems()) {
        if (QObject* properties = look::accessibleProperties(child, hide))
            static_cast<QQuickAccessibleAttached*>(properties)->setIgnored(hide);
        hideAccessibleDescendants(child, hide);
    }
}

SemanticsBox::SemanticsBox(QQuickItem* parent) : SingleChildBox(parent) {}

// Text that parses as a number is published as one: "42" becomes 42.0, while "42 %" stays text.
// The text is compared as well, since "1" and "1.0" are the same number but read differently.
void SemanticsBox::setValue(const QString& text)
{
    bool number = false;
    const double v = text.toDouble(&number);
    const QVariant value = number ? QVariant(v) : QVariant(text);
    if (value == m_value && text == m_text)
        return;
    m_value = value;
    m_text = text;
    emit valueChanged();
}

void SemanticsBox::setDescendantsHidden(bool hide)
{
    // This early return means that content added while hiding is already on is not reached from
    // here; performLayout() covers it.
    if (hide == m_hideDescendants)
        return;
    m_hideDescendants = hide;
    hideAccessibleDescendants(this, hide);
    markNeedsLayout();
}

QSizeF SemanticsBox::performLayout(const layout::BoxConstraints& constraints)
{
    // The child is laid out first, so that items it creates meanwhile are there when the hiding is
    // applied again.
    const QSizeF size = SingleChildBox::performLayout(constraints);
    // Content built since the last pass joins the hiding.
    if (m_hideDescendants)
        hideAccessibleDescendants(this, true);
    return size;
}

SemanticsControl::SemanticsControl(ControlHost& host)
    : ControlElement(host), m_box(new SemanticsBox)
{
    // The static runs the installation once, however many controls are created; a factory per
    // control would pile up duplicates.
    static const bool installed = (QAccessible::installFactory(&semanticsFactory), true);
    (void)installed;
    m_box->onAction = [this](const QString& action, std::optional<std::string> data) {
        // Text entry is handled apart from the table because its data comes from the screen reader
        // instead of being fixed.
        if (action == QLatin1String("set text")) {
            backend().triggerControlEvent(controlId(), "set_text", std::move(data));
            return;
        }
        for (const GatedAction& gated : gatedActions())
            if (gated.action == action)
                backend().triggerControlEvent(controlId(), gated.event, gated.data);
    };
}

SemanticsControl::~SemanticsControl()
{
    delete m_box;
}

layout::RenderBox* SemanticsControl::box() const
{
    return m_box;
}

void SemanticsControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("Semantics build: ", controlId());
    const ControlPtr content = childInSlot(model, "content");
    // Content is optional: without it the child is removed and the box remains as a bare
    // annotation.
    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);

    // The list is rebuilt from nothing, so a gate switched off since the last build takes its
    // action away.
    m_box->actions.clear();
    for (const GatedAction& action : gatedActions())
        if (control.attrBool(action.gate, false))
            m_box->actions.append(action.action);
    m_box->acceptsText = control.attrBool("onSetText", false);
    m_box->expanded = control.attrBool("expanded");

    QQuickAccessibleAttached* properties = attached(m_box);
    const QString label = QString::fromStdString(control.attrString("label", ""));
    const QString hint = QString::fromStdString(control.attrString("hint", ""));
    const QString tooltip = QString::fromStdString(control.attrString("tooltip", ""));
    // Empty parts are left out so that no stray separators are read: the hint "Opens the list" and
    // the tooltip "Menu" give "Opens the list. Menu".
    QStringList description;
    for (const QString& part :
         {hint, QString::fromStdString(control.attrString("onTapHint", "")),
          QString::fromStdString(control.attrString("onLongPressHint", "")), tooltip})
        if (!part.isEmpty())
            description.append(part);
    properties->setRole(roleOf(control));
    properties->setName(label);
    properties->setDescription(description.join(QStringLiteral(". ")));
    m_box->setValue(QString::fromStdString(control.attrString("value", "")));

    // Gives an optional, so that a missing attribute can be told from one set to false.
    const auto state = [&control](const char* name) { return control.attrBool(name); };
    const std::optional<bool> checked = state("checked");
    const std::optional<bool> toggled = state("toggled");
    const std::optional<bool> mixed = state("mixed");
    // Any of the three makes the box checkable, even when false: `toggled` set to false reads as a
    // switch that is off.
    properties->set_checkable(checked.has_value() || toggled.has_value() || mixed.has_value());
    properties->set_checked(checked.value_or(false) || toggled.value_or(false));
    properties->set_checkStateMixed(mixed.value_or(false));
    const std::optional<bool> selected = state("selected");
    // `selected` set to false still means that the box can be selected.
    properties->set_selectable(selected.has_value());
    properties->set_selected(selected.value_or(false));
    properties->set_focusable(state("focusable").value_or(false));
    properties->set_focused(state("focused").value_or(false));
    properties->set_multiLine(state("multiline").value_or(false));
    properties->set_readOnly(state("readOnly").value_or(false));
    properties->set_passwordEdit(state("obscured").value_or(false));
    // A text field that is read-only keeps its role but is not announced as editable.
    properties->set_editable(control.attrBool("textField", false) &&
                             !state("readOnly").value_or(false));
    // This hides the box's own entry; what lies inside it is governed by `excludeSemantics` below.
    properties->setIgnored(state("hidden").value_or(false));

    // The annotation is enabled unless the control or an ancestor is disabled.
    m_box->setEnabled(!(context.parentDisabled || control.isDisabled()));
    // Comes after setChild(), so that turning the hiding on reaches the new child.
    m_box->setDescendantsHidden(control.attrBool("excludeSemantics", false));

    // A live region announces a new label.
    if (control.attrBool("liveRegion", false) && label != m_label && !m_label.isEmpty()) {
        // Sent after the new name is set, so a reader that asks on the alert finds it. Going from
        // "Loading" to "Done" alerts; the first label does not, because the remembered one is
        // still empty.
        QAccessibleEvent event(m_box, QAccessible::Alert);
        QAccessible::updateAccessibility(&event);
    }
    // Remembered even when the region is not live, so that a region that becomes live later is
    // compared with the latest label.
    m_label = label;
}

} // namespace zarn
