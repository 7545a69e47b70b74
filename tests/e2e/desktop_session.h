#pragma once
// The usual start of a window test: an X server, optionally the accessibility bus a screen
// reader meets applications on, the reference peer serving `controls`, and the client binary
// connected to it, registered and showing its window titled `title`. `failure` says what did not
// come up (empty when everything did):
//
//   DesktopSession s(controls(), "Toggles", DesktopSession::withScreenReader);
//   ASSERT_TRUE(s.failure.empty()) << s.failure;
//   xdotool(s.server.display(), {...});
#include <memory>
#include <optional>
#include <string>

#include <QtCore/QPoint>

#include "peer_process.h"
#include "x_session.h"

namespace zarn::e2e {

struct DesktopSession {
    enum Bus { withoutScreenReader, withScreenReader };

    DesktopSession(Json controls, const QString& title, Bus bus = withoutScreenReader)
    {
        if (server.display().isEmpty()) {
            failure = "Xvfb did not start";
            return;
        }
        if (bus == withScreenReader) {
            accessibility = std::make_unique<AccessibilityBus>(server.display());
            if (!accessibility->running()) {
                failure = "the accessibility bus did not start";
                return;
            }
        }
        peer = std::make_unique<PeerProcess>(PeerProcess::Options{"tcp", "", std::move(controls)});
        if (!peer->running()) {
            failure = "the peer did not start: " + peer->failure();
            return;
        }
        client = accessibility ? std::make_unique<XClient>(peer->address(), server.display(),
                                                           accessibility->clientEnvironment())
                               : std::make_unique<XClient>(peer->address(), server.display());
        if (!client->started()) {
            failure = "the client did not start";
            return;
        }
        if (peer->waitFor({{"action", "registerWebClient"}}, 1, kSessionWaitMs / 1000.0).size() !=
            1) {
            failure = "the client did not register";
            return;
        }
        position = windowPosition(server.display(),
                                  QStringLiteral("^") + QRegularExpression::escape(title) +
                                      QStringLiteral("$"));
        if (!position)
            failure = "no window titled " + title.toStdString() + " showed";
    }

    XServer server;
    std::unique_ptr<AccessibilityBus> accessibility;
    std::unique_ptr<PeerProcess> peer;
    std::unique_ptr<XClient> client;
    std::optional<QPoint> position; // the window's top left on the screen
    std::string failure;
};

} // namespace zarn::e2e
