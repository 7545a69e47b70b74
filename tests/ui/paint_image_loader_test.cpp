// Image loading for image elements and decoration images: Base64, inline SVG, files (relative
// paths against the assets directory) and network addresses served by a local HTTP server.
#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtQuick/QQuickItem>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "ui/paint/image_item.h"
#include "ui/paint/image_loader.h"

using namespace zarn;
using namespace zarn::paint;

namespace {

// Encodes an image of known size and colour in memory, so that tests can check the decoded size
// without image files of their own.
QByteArray pngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format must be named here, because a buffer has no file extension to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

// The drawing has a natural size of 30 by 15 and is blue all over, so both its size and its colour
// can be checked after rendering.
const QByteArray kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="15">)"
                        R"(<rect width="30" height="15" fill="#0000ff"/></svg>)";

// Serves fixed responses by path on 127.0.0.1; one request per connection.
class TinyHttpServer : public QObject {
public:
    // The server runs on the event loop of the test's own thread. Requests are answered only while
    // the test waits, for example in settle().
    TinyHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several connections, so the queue is emptied.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_request += socket->readAll();
                    // A request may arrive in pieces; the blank line marks the end of its headers.
                    if (!m_request.contains("\r\n\r\n"))
                        return;
                    // In "GET /a.png HTTP/1.1" the second word is the path. value(1) gives an
                    // empty array when there is no second word.
                    const QByteArray path = m_request.split(' ').value(1);
                    // The buffer is shared by all connections, so it must be empty before the next
                    // request. This works for requests that come one after another.
                    m_request.clear();
                    // Requests that end in a 404 are counted too, which the retry check relies on.
                    ++requests;
                    const auto it = routes.find(path);
                    QByteArray response;
                    if (it == routes.end()) {
                        response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                   "Connection: close\r\n\r\n";
                    } else {
                        response =
                            "HTTP/1.1 200 OK\r\nContent-Type: " + it->second.first +
                            "\r\nContent-Length: " + QByteArray::number(it->second.second.size()) +
                            "\r\nConnection: close\r\n\r\n" + it->second.second;
                    }
                    socket->write(response);
                    // The socket closes after the pending response has been written, so the body
                    // is not cut off.
                    socket->disconnectFromHost();
                });
                // deleteLater is needed because the socket is still emitting its own signal here.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Port 0 lets the system choose a free port, so url() is meaningful only once listening
        // has begun.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    // Maps a path with its leading slash to the content type and the body.
    std::map<QByteArray, std::pair<QByteArray, QByteArray>> routes;
    int requests = 0;

private:
    QTcpServer m_server;
    QByteArray m_request;
};

// Runs the event loop until the handle is ready or failed and returns false after 5 seconds. A
// handle that has already settled returns true at once.
bool settle(const std::shared_ptr<ImageHandle>& handle)
{
    return QTest::qWaitFor([&] { return handle->status() != ImageHandle::Status::loading; }, 5000);
}

