#pragma once
// The animated switcher: shows its content and, when the content is replaced by a control of
// another id, fades, scales or turns the old one out and the new one in.

#include <memory>
#include <string>
#include <vector>

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>

#include "ui/host/control_element.h"
#include "ui/layout/render_box.h"
#include "ui/layout/single_child_box.h"

namespace zarn {

enum class SwitcherTransition { fade, rotation, scale };

// The children centred over each other, the newest on top; the box takes the size of the
// largest.
class SwitcherBox : public layout::RenderBox {
    Q_OBJECT
public:
    explicit SwitcherBox(QQuickItem* parent = nullptr);
    ~SwitcherBox() override;

    // One child as the switcher shows it: its box inside a frame that carries the transition.
    struct Entry {
        std::string id;
        layout::SingleChildBox* frame = nullptr;
        std::unique_ptr<QVariantAnimation> motion;
        double progress = 1; // 0 hidden, 1 shown, after the curve
    };

    const std::vector<std::unique_ptr<Entry>>& entries() const { return m_entries; }
    Entry* find(const std::string& id) const;
    Entry& add(const std::string& id);
    void remove(const std::string& id);
    // Shows `entry` at `progress` of `transition`.
    void apply(Entry& entry, SwitcherTransition transition, double progress);

protected:
    QSizeF performLayout(const layout::BoxConstraints& constraints) override;

private:
    std::vector<std::unique_ptr<Entry>> m_entries;
};

class AnimatedSwitcherControl : public ControlElement {
public:
    explicit AnimatedSwitcherControl(ControlHost& host);
    ~AnimatedSwitcherControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    SwitcherBox* switcherBox() const { return m_box; }

private:
    void animate(SwitcherBox::Entry& entry, bool in);
    void finished(const std::string& id, bool in);

    SwitcherBox* m_box;
    std::string m_current;
    SwitcherTransition m_transition = SwitcherTransition::fade;
    int m_duration = 1000, m_reverseDuration = 1000;
    QEasingCurve m_inCurve, m_outCurve;
    BuildContext m_childContext;
};

} // namespace zarn
