#pragma once
// Loading of images for image elements and decoration images: Base64 bytes, inline SVG markup,
// local files and network addresses, decoded once and shared by source.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include "decode/image_source.h"

class QNetworkAccessManager;
class QNetworkReply;
class QSvgRenderer;

namespace zarn::paint {

// A decoded image: a raster image or SVG markup. Immutable once built; safe to share between the
// GUI and render threads.
class ImageContent {
public:
    static std::shared_ptr<const ImageContent> fromRaster(QImage image);
    // Absent when the markup does not parse as SVG.
    static std::shared_ptr<const ImageContent> fromSvg(const QByteArray& markup);
    // A raster image when the bytes decode as one, else SVG when they parse as SVG. A raster
    // larger than `cover` (a side of 0 is free) decodes at the smallest size that still covers
    // it, keeping its aspect ratio; one too large to decode whole decodes at the largest size
    // allowed instead.
    static std::shared_ptr<const ImageContent> fromBytes(const QByteArray& bytes, bool preferSvg,
                                                         QSize cover = {});

    bool isSvg() const { return !m_svg.isEmpty(); }
    // The size in logical pixels at scale 1: the raster's pixel size, or the SVG's default size.
    QSizeF naturalSize() const { return m_naturalSize; }
    const QImage& raster() const { return m_raster; }
    const QByteArray& svgMarkup() const { return m_svg; }

    // The image drawn at `pixelSize` pixels: the raster scaled (smoothly unless `smooth` is
    // false), or the SVG rendered at that size. The last rendering is kept.
    QImage renderedAt(QSize pixelSize, bool smooth = true) const;

private:
    QImage m_raster;
    QByteArray m_svg;
    QSizeF m_naturalSize;
    mutable std::mutex m_mutex;
    // The parsed SVG, kept from the check that it parses; used under the mutex.
    std::shared_ptr<QSvgRenderer> m_renderer;
    mutable QImage m_lastRendering;
};

// One image being loaded or loaded: its content when ready, or the reason it failed.
class ImageHandle : public QObject {
    Q_OBJECT
public:
    enum class Status { loading, ready, failed };

    explicit ImageHandle(QString key, QObject* parent = nullptr);
    const QString& key() const { return m_key; }
    Status status() const { return m_status; }
    bool isReady() const { return m_status == Status::ready; }
    bool isFailed() const { return m_status == Status::failed; }
    std::shared_ptr<const ImageContent> content() const { return m_content; }
    const QString& errorText() const { return m_errorText; }

    void setContent(std::shared_ptr<const ImageContent> content);
    void setFailed(const QString& errorText);

signals:
    // Emitted once, when loading ends in either way.
    void finished();

private:
    QString m_key;
    Status m_status = Status::loading;
    std::shared_ptr<const ImageContent> m_content;
    QString m_errorText;
};

// Loads images and shares them by source: the same source gives the same handle while anyone
// holds it, and the most recently used ones are kept a while after that. GUI thread only.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // The loader of the GUI thread.
    static ImageLoader& instance();

    explicit ImageLoader(QObject* parent = nullptr);
    ~ImageLoader() override;

    // Network images are fetched with this manager (one of the loader's own when none is set).
    void setNetworkAccessManager(QNetworkAccessManager* manager);

    // A decoration image source: memory bytes decode at once, files are read at once, network
    // addresses load asynchronously.
    std::shared_ptr<ImageHandle> load(const ImageSource& source);
    // An image element source; error kinds give a failed handle with the element's message.
    // Rasters larger than `cover` decode at display size (see ImageContent::fromBytes), and
    // share only with loads of the same size. Network images are decoded off the GUI thread.
    std::shared_ptr<ImageHandle> load(const ImageElementSource& source, QSize cover = {});

    // Drops the kept handles; handles still held elsewhere stay valid.
    void clearCache();

    // The cache key of a source (also the handle's key).
    static QString keyOf(const ImageSource& source);

private:
    std::shared_ptr<ImageHandle> cached(const QString& key);
    std::shared_ptr<ImageHandle> remember(std::shared_ptr<ImageHandle> handle);
    void loadFile(ImageHandle& handle, const QString& path, bool svg, QSize cover = {});
    void loadNetwork(const std::shared_ptr<ImageHandle>& handle, const QString& address, bool svg,
                     QSize cover = {});

    QPointer<QNetworkAccessManager> m_network;
    QNetworkAccessManager* m_ownNetwork = nullptr;
    QHash<QString, std::weak_ptr<ImageHandle>> m_handles;
    // Most recently used handles, kept alive for reuse; oldest first.
    std::vector<std::shared_ptr<ImageHandle>> m_recent;
};

// An image source for decorations from the two source texts and the page arguments; null when
// there is no source. Base64 that does not decode is logged and `src` is used instead.
std::shared_ptr<ImageHandle> getImageProvider(std::string_view src, std::string_view srcBase64,
                                              const AssetLocation* pageArgs,
                                              ImageLoader& loader = ImageLoader::instance());

} // namespace zarn::paint
