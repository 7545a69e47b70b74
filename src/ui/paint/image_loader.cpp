/*
 * Loads pictures from memory, files and the network into shared handles, and keeps them for reuse
 * by key. A load looks up the key, returns a handle it finds, or else registers a new one before
 * filling it, so that requests made meanwhile join it. Memory and file sources are decoded during
 * the call; network sources return a loading handle that is filled later, after a download and a
 * decode on a worker thread. The bytes become an ImageContent, either a raster or an SVG renderer.
 * A handle settles once, as ready or failed, and then emits finished().
 */
#include "ui/paint/image_loader.h"

#include <algorithm>
#include <cmath>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtSvg/QSvgRenderer>

#include "core/debug_log.h"

namespace zarn::paint {

namespace {

// Handles kept alive after their last user lets go.
constexpr std::size_t kRecentHandles = 64;
// Images larger than this many pixels on a side are not decoded (bad input, not real images).
constexpr int kMaxImageSide = 16384;

// Copies the bytes, so the result does not depend on the vector staying alive.
QByteArray toByteArray(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool endsWithSvg(const QString& location)
{
    // The path leaves out a query, so an address with the path /a.svg and a query after it counts
    // as SVG. The second test also takes an address that only ends in .svg as a whole.
    const QString path = QUrl(location).isRelative() ? location : QUrl(location).path();
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
           location.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

bool looksLikeSvg(const QByteArray& bytes)
{
    return containsSvgMarker(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// Rasters decode to at most this many pixels (64 MB); larger ones decode scaled down.
constexpr qint64 kMaxDecodedPixels = 4096LL * 4096;
// Only decoders that scale while decoding (JPEG) take sources larger than this; any other would
// hold the whole image first.
constexpr qint64 kMaxSourcePixels = 8192LL * 8192;

// The size a raster of `size` decodes at to cover `cover` (a side of 0 is free) and to stay
// within the pixel limit.
QSize decodeSize(QSize size, QSize cover)
{
    double scale = 1;
    if (cover.width() > 0 || cover.height() > 0) {
        const double sx = cover.width() > 0 ? double(cover.width()) / size.width() : 0;
        const double sy = cover.height() > 0 ? double(cover.height()) / size.height() : 0;
        // The larger factor covers both sides, and a free side contributes 0. A picture of 4000 by
        // 2000 with a cover of 1000 by 1000 has the factors 0.25 and 0.5 and decodes at 2000 by
        // 1000. The limit of 1 means that nothing is scaled up.
        scale = std::min(1.0, std::max(sx, sy));
    }
    const double pixels = double(size.width()) * size.height() * scale * scale;
    // The square root spreads the reduction over both sides: 8192 by 8192 is four times the limit,
    // so the scale becomes 0.5 and the result 4096 by 4096.
    if (pixels > double(kMaxDecodedPixels))
        scale *= std::sqrt(double(kMaxDecodedPixels) / pixels);
    if (scale >= 1)
        return size;
    // Very thin pictures keep at least one pixel: 10000 by 1 at a scale of 0.1 gives 1000 by 1,
    // not an empty size.
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

QImage decodeRaster(const QByteArray& bytes, QSize cover)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size comes from the image header, before any pixels are decoded, so the limits below
    // apply before the memory is needed. A format that cannot tell its size is read in full and
    // checked only by its sides afterwards.
    const QSize size = reader.size();
    if (size.isValid()) {
        // decodeSize divides by both sides, so neither may be zero.
        if (size.isEmpty())
            return {};
        if (qint64(size.width()) * size.height() > kMaxSourcePixels && reader.format() != "jpeg") {
            debugLog("Image too large to decode: ", size.width(), "x", size.height());
            return {};
        }
        const QSize target = decodeSize(size, cover);
        if (target != size)
            reader.setScaledSize(target);
    }
    QImage image = reader.read();
    // A failed read gives a null image with sides of 0; it passes this test, and the caller
    // recognises it with isNull().
    if (image.width() > kMaxImageSide || image.height() > kMaxImageSide)
        return {};
    return image;
}

QString sizedKey(QString key, QSize cover)
{
    // A cover of 300 by 0 adds "@300x0", so the same picture decoded for different sizes has
    // separate entries. Without a positive side the key stays plain and is shared with loads that
    // give no cover.
    if (cover.width() > 0 || cover.height() > 0)
        key += QStringLiteral("@%1x%2").arg(std::max(0, cover.width())).arg(std::max(0, cover.height()));
    return key;
}

} // namespace

// ---- ImageContent ----

std::shared_ptr<const ImageContent> ImageContent::fromRaster(QImage image)
{
    if (image.isNull())
        return nullptr;
    auto content = std::make_shared<ImageContent>();
    // One pixel format for all rasters, so that users of raster() need not tell formats apart.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Must be read before the image is moved away. It is the size as decoded, so a source scaled
    // down by the decoder reports its reduced size here.
    content->m_naturalSize = QSizeF(image.size());
    content->m_raster = std::move(image);
    return content;
}

std::shared_ptr<const ImageContent> ImageContent::fromSvg(const QByteArray& markup)
{
    auto renderer = std::make_shared<QSvgRenderer>(markup);
    if (!renderer->isValid())
        return nullptr;
    auto content = std::make_shared<ImageContent>();
    content->m_svg = markup;
    // The size is the document's own, else that of its view box, else 100 by 100, so the natural
    // size is not empty and callers can divide by it.
    QSizeF size = renderer->defaultSize();
    if (size.isEmpty())
        size = renderer->viewBoxF().size();
    content->m_renderer = std::move(renderer);
    if (size.isEmpty())
        size = QSizeF(100, 100);
    content->m_naturalSize = size;
    return content;
}

std::shared_ptr<const ImageContent> ImageContent::fromBytes(const QByteArray& bytes, bool preferSvg,
                                                            QSize cover)
{
    // A marker in the bytes is only a hint: if they do not parse as SVG, they are still tried as a
    // raster. The cover plays no part for an SVG, which is rendered at the size asked for later.
    if (preferSvg || looksLikeSvg(bytes)) {
        if (auto svg = fromSvg(bytes))
            return svg;
    }
    QImage image = decodeRaster(bytes, cover);
    if (!image.isNull())
        return fromRaster(std::move(image));
    // Last attempt for an SVG that neither the caller nor the marker announced. With preferSvg the
    // parse has already failed above.
    if (!preferSvg)
        return fromSvg(bytes);
    return nullptr;
}

// Gives the picture at an exact pixel size, or a null image when the size is empty or a side
// exceeds kMaxImageSide. Only the latest rendering is kept, so repeated calls at one size are
// cheap, while calls alternating between two sizes render each time.
QImage ImageContent::renderedAt(QSize pixelSize, bool smooth) const
{
    if (pixelSize.isEmpty() || pixelSize.width() > kMaxImageSide ||
        pixelSize.height() > kMaxImageSide)
        return {};
    // A content is shared between users, so the lock covers both the kept rendering and the SVG
    // renderer while it paints.
    std::lock_guard lock(m_mutex);
    if (m_lastRendering.size() == pixelSize)
        return m_lastRendering;
    QImage out;
    if (isSvg()) {
        out = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        m_renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    } else if (m_raster.size() == pixelSize) {
        out = m_raster;
    } else {
        out = m_raster.scaled(pixelSize, Qt::IgnoreAspectRatio,
                              smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
    }
    m_lastRendering = out;
    return out;
}

// ---- ImageHandle ----

ImageHandle::ImageHandle(QString key, QObject* parent) : QObject(parent), m_key(std::move(key)) {}

// Takes effect only while loading: the first result wins and later calls do nothing, so finished()
// is emitted at most once. Missing content turns into a failure.
void ImageHandle::setContent(std::shared_ptr<const ImageContent> content)
{
    if (m_status != Status::loading)
        return;
    if (!content) {
        setFailed(QStringLiteral("Unable to decode the image"));
        return;
    }
    // Content and status are set before the signal, because directly connected listeners such as
    // ImageItem::onSettled read them at once.
    m_content = std::move(content);
    m_status = Status::ready;
    emit finished();
}

void ImageHandle::setFailed(const QString& errorText)
{
    if (m_status != Status::loading)
        return;
    m_errorText = errorText;
    m_status = Status::failed;
    emit finished();
}

// ---- ImageLoader ----

ImageLoader& ImageLoader::instance()
{
    // Never deleted, so neither its handles nor its network manager are torn down at exit, when
    // the application object may already be gone.
    static ImageLoader* loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader(QObject* parent) : QObject(parent) {}

ImageLoader::~ImageLoader() = default;

void ImageLoader::setNetworkAccessManager(QNetworkAccessManager* manager)
{
    // Used from the next request on. After a null manager, the next request falls back to the
    // loader's own one.
    m_network = manager;
}

QString ImageLoader::keyOf(const ImageSource& source)
{
    // Memory pictures are keyed by a hash of their bytes, so equal bytes share a handle wherever
    // they came from. The prefixes keep the kinds apart, and cached() relies on "mem:" to
    // recognise memory pictures.
    switch (source.kind) {
    case ImageSourceKind::memory:
        return QStringLiteral("mem:") +
               QString::fromLatin1(
                   QCryptographicHash::hash(toByteArray(source.bytes), QCryptographicHash::Sha1)
                       .toHex());
    case ImageSourceKind::file:
        return QStringLiteral("file:") + QString::fromStdString(source.location);
    case ImageSourceKind::network:
        return QStringLiteral("net:") + QString::fromStdString(source.location);
    }
    return {};
}

// Returns a handle that is still alive, including one still loading, so that two users of one
// address share a single request. The map holds weak references, and an entry whose handle has
// gone is removed on the way. A failed memory picture is returned as it is, since the same bytes
// would fail again.
std::shared_ptr<ImageHandle> ImageLoader::cached(const QString& key)
{
    auto it = m_handles.find(key);
    if (it == m_handles.end())
        return nullptr;
    auto handle = it->lock();
    if (!handle)
        m_handles.erase(it);
    else if (handle->isFailed() && !handle->key().startsWith(QLatin1String("mem:")))
        return nullptr; // a file or address that failed may work on the next try
    return handle ? remember(handle) : nullptr;
}

// Registers a handle under its key, replacing an earlier entry, and moves it to the end of
// m_recent, whose strong references keep it alive without users. Above kRecentHandles the first
// one, unused for longest, is let go; if someone still holds it, m_handles goes on finding it.
std::shared_ptr<ImageHandle> ImageLoader::remember(std::shared_ptr<ImageHandle> handle)
{
    m_handles.insert(handle->key(), handle);
    auto it = std::find(m_recent.begin(), m_recent.end(), handle);
    if (it != m_recent.end())
        m_recent.erase(it);
    m_recent.push_back(handle);
    if (m_recent.size() > kRecentHandles)
        m_recent.erase(m_recent.begin());
    return handle;
}

void ImageLoader::clearCache()
{
    // Handles held elsewhere stay valid, but the next load of their source starts anew. A download
    // whose handle nobody else holds then ends without effect.
    m_recent.clear();
    m_handles.clear();
}

// Reads and decodes during the call, so the handle has settled on return and the calling thread
// waits for it.
void ImageLoader::loadFile(ImageHandle& handle, const QString& path, bool svg, QSize cover)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        handle.setFailed(QStringLiteral("Unable to load image file: ") + path);
        return;
    }
    const QByteArray bytes = file.readAll();
    auto content = ImageContent::fromBytes(bytes, svg, cover);
    if (!content) {
        handle.setFailed(QStringLiteral("Unable to decode image file: ") + path);
        return;
    }
    handle.setContent(std::move(content));
}

void ImageLoader::loadNetwork(const std::shared_ptr<ImageHandle>& handle, const QString& address,
                              bool svg, QSize cover)
{
    const QUrl url(address);
    // An address without a scheme, such as a bare file name, fails here instead of reaching the
    // network manager.
    if (!url.isValid() || url.scheme().isEmpty()) {
        handle->setFailed(QStringLiteral("Invalid image address: ") + address);
        return;
    }
    if (!m_network) {
        if (!m_ownNetwork)
            m_ownNetwork = new QNetworkAccessManager(this);
        m_network = m_ownNetwork;
    }
    QNetworkRequest request(url);
    // Follows redirects but not from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    // The request holds only a weak reference, so it does not keep a handle alive that everyone
    // has let go.
    std::weak_ptr<ImageHandle> weak = handle;
    connect(reply, &QNetworkReply::finished, this, [reply, weak, address, svg, cover] {
        // Comes first so that the reply is released on each of the return paths below.
        reply->deleteLater();
        auto target = weak.lock();
        if (!target)
            return;
        if (reply->error() != QNetworkReply::NoError) {
            debugLog("Image request failed: ", address.toStdString(), ": ",
                     reply->errorString().toStdString());
            target->setFailed(reply->errorString());
            return;
        }
        const QByteArray bytes = reply->readAll();
        // The server's content type counts as well as the address, since an SVG may be served from
        // an address without the .svg ending.
        const bool svgType = reply->header(QNetworkRequest::ContentTypeHeader)
                                 .toString()
                                 .contains(QLatin1String("svg"), Qt::CaseInsensitive);
        // Decoded on a worker thread; the handle hears of the result on the GUI thread, if
        // anyone still holds it then.
        QThreadPool::globalInstance()->start([bytes, svg = svg || svgType, cover, weak, address] {
            std::shared_ptr<const ImageContent> content = ImageContent::fromBytes(bytes, svg, cover);
            // Queued to the application object, so the inner function runs on that object's thread
            // and not on the worker. The handle is locked again there because it may have gone
            // during the decoding.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [content = std::move(content), weak, address]() mutable {
                    auto target = weak.lock();
                    if (!target)
                        return;
                    if (!content)
                        target->setFailed(QStringLiteral("Unable to decode image from ") + address);
                    else
                        target->setContent(std::move(content));
                },
                Qt::QueuedConnection);
        });
    });
}

std::shared_ptr<ImageHandle> ImageLoader::load(const ImageSource& source)
{
    const QString key = keyOf(source);
    if (auto handle = cached(key))
        return handle;
    // Registered before it is filled, so a second load of the same address finds this handle while
    // the download is still running.
    auto handle = remember(std::make_shared<ImageHandle>(key));
    switch (source.kind) {
    case ImageSourceKind::memory: {
        const QByteArray bytes = toByteArray(source.bytes);
        // No cover is given, so only the limits on decoding reduce the size.
        auto content = ImageContent::fromBytes(bytes, false);
        if (content)
            handle->setContent(std::move(content));
        else
            handle->setFailed(QStringLiteral("Unable to decode the image bytes"));
        break;
    }
    case ImageSourceKind::file: {
        const QString path = QString::fromStdString(source.location);
        loadFile(*handle, path, endsWithSvg(path));
        break;
    }
    case ImageSourceKind::network: {
        const QString address = QString::fromStdString(source.location);
        loadNetwork(handle, address, endsWithSvg(address));
        break;
    }
    }
    return handle;
}

std::shared_ptr<ImageHandle> ImageLoader::load(const ImageElementSource& source, QSize cover)
{
    switch (source.kind) {
    case ImageElementKind::error: {
        // Not registered, so each call gets a handle of its own. ImageItem::setSource compares
        // this exact key to recognise an error element. The failure is set before anyone can
        // connect to finished(), so callers have to look at the status.
        auto handle = std::make_shared<ImageHandle>(QStringLiteral("error:"));
        handle->setFailed(QString::fromStdString(source.errorMessage));
        return handle;
    }
    case ImageElementKind::memoryRaster:
    case ImageElementKind::memorySvg:
    case ImageElementKind::inlineSvg: {
        ImageSource s{ImageSourceKind::memory, source.bytes, {}};
        const QString key = sizedKey(keyOf(s), cover);
        if (auto handle = cached(key))
            return handle;
        auto handle = remember(std::make_shared<ImageHandle>(key));
        // Base64 and inline SVG take the same path here and differ from a raster only in the SVG
        // preference and the error text.
        const bool svg = source.kind != ImageElementKind::memoryRaster;
        auto content = ImageContent::fromBytes(toByteArray(source.bytes), svg, cover);
        if (content)
            handle->setContent(std::move(content));
        else
            handle->setFailed(svg ? QStringLiteral("Unable to parse the SVG picture")
                                  : QStringLiteral("Unable to decode the image bytes"));
        return handle;
    }
    case ImageElementKind::fileRaster:
    case ImageElementKind::fileSvg: {
        ImageSource s{ImageSourceKind::file, {}, source.location};
        const QString key = sizedKey(keyOf(s), cover);
        if (auto handle = cached(key))
            return handle;
        // A file that failed before also gets here, since cached() does not return its handle; the
        // new handle replaces the old entry and the file is read again.
        auto handle = remember(std::make_shared<ImageHandle>(key));
        loadFile(*handle, QString::fromStdString(source.location),
                 source.kind == ImageElementKind::fileSvg, cover);
        return handle;
    }
    case ImageElementKind::networkRaster:
    case ImageElementKind::networkSvg: {
        ImageSource s{ImageSourceKind::network, {}, source.location};
        const QString key = sizedKey(keyOf(s), cover);
        if (auto handle = cached(key))
            return handle;
        auto handle = remember(std::make_shared<ImageHandle>(key));
        // Returns before the download ends, so the handle is still loading unless the address was
        // refused at once.
        loadNetwork(handle, QString::fromStdString(source.location),
                    source.kind == ImageElementKind::networkSvg, cover);
        return handle;
    }
    }
    // Reached only for a kind that none of the cases names.
    return nullptr;
}

std::shared_ptr<ImageHandle> getImageProvider(std::string_view src, std::string_view srcBase64,
                                              const AssetLocation* pageArgs, ImageLoader& loader)
{
    const std::optional<ImageSource> source = imageProviderSource(src, srcBase64, pageArgs);
    // Null means that there is no source at all; a source that cannot be loaded gives a handle
    // with the failed status instead. No cover is passed on, so the picture shares its handle with
    // elements that load the same source without a cover.
    if (!source)
        return nullptr;
    return loader.load(*source);
}

} // namespace zarn::paint
