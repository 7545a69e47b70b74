#pragma once
// Effects on a subtree that Qt Quick has no shader-free form for: clipping the content to a
// rounded rectangle or circle with anti-aliased edges, blurring what lies behind the box
// (backdrop blur) and colour-filtering the content.
//
// Put the content into contentItem(). Rectangular clips use Qt Quick's own item clip (exact and
// cheap, any scene graph). The other effects need the pixels already painted beneath the box; the
// software scene graph gives them: a render node below the content takes a copy of the backdrop
// (and blurs it), a render node above the content puts back the backdrop outside the clip shape
// with the shape's anti-aliased coverage, and filters the pixels the content changed. The content
// item is given an opacity of 0.999 while such an effect is on, so that the renderer never skips
// painting the backdrop under opaque content.
//
// Limits: with other scene graphs (and inside item layers or grabToImage) the clip falls back to
// the bounding rectangle and the blur and colour filter are not applied. The colour filter sees
// the content already composed over the backdrop: the pixels that differ from the backdrop get
// filtered as if fully covered (edge pixels of anti-aliased content included).

#include <memory>
#include <optional>

#include <QtQuick/QQuickItem>

#include "decode/blurs.h"
#include "decode/color_filters.h"
#include "decode/named_choices.h"
#include "ui/paint/decoration_geometry.h"

namespace zarn::paint {

struct PaintEffectState;
struct PaintEffectItemConfig;

class PaintEffectItem : public QQuickItem {
    Q_OBJECT
public:
    explicit PaintEffectItem(QQuickItem* parent = nullptr);
    ~PaintEffectItem() override;

    // Where the content goes; it fills this item.
    QQuickItem* contentItem() const { return m_content; }

    // Clips the content to `shape` (item coordinates): hard edges for Clip::hardEdge, smooth
    // edges for antiAlias and antiAliasWithSaveLayer. Absent shape or Clip::none: no clip.
    void setContentClip(std::optional<BoxShapeGeometry> shape, Clip behavior);
    // Blurs what lies behind the item inside `area` (item coordinates; the whole item when
    // absent). Sigmas are in logical pixels.
    void setBackdropBlur(std::optional<Blur> blur, std::optional<BoxShapeGeometry> area = {});
    void setColorFilter(std::optional<ColorFilter> filter);

    // True when an effect needs the pixel nodes (a non-rectangular clip, a blur or a filter).
    bool usesPixelEffects() const;

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void refresh();

    QQuickItem* m_content = nullptr;
    QQuickItem* m_below = nullptr;
    QQuickItem* m_above = nullptr;
    std::shared_ptr<PaintEffectState> m_state;
    std::unique_ptr<PaintEffectItemConfig> m_config;
};

} // namespace zarn::paint