TEST(PaintImageLoader, SourcesDecodeToRasterOrSvg)
{
    QTemporaryDir assets;
    ASSERT_TRUE(assets.isValid());
    QDir(assets.path()).mkpath(QStringLiteral("images"));
    {
        // The inner scope closes the files, so their contents are on disk before the loader reads
        // them.
        QFile f(assets.filePath(QStringLiteral("images/dot.png")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngBytes({4, 3}, Qt::red));
        QFile svg(assets.filePath(QStringLiteral("images/pic.svg")));
        ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
        svg.write(kSvg);
    }
    const AssetLocation page{"http://127.0.0.1:1/app/", assets.path().toStdString()};
    ImageLoader loader;

    struct Case {
        const char* what;
        std::string src;
        std::string srcBase64;
        bool svg;
        QSizeF size;
    };
    const std::vector<Case> cases = {
        {"base64 png", "", pngBytes({4, 3}, Qt::green).toBase64().toStdString(), false, {4, 3}},
        {"base64 png with data prefix",
         "",
         "data:image/png;base64," + pngBytes({2, 2}, Qt::blue).toBase64().toStdString(),
         false,
         {2, 2}},
        {"base64 svg", "", kSvg.toBase64().toStdString(), true, {30, 15}},
        {"inline svg markup", kSvg.toStdString(), "", true, {30, 15}},
        {"relative file in the assets directory", "images/dot.png", "", false, {4, 3}},
        {"relative svg file", "/images/pic.svg", "", true, {30, 15}},
    };
    for (const Case& c : cases) {
        const ImageElementSource source = classifyImageSource(c.src, c.srcBase64, page);
        auto handle = loader.load(source);
        ASSERT_TRUE(handle) << c.what;
        // There is no waiting here: Base64, inline markup and asset files must be ready when
        // load() returns.
        ASSERT_TRUE(handle->isReady()) << c.what << ": " << handle->errorText().toStdString();
        EXPECT_EQ(handle->content()->isSvg(), c.svg) << c.what;
        EXPECT_EQ(handle->content()->naturalSize(), c.size) << c.what;
        // The same source gives the same handle.
        EXPECT_EQ(loader.load(source), handle) << c.what;
    }

    // SVG renders at any size.
    auto svg = loader.load(classifyImageSource(kSvg.toStdString(), "", page));
    // Ten times the natural size with the same proportions; the blue centre shows that the drawing
    // fills the larger image.
    const QImage big = svg->content()->renderedAt({300, 150});
    EXPECT_EQ(big.size(), QSize(300, 150));
    EXPECT_EQ(big.pixelColor(150, 75), QColor(0, 0, 255));
}

TEST(PaintImageLoader, FailuresCarryAMessage)
{
    ImageLoader loader;
    const AssetLocation page{"http://127.0.0.1:1/", ""};
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not an image at all");
    }
    // A null messageStart asks only for some message, without fixing its wording.
    struct Case {
        const char* what;
        std::string src, srcBase64;
        const char* messageStart;
    };
    const std::vector<Case> cases = {
        {"no source", "", "", "A valid src or src_base64 must be specified."},
        {"bad base64", "", "@@not base64@@", "Error decoding base64: "},
        {"missing file", dir.filePath(QStringLiteral("none.png")).toStdString() + "x", "", nullptr},
        {"undecodable file", garbage.toStdString(), "", "Unable to decode image file: "},
    };
    for (const Case& c : cases) {
        const ImageElementSource source = classifyImageSource(c.src, c.srcBase64, page);
        auto handle = loader.load(source);
        // The wait covers failures that are reported later as well as those known at once.
        ASSERT_TRUE(settle(handle)) << c.what;
        EXPECT_TRUE(handle->isFailed()) << c.what;
        EXPECT_FALSE(handle->errorText().isEmpty()) << c.what;
        if (c.messageStart)
            EXPECT_TRUE(handle->errorText().startsWith(QString::fromUtf8(c.messageStart)))
                << c.what << ": " << handle->errorText().toStdString();
    }
}

// Covers two kinds of failure: "/missing.png" has no route and gets a 404, while "/junk" arrives
// with status 200 and an image type but cannot be decoded.
TEST(PaintImageLoader, NetworkImagesLoadAsynchronously)
{
    TinyHttpServer server;
    server.routes["/a.png"] = {"image/png", pngBytes({5, 5}, Qt::yellow)};
    server.routes["/b.svg"] = {"image/svg+xml", kSvg};
    server.routes["/junk"] = {"image/png", "junk"};
    ImageLoader loader;
    struct Case {
        const char* path;
        bool ok;
        bool svg;
    };
    const Case cases[] = {{"/a.png", true, false},
                          {"/b.svg", true, true},
                          {"/missing.png", false, false},
                          {"/junk", false, false}};
    for (const Case& c : cases) {
        ImageSource source{ImageSourceKind::network, {}, server.url(c.path).toStdString()};
        auto handle = loader.load(source);
        // No reply can have come in yet, since the event loop has not run since load() was called.
        EXPECT_EQ(handle->status(), ImageHandle::Status::loading) << c.path;
        ASSERT_TRUE(settle(handle)) << c.path;
        EXPECT_EQ(handle->isReady(), c.ok) << c.path << handle->errorText().toStdString();
        if (c.ok)
            EXPECT_EQ(handle->content()->isSvg(), c.svg) << c.path;
    }
    // A loaded address is served from the cache; a failed one is asked again.
    const int before = server.requests;
    auto again =
        loader.load(ImageSource{ImageSourceKind::network, {}, server.url("/a.png").toStdString()});
    // Ready without a wait and, as the next line checks, without another request.
    EXPECT_TRUE(again->isReady());
    EXPECT_EQ(server.requests, before);
    auto retry = loader.load(
        ImageSource{ImageSourceKind::network, {}, server.url("/missing.png").toStdString()});
    ASSERT_TRUE(settle(retry));
    // The failure was not kept as an answer: asking again reaches the server exactly once more.
    EXPECT_EQ(server.requests, before + 1);
}

