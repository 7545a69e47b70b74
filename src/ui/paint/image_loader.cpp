/*
 * Loads images from memory, files and the network into shared handles that settle once, as ready
 * or failed. A load derives a key from the source, returns a cached handle when one fits, and
 * otherwise registers a new handle before starting, so that repeated requests share one decode or
 * download. Memory and file sources have settled when load() returns; a network request settles
 * its handle later, from the reply's finished signal. The loader finds live handles through weak
 * references in m_handles, while m_recent keeps the latest ones alive.
 */
#include "ui/paint/image_loader.h"

#include <algorithm>

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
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

QByteArray toByteArray(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

bool endsWithSvg(const QString& location)
{
    // Testing the path alone ignores a query, so an address ending in pic.svg?v=2 matches. The
    // second test takes the whole text and also accepts one ending in ?name=pic.svg.
    const QString path = QUrl(location).isRelative() ? location : QUrl(location).path();
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
           location.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

bool looksLikeSvg(const QByteArray& bytes)
{
    return containsSvgMarker(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace

// ---- ImageContent ----

std::shared_ptr<const ImageContent> ImageContent::fromRaster(QImage image)
{
    if (image.isNull())
        return nullptr;
    auto content = std::make_shared<ImageContent>();
    // Converting once here means that all raster content has the same premultiplied format, which
    // QPainter handles efficiently.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    content->m_naturalSize = QSizeF(image.size());
    content->m_raster = std::move(image);
    return content;
}

std::shared_ptr<const ImageContent> ImageContent::fromSvg(const QByteArray& markup)
{
    // This renderer only validates and measures the picture. The markup itself is kept and
    // rendered again for each requested size, so an SVG stays sharp when enlarged.
    QSvgRenderer renderer(markup);
    if (!renderer.isValid())
        return nullptr;
    auto content = std::make_shared<ImageContent>();
    content->m_svg = markup;
    QSizeF size = renderer.defaultSize();
    // The size falls back from the default size to the view box and then to 100 by 100, so the
    // natural size is not empty.
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty())
        size = QSizeF(100, 100);
    content->m_naturalSize = size;
    return content;
}

std::shared_ptr<const ImageContent> ImageContent::fromBytes(const QByteArray& bytes, bool preferSvg)
{
    // The SVG attempt is only a first guess: if the markup does not parse, the bytes are still
    // tried as a raster, which covers a PNG served under an .svg name.
    if (preferSvg || looksLikeSvg(bytes)) {
        if (auto svg = fromSvg(bytes))
            return svg;
    }
    QImage image;
    // The limit applies per side, so an image of 20000 by 10 is refused despite its few pixels.
    if (image.loadFromData(bytes) && image.width() <= kMaxImageSide &&
        image.height() <= kMaxImageSide)
        return fromRaster(std::move(image));
    // Bytes without a recognised marker get one last try as SVG. With preferSvg that attempt has
    // already failed above.
    if (!preferSvg)
        return fromSvg(bytes);
    return nullptr;
}

QImage ImageContent::renderedAt(QSize pixelSize, bool smooth) const
{
    if (pixelSize.isEmpty() || pixelSize.width() > kMaxImageSide ||
        pixelSize.height() > kMaxImageSide)
        return {};
    // The lock guards m_lastRendering and is held while rendering, so a second thread asking for
    // the same size waits and then reuses the result. Only one size is remembered; alternating
    // between two sizes renders each time.
    std::lock_guard lock(m_mutex);
    if (m_lastRendering.size() == pixelSize)
        return m_lastRendering;
    QImage out;
    if (isSvg()) {
        out = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, which would show through wherever the SVG draws
        // nothing.
        out.fill(Qt::transparent);
        QSvgRenderer renderer(m_svg);
        // The painter ends with this block, before the image is stored and returned; a QImage
        // should not be shared while a painter is active on it.
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    } else if (m_raster.size() == pixelSize) {
        // QImage shares its pixels implicitly, so this costs no copy.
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

void ImageHandle::setContent(std::shared_ptr<const ImageContent> content)
{
    // A handle settles only once. Later results are dropped, so finished is emitted at most once
    // and the content does not change under its users.
    if (m_status != Status::loading)
        return;
    // Missing content becomes a failure, so a ready handle always has content.
    if (!content) {
        setFailed(QStringLiteral("Unable to decode the image"));
        return;
    }
    // Content and status are stored before the signal, because directly connected slots read them
    // straight away.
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
    // The instance is created on first use and never deleted, so its destructor does not run
    // during program exit, when the Qt application object may already be gone.
    static ImageLoader* loader = new ImageLoader;
    return *loader;
}

ImageLoader::ImageLoader(QObject* parent) : QObject(parent) {}

ImageLoader::~ImageLoader() = default;

void ImageLoader::setNetworkAccessManager(QNetworkAccessManager* manager)
{
    // Only later requests use the new manager. After a null one, the next request falls back to
    // the loader's own.
    m_network = manager;
}

QString ImageLoader::keyOf(const ImageSource& source)
{
    switch (source.kind) {
    case ImageSourceKind::memory:
        // Hashing the content lets equal bytes from different buffers share one handle. The
        // prefixes keep the three kinds of key apart, and cached() tests for this one.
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

std::shared_ptr<ImageHandle> ImageLoader::cached(const QString& key)
{
    auto it = m_handles.find(key);
    if (it == m_handles.end())
        return nullptr;
    auto handle = it->lock();
    // The entry outlived its handle, so it is removed and the caller loads afresh.
    if (!handle)
        m_handles.erase(it);
    else if (handle->isFailed() && !handle->key().startsWith(QLatin1String("mem:")))
        return nullptr; // a file or address that failed may work on the next try
    return handle ? remember(handle) : nullptr;
}

std::shared_ptr<ImageHandle> ImageLoader::remember(std::shared_ptr<ImageHandle> handle)
{
    m_handles.insert(handle->key(), handle);
    // Moving a handle to the back on each use makes m_recent a least recently used list with the
    // oldest in front. Each call adds at most one entry, so removing one is enough to keep the
    // limit.
    auto it = std::find(m_recent.begin(), m_recent.end(), handle);
    if (it != m_recent.end())
        m_recent.erase(it);
    m_recent.push_back(handle);
    // Eviction only drops the loader's own reference. A handle that an item still holds remains
    // reachable through m_handles.
    if (m_recent.size() > kRecentHandles)
        m_recent.erase(m_recent.begin());
    return handle;
}

void ImageLoader::clearCache()
{
    // Handles in use elsewhere keep working, but the next load of the same source starts again
    // with a new handle.
    m_recent.clear();
    m_handles.clear();
}

void ImageLoader::loadFile(ImageHandle& handle, const QString& path, bool svg)
{
    // Reading and decoding happen on the calling thread, so the handle has settled when this
    // returns and a large file blocks the caller meanwhile.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        handle.setFailed(QStringLiteral("Unable to load image file: ") + path);
        return;
    }
    const QByteArray bytes = file.readAll();
    auto content = ImageContent::fromBytes(bytes, svg);
    if (!content) {
        handle.setFailed(QStringLiteral("Unable to decode image file: ") + path);
        return;
    }
    handle.setContent(std::move(content));
}

void ImageLoader::loadNetwork(const std::shared_ptr<ImageHandle>& handle, const QString& address,
                              bool svg)
{
    const QUrl url(address);
    // An address without a scheme, such as a bare relative path, cannot be requested and fails at
    // once, before any network manager is created.
    if (!url.isValid() || url.scheme().isEmpty()) {
        handle->setFailed(QStringLiteral("Invalid image address: ") + address);
        return;
    }
    if (!m_network) {
        // The fallback manager is created on first need and belongs to the loader as its QObject
        // parent.
        if (!m_ownNetwork)
            m_ownNetwork = new QNetworkAccessManager(this);
        m_network = m_ownNetwork;
    }
    QNetworkRequest request(url);
    // Redirects are followed, except from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    // The pending reply does not keep the handle alive. Once the handle has left m_recent and no
    // user holds it, the result is discarded on arrival.
    std::weak_ptr<ImageHandle> weak = handle;
    // Passing the loader as context object disconnects the lambda when the loader is destroyed.
    connect(reply, &QNetworkReply::finished, this, [reply, weak, address, svg] {
        // The reply is emitting this very signal, so it must not be deleted directly. Scheduling
        // it first covers every return below.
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
        // The content type recognises SVG pictures whose address does not end in .svg.
        const bool svgType = reply->header(QNetworkRequest::ContentTypeHeader)
                                 .toString()
                                 .contains(QLatin1String("svg"), Qt::CaseInsensitive);
        auto content = ImageContent::fromBytes(bytes, svg || svgType);
        if (!content)
            target->setFailed(QStringLiteral("Unable to decode image from ") + address);
        else
            target->setContent(std::move(content));
    });
}

std::shared_ptr<ImageHandle> ImageLoader::load(const ImageSource& source)
{
    const QString key = keyOf(source);
    if (auto handle = cached(key))
        return handle;
    // Registering before loading lets a second request for the same address join a download that
    // is still running.
    auto handle = remember(std::make_shared<ImageHandle>(key));
    switch (source.kind) {
    case ImageSourceKind::memory: {
        const QByteArray bytes = toByteArray(source.bytes);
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

std::shared_ptr<ImageHandle> ImageLoader::load(const ImageElementSource& source)
{
    switch (source.kind) {
    case ImageElementKind::error: {
        // An error handle is neither cached nor shared: all of them have the same key, so a cached
        // one would return the first message for later errors. It has already failed when
        // returned.
        auto handle = std::make_shared<ImageHandle>(QStringLiteral("error:"));
        handle->setFailed(QString::fromStdString(source.errorMessage));
        return handle;
    }
    case ImageElementKind::memoryRaster:
    case ImageElementKind::memorySvg:
    case ImageElementKind::inlineSvg: {
        ImageSource s{ImageSourceKind::memory, source.bytes, {}};
        const QString key = keyOf(s);
        if (auto handle = cached(key))
            return handle;
        auto handle = remember(std::make_shared<ImageHandle>(key));
        // The element kind, not the location's suffix, decides here whether SVG is tried first; it
        // also selects the wording of the failure.
        const bool svg = source.kind != ImageElementKind::memoryRaster;
        auto content = ImageContent::fromBytes(toByteArray(source.bytes), svg);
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
        const QString key = keyOf(s);
        if (auto handle = cached(key))
            return handle;
        auto handle = remember(std::make_shared<ImageHandle>(key));
        loadFile(*handle, QString::fromStdString(source.location),
                 source.kind == ImageElementKind::fileSvg);
        return handle;
    }
    case ImageElementKind::networkRaster:
    case ImageElementKind::networkSvg: {
        ImageSource s{ImageSourceKind::network, {}, source.location};
        const QString key = keyOf(s);
        if (auto handle = cached(key))
            return handle;
        auto handle = remember(std::make_shared<ImageHandle>(key));
        loadNetwork(handle, QString::fromStdString(source.location),
                    source.kind == ImageElementKind::networkSvg);
        return handle;
    }
    }
    // Reached only with a kind outside the enumerators handled above.
    return nullptr;
}

std::shared_ptr<ImageHandle> getImageProvider(std::string_view src, std::string_view srcBase64,
                                              const AssetLocation* pageArgs, ImageLoader& loader)
{
    const std::optional<ImageSource> source = imageProviderSource(src, srcBase64, pageArgs);
    // Null means that no source could be determined, unlike a failed load, which still returns a
    // handle carrying an error text.
    if (!source)
        return nullptr;
    return loader.load(*source);
}

} // namespace zarn::paint
