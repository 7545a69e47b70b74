/*
 * Turns a canvas control's child records into a list of decoded shapes and hands them to the box,
 * with the content child kept apart. Each build compares the child records with those of the last
 * one and copies the decoding of a record that is unchanged, provided the theme and text direction
 * are too. Text shapes with child spans are followed in the store, and a change there asks the
 * host for a rebuild. Layout sizes come back through the box's callback and go out as throttled
 * "resize" events.
 */
#include "ui/controls/canvas/canvas_control.h"

#include <unordered_map>

#include <nlohmann/json.hpp>

#include <QtCore/QDateTime>

#include "core/debug_log.h"
#include "core/decode_error.h"
#include "core/zarn_control_backend.h"
#include "ui/controls/canvas/canvas_box.h"
#include "ui/host/control_host.h"
#include "ui/app/zarn_app_services.h"

namespace zarn {

namespace {

long long nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

CanvasControl::CanvasControl(ControlHost& host)
    : ControlElement(host), m_box(new CanvasBox()), m_lastResize(nowMs())
{
    m_box->onSize = [this](QSizeF size) { reportSize(size); };
}

CanvasControl::~CanvasControl()
{
    delete m_box;
}

layout::RenderBox* CanvasControl::box() const
{
    return m_box;
}

void CanvasControl::build(const ControlViewModel& model, const BuildContext& context)
{
    const Control& control = *model.control;
    debugLog("CustomPaint build: ", controlId());
    m_onResize = control.attrBool("onResize", false);
    m_resizeInterval = control.attrInt("resizeInterval", 10);

    const ControlPtr content = childInSlot(model, "content");
    const ThemePtr theme = context.theme ? context.theme : defaultTheme(context.brightness);
    const bool rightToLeft = context.rightToLeft || control.attrBool("rtl", false);
    // Decoded shapes have theme colours and text direction built in, so a change of either makes
    // the whole old list unusable.
    const bool sameLook = theme == m_theme && rightToLeft == m_rightToLeft;

    // Shapes whose record is unchanged keep their decoding. They are mostly where they were:
    // the old list is walked alongside, and looked up by record only when the order changed.
    std::unordered_map<const Control*, const Decoded*> before;
    std::size_t next = 0;
    const auto previous = [&](const Control* record) -> const Decoded* {
        if (!sameLook)
            return nullptr;
        // The cursor moves on a match alone. If the record at position 3 was replaced, it stays at
        // 3 and the later records are found through the map, filled from the old list at the first
        // miss.
        if (next < m_decoded.size() && m_decoded[next].record.get() == record)
            return &m_decoded[next++];
        if (before.empty())
            for (const Decoded& d : m_decoded)
                before.emplace(d.record.get(), &d);
        auto it = before.find(record);
        return it == before.end() ? nullptr : it->second;
    };
    std::vector<Decoded> decoded;
    decoded.reserve(model.children.size());
    auto shapes = std::make_shared<CanvasShapes>();
    shapes->reserve(model.children.size());
    std::map<std::string, StoreConnectorPtr<ControlTreeViewModel>, std::less<>> spanTrees;
    for (const ControlPtr& child : model.children) {
        if (child == content || !child->isVisible() || child->name == "content")
            continue;
        const ControlTreeViewModel* spans = nullptr;
        if (child->type == "text" && !child->childIds.empty()) {
            spans = spanTree(*child);
            // The connector moves to the new map, so a text shape that is gone loses its connector
            // when the maps are swapped below.
            spanTrees.emplace(child->id, std::move(m_spanTrees.find(child->id)->second));
        }
        // Spans live outside the text's own record, so an unchanged record is not enough: the span
        // tree must also equal the copy kept with the old decoding.
        if (const Decoded* old = previous(child.get());
            old && (spans ? old->spans == *spans : !old->spans)) {
            decoded.push_back(*old);
        } else {
            try {
                std::shared_ptr<const CanvasShape> shape;
                if (auto value = decodeCanvasShape(*child, *theme, rightToLeft, spans, &m_paints))
                    shape = std::make_shared<const CanvasShape>(std::move(*value));
                decoded.push_back({child, std::move(shape),
                                   spans ? std::optional(*spans) : std::nullopt});
            } catch (const DecodeError& error) {
                // The drawing stops at a shape it cannot draw.
                debugLog("Canvas ", controlId(), ": shape ", child->id, " (", child->type,
                         ") not drawn: ", error.what());
                break;
            }
        }
        // A record of an unknown type keeps its entry with a null shape, so it is not decoded
        // again but adds nothing to the drawing.
        if (decoded.back().shape)
            shapes->push_back(decoded.back().shape);
    }
    // Replaced only after the loop, because the pointers returned by previous() point into the old
    // list.
    m_decoded = std::move(decoded);
    m_spanTrees = std::move(spanTrees);
    m_theme = theme;
    m_rightToLeft = rightToLeft;

    m_box->setChild(content ? childBox(content->id, childContext(model, context)) : nullptr);
    m_box->setShapes(std::move(shapes));
}

const ControlTreeViewModel* CanvasControl::spanTree(const Control& record)
{
    auto it = m_spanTrees.find(record.id);
    if (it == m_spanTrees.end() || !it->second) {
        // A change to a span repaints the canvas; the other shapes keep their decoding.
        it = m_spanTrees
                 .insert_or_assign(record.id, ZarnStoreMixin::withControlTree(
                                         services().store(), record.id,
                                         [this](const ControlTreeViewModel&) { host().rebuild(); }))
                 .first;
    }
    const auto& tree = it->second->value();
    return tree ? &*tree : nullptr;
}

void CanvasControl::reportSize(QSizeF size)
{
    if (!m_onResize)
        return;
    const long long now = nowMs();
    const bool first = !m_reported;
    // The first size goes out at once; later ones need a different size and more than the interval
    // since the last event. With an interval of 10 and an event at 1000 ms, a new size at 1010 is
    // skipped and one at 1011 is sent.
    if (!first && !(now - m_lastResize > m_resizeInterval && size != *m_reported))
        return;
    m_lastResize = now;
    m_reported = size;
    const nlohmann::ordered_json data = {{"w", size.width()}, {"h", size.height()}};
    backend().triggerControlEvent(controlId(), "resize", data.dump());
}

} // namespace zarn