TEST(PaintImageLoader, GetImageProviderFallsBackToSrc)
{
    QTemporaryDir assets;
    {
        QFile f(assets.filePath(QStringLiteral("x.png")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pngBytes({3, 3}, Qt::red));
    }
    const AssetLocation page{"http://127.0.0.1:1/", assets.path().toStdString()};
    ImageLoader loader;
    // The Base64 text cannot be decoded, so the source falls back to src, whose surrounding spaces
    // must be ignored to find x.png.
    auto fromFile = getImageProvider(" x.png ", "%%%", &page, loader);
    ASSERT_TRUE(fromFile);
    EXPECT_TRUE(fromFile->isReady());
    EXPECT_EQ(fromFile->content()->naturalSize(), QSizeF(3, 3));
    EXPECT_EQ(getImageProvider("", "", &page, loader), nullptr);
    // Without a page location there is no assets directory to look up a relative name in, so the
    // result is null.
    EXPECT_EQ(getImageProvider("x.png", "", nullptr, loader), nullptr);
}

TEST(PaintImageLoader, BuildImageShowsErrorContentWhenLoadingFails)
{
    TinyHttpServer server;
    server.routes["/ok.png"] = {"image/png", pngBytes({8, 6}, Qt::green)};
    QQuickItem root;
    ImageLoader loader;

    BuildImageArgs ok;
    ok.src = server.url("/ok.png").toStdString();
    ok.color = 0xFFFF0000;
    ImageItem* okItem = buildImage(ok, &root, loader);
    ASSERT_TRUE(QTest::qWaitFor([&] { return okItem->isLoaded(); }, 5000));
    EXPECT_EQ(okItem->implicitWidth(), 8);
    ASSERT_TRUE(okItem->options().colorFilter.has_value());
    // A colour given without a blend mode must become a srcIn filter, which tints the image where
    // it is opaque.
    EXPECT_EQ(okItem->options().colorFilter->blendMode, BlendMode::srcIn);

    // Created without a parent, because the image takes ownership of it.
    auto* errorContent = new QQuickItem;
    BuildImageArgs failing;
    failing.src = server.url("/gone.png").toStdString();
    failing.errorContent = errorContent;
    ImageItem* failed = buildImage(failing, &root, loader);
    // The error content stays hidden while the request is still under way and appears once it has
    // failed.
    EXPECT_FALSE(errorContent->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorContent->isVisible(); }, 5000));
    EXPECT_EQ(errorContent->parentItem(), failed);
    // The caller's error content takes the place of the built-in error element, so the image must
    // not report itself as one.
    EXPECT_FALSE(failed->isErrorElement());
    // Owned, not only shown: it goes with the image.
    const QPointer<QQuickItem> content(errorContent);
    delete failed;
    EXPECT_TRUE(content.isNull());

    BuildImageArgs empty;
    ImageItem* errorElement = buildImage(empty, &root, loader);
    // With no source at all the error is known immediately, so nothing is awaited.
    EXPECT_TRUE(errorElement->isErrorElement());
    EXPECT_EQ(errorElement->errorMessage(),
              QStringLiteral("A valid src or src_base64 must be specified."));

    BuildImageArgs svg;
    svg.src = kSvg.toStdString();
    ImageItem* svgItem = buildImage(svg, &root, loader);
    EXPECT_TRUE(svgItem->isLoaded());
    // No fit was set in the arguments, so contain is what an SVG gets by default.
    EXPECT_EQ(svgItem->options().fit, BoxFit::contain);
}

} // namespace
