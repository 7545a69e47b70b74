#pragma once
// Helpers shared by the toggle tests: one log of written-back values and events in the order the
// client made them, the toggle box of a control, and the ways of operating a toggle.

#include <string>
#include <vector>

#include <QtGui/QAccessible>
#include <QtTest/QTest>

#include "ui/controls/text/text_box.h"
#include "ui/controls/toggles/toggle_box.h"
#include "ui/host/click_scope.h"
#include "ui/host/control_element.h"
#include "button_fixture.h"
#include "ui_fixture.h"

namespace zarn::testing {

// Written values ("state <id> <name>=<value>") and events ("event <id> <name> <data>") in order.
class OrderedBackend : public RecordingBackend {
public:
    std::vector<std::string> log;

    void triggerControlEvent(const std::string& controlId, const std::string& eventName,
                             std::optional<std::string> eventData) override
    {
        if (eventName == "focus" || eventName == "blur" ||
            (controlId == "page" && eventName == "app_lifecycle_state_change"))
            return;
        log.push_back("event " + controlId + " " + eventName +
                      (eventData ? " " + *eventData : std::string()));
        RecordingBackend::triggerControlEvent(controlId, eventName, std::move(eventData));
    }
    void updateControlState(const std::string& controlId, const AttrMap& props, bool client,
                            bool server) override
    {
        for (const auto& [name, value] : props)
            log.push_back(std::string(server ? "state " : "local ") + controlId + " " + name +
                          "=" + value);
        RecordingBackend::updateControlState(controlId, props, client, server);
    }
};

// The ToggleBox of the control `id` when its element is an `Element`.
template <typename Element>
ToggleBox* toggleOf(UiFixture& ui, const std::string& id)
{
    ControlHost* host = ui.host(id);
    auto* element = host ? dynamic_cast<Element*>(host->element()) : nullptr;
    return element ? element->toggleBox() : nullptr;
}

// How a test operates a toggle.
enum class Operate { clickFace, clickLabel, space, enter, listTile, screenReader };

inline const char* operateName(Operate how)
{
    switch (how) {
    case Operate::clickFace: return "click on the face";
    case Operate::clickLabel: return "click on the label";
    case Operate::space: return "Space";
    case Operate::enter: return "Enter";
    case Operate::listTile: return "tap on the enclosing tile";
    case Operate::screenReader: return "screen reader press";
    }
    return "";
}

inline QPoint sceneCenter(QQuickItem* item, QRectF local)
{
    return item->mapRectToScene(local).center().toPoint();
}

// Operates `box` once. `tile` is the box a list tile would search (an ancestor of `box`).
inline void operate(UiFixture& ui, ToggleBox* box, Operate how, QQuickItem* tile)
{
    switch (how) {
    case Operate::clickFace:
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {}, sceneCenter(box, box->faceRect()));
        break;
    case Operate::clickLabel: {
        QQuickItem* label = box->labelBox();
        QTest::mouseClick(ui.window.get(), Qt::LeftButton, {},
                          sceneCenter(label, QRectF(0, 0, label->width(), label->height())));
        break;
    }
    case Operate::space:
    case Operate::enter:
        box->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.window.get(), how == Operate::space ? Qt::Key_Space : Qt::Key_Return);
        break;
    case Operate::listTile:
        if (ClickScopeTarget* target = findClickScopeTarget(tile))
            target->activateFromScope();
        break;
    case Operate::screenReader: {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        if (a && a->actionInterface())
            a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        break;
    }
    }
    ui.settle();
}

} // namespace zarn::testing
