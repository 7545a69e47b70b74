// Network images in the client binary against the reference peer: a small HTTP server on the
// loopback address serves a picture; two images of the same address load it once, and an address
// that answers 404 shows the image's "error_content".
#include <map>
#include <string>

#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <gtest/gtest.h>

#include "client_process.h"
#include "peer_process.h"

namespace zarn::e2e {
namespace {

// Serves fixed bodies by path on 127.0.0.1, 404 for any other path, and counts the requests.
class PictureServer {
public:
    // The server has no thread of its own. Its handlers run in the event loop of the thread that
    // created it, so a request is answered only while the test processes events.
    PictureServer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One signal can stand for several queued connections, so the queue is drained until
            // it returns null.
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // TCP may deliver a request in pieces. Each socket collects its own, and the
                    // first access creates an empty buffer.
                    QByteArray& request = pending_[socket];
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // "GET /red.png HTTP/1.1" splits at its spaces and element 1 is "/red.png".
                    // value() gives an empty path where a request has no second word.
                    const QByteArray path = request.split(' ').value(1);
                    // Counted before the lookup, so requests answered with 404 count too.
                    ++requests[path.toStdString()];
                    const auto it = bodies.find(path.toStdString());
                    const QByteArray response =
                        it == bodies.end()
                            ? QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                         "Connection: close\r\n\r\n")
                            : "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                  QByteArray::number(it->second.size()) +
                                  "\r\nConnection: close\r\n\r\n" + it->second;
                    socket->write(response);
                    // Closes only after the bytes queued by write() have gone out.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                    pending_.erase(socket);
                    // The socket is still emitting its signal here, so its deletion is left to the
                    // event loop.
                    socket->deleteLater();
                });
            }
        });
        // Port 0 lets the system pick a free port, which url() reads back; addresses can be built
        // only after this call.
        server_.listen(QHostAddress::LocalHost, 0);
    }
    std::string url(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

    std::map<std::string, QByteArray> bodies;
    std::map<std::string, int> requests;

private:
    QTcpServer server_;
    std::map<QTcpSocket*, QByteArray> pending_;
};

Json record(const std::string& id, const std::string& parent, const std::string& type,
            Json attrs = Json::object(), Json children = Json::array())
{
    Json out = {{"i", id}, {"p", parent}, {"t", type}, {"c", std::move(children)}};
    // Attributes land beside "i", "p", "t" and "c" in one flat object, so an attribute with one of
    // those names would replace it.
    for (const auto& [name, value] : attrs.items())
        out[name] = value;
    return out;
}

TEST(ImagesBinary, OneAddressLoadsOnceForTwoImagesAndA404ShowsTheErrorContent)
{
    // Declared before the peer and the client, so it is destroyed after both.
    PictureServer server;
    // A 4 x 3 red PNG.
    server.bodies["/red.png"] = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAQAAAADCAIAAAA7ljmRAAAAEElEQVR4nGP4z8AARww4OQD1MQv1NXv7ggAAAABJRU5ErkJggg==");

    Json controls = Json::object();
    const auto add = [&controls](Json control) {
        const std::string id = control["i"];
        controls[id] = std::move(control);
    };
    add(record("page", "", "page", {}, {"v"}));
    add(record("v", "page", "view", {}, {"a", "b", "c"}));
    add(record("a", "v", "image", {{"src", server.url("/red.png")}, {"width", "48"}}));
    add(record("b", "v", "image", {{"src", server.url("/red.png")}, {"width", "48"}}));
    add(record("c", "v", "image", {{"src", server.url("/gone.png")}}, {"fb"}));
    Json fallback = record("fb", "c", "text", {{"value", "No picture"}});
    // "fb" is an ordinary entry in the child list of "c"; this field is what marks it as the error
    // content.
    fallback["n"] = "error_content";
    add(fallback);

    PeerProcess peer(PeerProcess::Options{"tcp", "", controls});
    ASSERT_TRUE(peer.running()) << peer.failure();
    ClientProcess client(peer.address(), true);
    ASSERT_TRUE(client.started());
    EXPECT_TRUE(client.waitForLog("Image shown: a")) << client.log();
    EXPECT_TRUE(client.waitForLog("Image shown: b")) << client.log();
    EXPECT_TRUE(client.waitForLog("Image failed: c")) << client.log();
    EXPECT_TRUE(client.waitForLog("Text build: fb")) << client.log();
    // Read only after both images were reported as shown, so a separate load for "b" would already
    // have been counted.
    EXPECT_EQ(server.requests["/red.png"], 1);
    EXPECT_EQ(server.requests["/gone.png"], 1);
    EXPECT_TRUE(client.running());
}

} // namespace
} // namespace zarn::e2e
