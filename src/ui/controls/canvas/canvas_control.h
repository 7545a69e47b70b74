#pragma once
// The canvas: its shape children painted in order over its area, an optional "content" child on
// top, and "resize" events with its size. A build decodes only the shape records that changed.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/control.h"
#include "theme/theme.h"
#include "ui/controls/canvas/canvas_shape.h"
#include "ui/host/control_element.h"
#include "ui/host/zarn_store_mixin.h"

namespace zarn {

class CanvasBox;

class CanvasControl : public ControlElement {
public:
    explicit CanvasControl(ControlHost& host);
    ~CanvasControl() override;

    void build(const ControlViewModel& model, const BuildContext& context) override;
    layout::RenderBox* box() const override;

    CanvasBox* canvasBox() const { return m_box; }

private:
    void reportSize(QSizeF size);

    CanvasBox* m_box;
    // The subtree of the text shape `record` (its spans) when it has children, else null.
    const ControlTreeViewModel* spanTree(const Control& record);

    // The decoded shapes by their records (and a text shape's spans), reused while a record, its
    // spans and the theme stay the same.
    struct Decoded {
        ControlPtr record;
        std::shared_ptr<const CanvasShape> shape;
        std::optional<ControlTreeViewModel> spans;
    };
    std::vector<Decoded> m_decoded;
    // The text shapes with spans, followed in the store by id.
    std::map<std::string, StoreConnectorPtr<ControlTreeViewModel>, std::less<>> m_spanTrees;
    PaintCache m_paints;
    ThemePtr m_theme;
    bool m_rightToLeft = false;
    bool m_onResize = false;
    long long m_resizeInterval = 10;
    long long m_lastResize = 0;
    std::optional<QSizeF> m_reported;
};

} // namespace zarn
