#pragma once
// Address helpers of the session: the page name sent at registration, the WebSocket endpoint of a
// page address and the private-host test that picks the reconnect policy.
#include <functional>
#include <optional>
#include <string>

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class QHostAddress;
class QObject;
class QUrl;

namespace zarn {

// The path of the address without one leading and one trailing "/", cut to its first two
// segments: "/a/b/c" gives "a/b", "/a/" gives "a", no path gives "".
std::string getWebPageName(const std::string& uri);

// The WebSocket endpoint of an "http://" or "https://" page address: "ws" or "wss", the same host
// and port, and the page path followed by "ws" ("http://h:1/app" gives "ws://h:1/app/ws").
QString webSocketEndpoint(const QUrl& pageAddress);

// The first four bytes of the address as a big-endian integer.
quint32 ipToInt(const QHostAddress& address);

// Whether an address is on this machine or a private network. An IPv6 address that came from
// name resolution is private when it is loopback or link-local; every other address is tested
// against 127.0.0.0/8, 192.168.0.0/16, 172.16.0.0/12 and 10.0.0.0/8.
bool isPrivateAddress(const QHostAddress& address, bool resolved);

struct PrivateHostResult {
    bool isPrivate = false;
    std::optional<std::string> error; // set when the host could not be classified
};

// Classifies a host: an IP literal directly, a name through resolution (first address). A name
// that does not resolve gives the error "Cannot resolve host: " and the host. `done` runs later
// on the event loop, and not at all once `context` is destroyed.
void isPrivateHost(const QString& host, QObject* context,
                   std::function<void(PrivateHostResult)> done);

} // namespace zarn
