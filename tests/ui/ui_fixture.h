#pragma once
// A window with one application mounted in it, fed with protocol messages, for UI tests.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "core/actions.h"
#include "core/message.h"
#include "core/zarn_control_backend.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_main.h"
#include "ui/app/zarn_app_services.h"
#include "ui/controls/page/page_control.h"
#include "ui/controls/page/view_control.h"
#include "ui/layout/item_box.h"
#include "ui/layout/render_box.h"
#include "ui/layout/single_child_box.h"
#include "ui/page/scaffold_box.h"

namespace zarn::testing {

// The wire record of a control: id, type, parent, attributes and child ids.
inline nlohmann::ordered_json control(const std::string& id, const std::string& type,
                                      const std::string& parent,
                                      nlohmann::ordered_json attrs = nlohmann::ordered_json::object(),
                                      std::vector<std::string> children = {})
{
    nlohmann::ordered_json out = {{"i", id}, {"t", type}, {"p", parent}, {"c", children}};
    for (auto it = attrs.begin(); it != attrs.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

// `record` placed in the slot `slot` of its parent.
inline nlohmann::ordered_json slotted(nlohmann::ordered_json record,
                                      const std::string& slot = "content")
{
    record["n"] = slot;
    return record;
}

struct RecordedEvent {
    std::string target;
    std::string name;
    std::optional<std::string> data;
    bool operator==(const RecordedEvent&) const = default;
};

class RecordingBackend : public ZarnControlBackend {
public:
    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, AttrMap>> states;

    void triggerControlEvent(const std::string& controlId, const std::string& eventName,
                             std::optional<std::string> eventData) override
    {
        // Window activation reaches the page as lifecycle changes at moments no control test
        // decides (a process's first window is activated, later ones need not be).
        if (!keepLifecycle && controlId == "page" && eventName == "app_lifecycle_state_change")
            return;
        events.push_back({controlId, eventName, std::move(eventData)});
    }
    // Page tests record the lifecycle reports too.
    bool keepLifecycle = false;
    void updateControlState(const std::string& controlId, const AttrMap& props, bool,
                            bool) override
    {
        states.emplace_back(controlId, props);
    }
    void subscribeMethods(const std::string&, MethodHandler) override {}
    void unsubscribeMethods(const std::string&) override {}
};

// Controls are given as wire objects; "page" and a "view" holding the rest are added around
// them unless the list names them itself.
class UiFixture {
public:
    explicit UiFixture(QSize size = {400, 300}, ZarnAppOptions options = {})
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(size);
        window->setColor(Qt::white);
        services = std::make_unique<ZarnAppServices>(std::move(options));
        services->setBackend(&backend);
        main = new ZarnAppMain(services.get(), window->contentItem());
        main->setSize(QSizeF(size));
        window->show();
    }
    ~UiFixture()
    {
        delete main;
        window.reset();
    }

    // Applies a server message given as JSON text.
    void send(const std::string& text)
    {
        const Message message = Message::fromText(text);
        if (auto action = actionForMessage(message, nullptr))
            services->store().dispatch(std::move(*action));
        settle();
    }

    // Registers a session with a page, one view "v" and `controls` inside it (each a wire
    // object whose "p" defaults to "v"), the page carrying `pageAttrs`.
    void loadView(const std::vector<nlohmann::ordered_json>& controls,
                  const nlohmann::ordered_json& pageAttrs = nlohmann::ordered_json::object())
    {
        nlohmann::ordered_json tree = nlohmann::ordered_json::object();
        nlohmann::ordered_json viewChildren = nlohmann::ordered_json::array();
        for (nlohmann::ordered_json control : controls) {
            if (!control.contains("p"))
                control["p"] = "v";
            if (!control.contains("c"))
                control["c"] = nlohmann::ordered_json::array();
            if (control["p"] == "v")
                viewChildren.push_back(control["i"]);
            tree[control["i"].get<std::string>()] = control;
        }
        tree["page"] = {{"i", "page"}, {"p", ""}, {"t", "page"}, {"c", {"v"}}};
        tree["page"].update(pageAttrs);
        tree["v"] = {{"i", "v"}, {"p", "page"}, {"t", "view"}, {"c", viewChildren}};
        nlohmann::ordered_json message = {
            {"action", "registerWebClient"},
            {"payload", {{"session", {{"id", "s1"}, {"controls", tree}}}, {"appInactive", false}}}};
        send(message.dump());
        // The page starts routing and looks at its size on the turn after its first layout pass;
        // take that turn here so that the test's own messages find the page settled.
        settle();
    }

    // The colour the view "v" paints behind its controls (the theme's scaffold background unless
    // the view has its own "bgcolor").
    QColor viewBackground() const
    {
        ControlHost* h = host("v");
        auto* view = h ? dynamic_cast<ViewControl*>(h->element()) : nullptr;
        return view && view->scaffold() ? view->scaffold()->background() : QColor();
    }

    void updateProps(const nlohmann::ordered_json& props)
    {
        send(nlohmann::ordered_json{{"action", "updateControlProps"},
                                    {"payload", {{"props", props}}}}
                 .dump());
    }

    // Runs pending events and one layout pass.
    void settle()
    {
        QCoreApplication::processEvents();
        main->layoutNow();
    }

    // Runs the event loop, with layout passes, until `done` holds (animations, timers). Returns
    // false when the guard runs out first; the guard is a safety net, not a measured time.
    bool waitUntil(const std::function<bool()>& done, int guardMs = 20000)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > guardMs)
                return false;
            QTest::qWait(5);
            main->layoutNow();
        }
        return true;
    }

    // Waits for a change of the page's theme to finish blending in.
    void waitForPageTheme()
    {
        ControlHost* h = host("page");
        auto* page = h ? dynamic_cast<PageControl*>(h->element()) : nullptr;
        if (page)
            waitUntil([page] { return !page->themeAnimating(); });
    }

    // True once an event `name` with `data` was sent for `target`.
    bool hasEvent(const std::string& target, const std::string& name,
                  const std::optional<std::string>& data) const
    {
        for (const RecordedEvent& event : backend.events)
            if (event.target == target && event.name == name && event.data == data)
                return true;
        return false;
    }

    // The centre of the control's box in window coordinates.
    QPoint centerOf(const std::string& id) const { return rectOf(id).center().toPoint(); }

    ControlHost* host(const std::string& id) const { return services->host(id); }
    layout::RenderBox* box(const std::string& id) const
    {
        ControlHost* h = host(id);
        return h ? h->box() : nullptr;
    }
    // The control's box in window coordinates.
    QRectF rectOf(const std::string& id) const
    {
        layout::RenderBox* b = box(id);
        if (!b)
            return {};
        return QRectF(b->mapToScene(QPointF(0, 0)), b->size());
    }

    // The message and details the error element shows for the control, whether it stands in
    // for the element or sits inside the control's wrappers (the positioning error, which keeps
    // the badge and expansion around it); two empty texts when none shows.
    std::pair<QString, QString> shownError(const std::string& id) const
    {
        for (QQuickItem* item = box(id); item;) {
            if (auto* itemBox = qobject_cast<layout::ItemBox*>(item)) {
                QQuickItem* visual = itemBox->item();
                if (visual && visual->property("message").isValid())
                    return {visual->property("message").toString(),
                            visual->property("details").toString()};
            }
            auto* single = qobject_cast<layout::SingleChildBox*>(item);
            item = single ? single->child() : nullptr;
        }
        return {};
    }

    // Grabs the window into $ZARN_SCREENSHOT_DIR/<name>.png and returns the image.
    QImage screenshot(const QString& name)
    {
        settle();
        QImage image = window->grabWindow();
        const QByteArray dir = qgetenv("ZARN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            image.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
        }
        return image;
    }

    RecordingBackend backend;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<ZarnAppServices> services;
    ZarnAppMain* main = nullptr;
};

} // namespace zarn::testing
