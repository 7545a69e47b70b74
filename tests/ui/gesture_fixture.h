#pragma once
// What the gesture and canvas tests share: attributes written as the wire carries them, a touch
// screen, and a backend that keeps method handlers so that a test can call them as the Python
// side does.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include <QtGui/QPointingDevice>
#include <QtTest/QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ui_fixture.h"

namespace zarn::testing {

// The attributes with names in lower case and every value as text.
inline nlohmann::ordered_json wire(const nlohmann::ordered_json& attrs)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = attrs.begin(); it != attrs.end(); ++it) {
        std::string name = it.key();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        out[name] = it.value().is_string() ? it.value() : nlohmann::ordered_json(it.value().dump());
    }
    return out;
}

// A touch screen for QTest::touchEvent, made once.
inline QPointingDevice* touchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

class MethodBackend : public RecordingBackend {
public:
    std::map<std::string, MethodHandler> handlers;
    void subscribeMethods(const std::string& id, MethodHandler handler) override
    {
        handlers[id] = std::move(handler);
    }
    void unsubscribeMethods(const std::string& id) override { handlers.erase(id); }
    // Calls the control's method; the completion is not looked at.
    void call(const std::string& id, const std::string& method, AttrMap arguments = {})
    {
        auto it = handlers.find(id);
        ASSERT_NE(it, handlers.end()) << id;
        it->second(method, arguments, [](std::optional<std::string>, std::optional<std::string>) {});
    }
};

} // namespace zarn::testing
