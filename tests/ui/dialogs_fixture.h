#pragma once
// A page for the dialog tests: a view with a button "pb" and an offstage "off" holding the
// overlays under test, with helpers that open them, let their motion finish, press what they
// show and read what they wrote back.

#include <any>
#include <string>
#include <vector>

#include <QtCore/QString>
#include <QtTest/QTest>

#include "ui/controls/dialogs/dialog_layer.h"
#include "ui/controls/dialogs/message_host.h"
#include "ui/layout/layout_root.h"
#include "page_fixture.h"

namespace zarn::testing {

using nlohmann::ordered_json;

inline ordered_json named(ordered_json record, const std::string& slot)
{
    record["n"] = slot;
    return record;
}

// `record` with its attribute names in lower case, as the Python side sends them.
inline ordered_json lowered(const ordered_json& record)
{
    ordered_json out = ordered_json::object();
    for (auto& [key, value] : record.items())
        out[QString::fromStdString(key).toLower().toStdString()] = value;
    return out;
}

// A page with a view holding a button "pb" and an offstage holding `overlays` (wire objects
// whose parent is "off").
inline ordered_json pageWith(const std::vector<ordered_json>& overlays,
                      const ordered_json& pageAttrs = ordered_json::object())
{
    ordered_json tree = ordered_json::object();
    std::vector<std::string> ids;
    for (const ordered_json& record : overlays) {
        tree[record["i"].get<std::string>()] = lowered(record);
        if (record["p"] == "off")
            ids.push_back(record["i"]);
    }
    ordered_json page = wire("page", "", "page", {"v", "off"});
    page.update(lowered(pageAttrs));
    tree["page"] = page;
    tree["v"] = wire("v", "page", "view", {"pb"});
    tree["pb"] = wire("pb", "v", "elevatedbutton", {}, {{"text", "Page button"}});
    tree["off"] = wire("off", "page", "offstage", ids);
    return tree;
}

class Dialogs : public PageFixture {
public:
    explicit Dialogs(QSize size = {480, 400}) : PageFixture(size) {}

    void load(const std::vector<ordered_json>& overlays,
              const ordered_json& pageAttrs = ordered_json::object())
    {
        registerSession(pageWith(overlays, pageAttrs));
        startRouting();
        settle();
    }
    DialogLayer* layer() const { return DialogLayer::existing(window.get()); }
    int routes() const { return layer() ? int(layer()->routes().size()) : 0; }
    // Lets every route and message finish its motion.
    void finish()
    {
        ASSERT_TRUE(waitUntil([this] {
            MessageHost* messages = MessageHost::existing(window.get());
            return (!layer() || !layer()->isAnimating()) && (!messages || !messages->isAnimating());
        }));
        settle();
    }
    void open(const std::string& id, bool value = true)
    {
        updateProps(ordered_json::array({{{"i", id}, {"open", value ? "true" : "false"}}}));
        settle();
        finish();
    }
    bool remembered(const std::string& id) const
    {
        const Control* record = services->store().state().controls.get(id);
        const bool* flag = record ? std::any_cast<bool>(record->state.find("open")) : nullptr;
        return flag && *flag;
    }
    std::string attr(const std::string& id, const std::string& name) const
    {
        const Control* record = services->store().state().controls.get(id);
        return record ? record->attrString(name, "") : "";
    }
    void click(QPointF at)
    {
        // The routes lay out in their own pass before the next frame: have it now.
        if (DialogLayer* dialogs = layer())
            for (DialogRoute* route : dialogs->routes())
                route->panel()->layoutNow();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at.toPoint());
        settle();
    }
    // Clicks the middle of `item` as it is laid out now.
    void press(QQuickItem* item)
    {
        if (DialogLayer* dialogs = layer())
            for (DialogRoute* route : dialogs->routes())
                route->panel()->layoutNow();
        click(QRectF(item->mapToScene(QPointF(0, 0)), item->size()).center());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.get(), k, modifiers);
        settle();
    }
    QQuickItem* focused() const { return window->activeFocusItem(); }
    // The written-back "open" values of `id`, in order.
    std::vector<std::string> writtenOpen(const std::string& id) const
    {
        std::vector<std::string> out;
        for (const auto& [target, props] : session.states)
            if (target == id)
                if (auto it = props.find("open"); it != props.end())
                    out.push_back(it->second);
        return out;
    }
};

} // namespace zarn::testing
