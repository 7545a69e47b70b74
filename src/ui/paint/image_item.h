#pragma once
// The displayed image element: shows an image (raster or SVG) with fit, alignment, repeat and an
// optional tint, and what to show when it cannot. One picture inside the box is drawn straight
// from its pixels by one scene-graph image node; tiles, translucency and a subclass's clip are
// painted into an image of the item's size first.

#include <memory>
#include <optional>
#include <string>

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtQuick/QQuickItem>

#include "core/colors.h"
#include "decode/image_source.h"
#include "ui/paint/image_painter.h"

namespace zarn::paint {

class ImageHandle;
class ImageContent;
class ImageLoader;

class ImageItem : public QQuickItem {
    Q_OBJECT
public:
    explicit ImageItem(QQuickItem* parent = nullptr);
    ~ImageItem() override;

    // Shows the image of `handle`. With gapless playback the previous image stays until the new
    // one has loaded; otherwise the item is empty meanwhile.
    void setSource(std::shared_ptr<ImageHandle> handle);
    const std::shared_ptr<ImageHandle>& source() const { return m_handle; }
    void setOptions(const ImagePaintOptions& options);
    const ImagePaintOptions& options() const { return m_options; }
    void setGaplessPlayback(bool gapless) { m_gapless = gapless; }
    void setAntiAlias(bool antiAlias);
    // Decode size: the raster is scaled to this many pixels (either side may be absent, which
    // keeps the aspect ratio).
    void setCacheSize(std::optional<int> width, std::optional<int> height);
    void setSemanticsLabel(const QString& label) { m_semanticsLabel = label; }
    const QString& semanticsLabel() const { return m_semanticsLabel; }

    // Shown in place of the image when loading fails; the item takes it as a child and owns it
    // (a content replaced by another stays hidden until the item goes).
    void setErrorContent(QQuickItem* content);

    // The source itself is an error (undecodable Base64, no source): the caller shows an error
    // element with this message instead of the image.
    bool isErrorElement() const { return m_errorElement; }
    // Why the image is not shown (empty while loading or when shown).
    QString errorMessage() const;
    bool isLoaded() const;

    // Paints what the item shows into a painter of its logical size.
    virtual void paint(QPainter* painter);

signals:
    void loaded();
    void loadFailed(const QString& message);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    // Whether paint() draws more than planImage gives (a subclass's clip): then every frame goes
    // through paint().
    virtual bool paintsMore() const { return false; }

private:
    void onSettled();
    void applyContent(std::shared_ptr<const ImageContent> content);

    std::shared_ptr<ImageHandle> m_handle;
    std::shared_ptr<const ImageContent> m_shown;
    ImagePaintOptions m_options;
    bool m_gapless = false;
    bool m_errorElement = false;
    std::optional<int> m_cacheWidth, m_cacheHeight;
    QString m_semanticsLabel;
    QPointer<QQuickItem> m_errorContent;
    // The pixels the node's texture was made from, and the image paint() draws into.
    qint64 m_textureKey = 0;
    QImage m_canvas;
};

// Everything an image element is built from; the defaults are the element's.
struct BuildImageArgs {
    QQuickItem* errorContent = nullptr;
    AssetLocation pageArgs;
    QString semanticsLabel;
    std::string src;
    std::string srcBase64;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<int> cacheWidth;
    std::optional<int> cacheHeight;
    bool antiAlias = false;
    ImageRepeat repeat = ImageRepeat::noRepeat;
    std::optional<BoxFit> fit;
    std::optional<BlendMode> colorBlendMode;
    std::optional<Color> color;
    std::optional<bool> gaplessPlayback;
    bool excludeFromSemantics = false;
    FilterQuality filterQuality = FilterQuality::low;
};

// Builds the image element for a source. An element whose source is itself an error (see
// ImageItem::isErrorElement) shows nothing and carries the message ("Error decoding base64: ..."
// or "A valid src or src_base64 must be specified."). SVG pictures fit with contain unless a fit
// is given and take the colour as a tint (source-in unless a blend mode is given); raster images
// take the colour with its blend mode (source-in unless given) the same way. Gapless playback
// defaults to true for Base64 rasters and false for files and addresses.
ImageItem* buildImage(const BuildImageArgs& args, QQuickItem* parent = nullptr);
ImageItem* buildImage(const BuildImageArgs& args, QQuickItem* parent, ImageLoader& loader);
// The same on an existing item, so that a rebuild keeps what it shows (gapless playback). A
// raster larger than its display size decodes at the cache size when one is given, else at the
// given width and height (in device pixels, `devicePixelRatio` a logical pixel) unless the fit
// or the repeat shows it at its own size.
void applyImageArgs(ImageItem& item, const BuildImageArgs& args, ImageLoader& loader,
                    double devicePixelRatio = 1.0);

} // namespace zarn::paint
