#pragma once
// The semantics wrapper: tells screen readers what its content is (role, name, hint, value,
// states) and offers the actions whose gates are set, each sending its event.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include "ui/host/control_element.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

// The box that carries the annotation; "value" and "text" are what Qt's accessibility reads as
// the value of a slider-like and of a text-field-like node.
class SemanticsBox : public layout::SingleChildBox {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value NOTIFY valueChanged)
    Q_PROPERTY(QString text READ text NOTIFY valueChanged)
public:
    explicit SemanticsBox(QQuickItem* parent = nullptr);
    QVariant value() const { return m_value; }
    QString text() const { return m_text; }
    void setValue(const QString& text);

    // Leaves every item under this box out of what screen readers see, so that this box alone
    // speaks for them (with `hide` false, lets them back in).
    void setDescendantsHidden(bool hide);
    bool descendantsHidden() const { return m_hideDescendants; }

    // The actions screen readers are offered (Qt's action names) and what runs them; "set text"
    // is not an action but a change of the value text, offered by `acceptsText`.
    QStringList actions;
    bool acceptsText = false;
    std::function<void(const QString& action, std::optional<std::string> data)> onAction;
    // States Qt Quick's accessible properties have no place for.
    std::optional<bool> expanded;

signals:
    void valueChanged();

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    QVariant m_value;
    QString m_text;
    bool m_hideDescendants = false;
};

class SemanticsControl : public ControlElement {
public:
    explicit SemanticsControl(ControlHost& host);
    ~SemanticsControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    SemanticsBox* semanticsBox() const { return m_box; }

private:
    SemanticsBox* m_box;
    QString m_label;
};

// Sets ignored on every item below `root` that has accessible properties, or that is a box.
void hideAccessibleDescendants(QQuickItem* root, bool hide);

} // namespace zarn
