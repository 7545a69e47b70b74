#pragma once
// The events every pressable control sends, wired once onto its interaction states: a click
// (logged as "<name> <id> clicked!", opening "url" with "urlTarget" first), a long press and
// hover (each gated by its flag), focus and blur; and keyboard focus requested by "autofocus" on
// the first build or by a new "focus" token.
//
//   m_events = std::make_unique<ButtonEvents>(host, box->states());
//   ...in build():  m_events->update(control, {.hover = control.attrBool("onHover", false)});

#include <functional>
#include <optional>
#include <string>

namespace zarn {

class Control;
class ControlHost;

namespace look {
class InteractionStates;
}

// Whether a build asks for keyboard focus: "autofocus" on the first build (`firstBuild`), or a
// "focus" token that is not empty and differs from the last one. Keeps the build's token in
// `lastToken` for the next call.
bool focusRequested(const Control& control, bool firstBuild,
                    std::optional<std::string>& lastToken);

class ButtonEvents {
public:
    // `logName` starts the log lines ("Button", "FloatingActionButtonControl").
    ButtonEvents(ControlHost& host, look::InteractionStates& states,
                 std::string logName = "Button");

    struct Gates {
        bool hover = false;     // "hover" with "true"/"false" on entering and leaving
        bool longPress = false; // "long_press"
        bool click = true;      // "click" on activation (a chip that selects sends "select")
        // The long press's event name (the iOS-style button says "longPress").
        const char* longPressEvent = "long_press";
    };
    // Takes the build's "url", "urlTarget", gates and focus requests. Call once per build, after
    // the states' disabled flag is set.
    void update(const Control& control, Gates gates);

    // Runs on activation after the click went out (the url opened first).
    std::function<void()> onActivated;

private:
    void send(const char* name, std::optional<std::string> data = std::nullopt);

    ControlHost& m_host;
    look::InteractionStates& m_states;
    std::string m_logName;
    Gates m_gates;
    std::string m_url;
    std::string m_urlTarget;
    std::optional<std::string> m_focusToken;
    bool m_built = false;
};

} // namespace zarn
