#pragma once
// Store connectors: an element that depends on more of the state than its own record (its page's
// address, size or platform, other controls, an ancestor) holds a connector. The connector
// derives a view model from every new state and calls its builder only when the model changed,
// so unrelated changes never rebuild the element.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/view_models.h"
#include "core/zarn_store.h"

namespace zarn {

template <typename ViewModel> class StoreConnector {
public:
    // Gives the model of a state, or nothing to skip that state.
    using Converter = std::function<std::optional<ViewModel>(const AppState& state)>;
    using Builder = std::function<void(const ViewModel& model)>;

    // Computes the first model at once; `builder` is called for later changes only.
    StoreConnector(ZarnStore& store, Converter converter, Builder builder)
        : m_store(store), m_converter(std::move(converter)), m_builder(std::move(builder))
    {
        m_value = m_converter(store.state());
        m_subscription = m_store.subscribe([this](const AppState& state, const ChangedIds&) {
            std::optional<ViewModel> next = m_converter(state);
            if (!next || (m_value && *next == *m_value))
                return;
            m_value = std::move(next);
            // The builder may rebuild the element that owns this connector and so delete it:
            // nothing of the connector is touched once it runs.
            Builder builder = m_builder;
            const ViewModel model = *m_value;
            builder(model);
        });
    }
    ~StoreConnector() { m_store.unsubscribe(m_subscription); }
    StoreConnector(const StoreConnector&) = delete;
    StoreConnector& operator=(const StoreConnector&) = delete;

    // The last model; absent only while every state so far was skipped.
    const std::optional<ViewModel>& value() const { return m_value; }

private:
    ZarnStore& m_store;
    Converter m_converter;
    Builder m_builder;
    std::optional<ViewModel> m_value;
    ZarnStore::SubscriptionId m_subscription = 0;
};

template <typename ViewModel> using StoreConnectorPtr = std::unique_ptr<StoreConnector<ViewModel>>;

// The connectors control elements share.
struct ZarnStoreMixin {
    template <typename ViewModel>
    using Builder = typename StoreConnector<ViewModel>::Builder;

    // The records of `ids` with their children; states missing any of them are skipped.
    static StoreConnectorPtr<ControlsViewModel>
    withControls(ZarnStore& store, std::vector<std::string> ids, Builder<ControlsViewModel> builder);
    // The control `id` with its visible descendants.
    static StoreConnectorPtr<ControlTreeViewModel>
    withControlTree(ZarnStore& store, std::string id, Builder<ControlTreeViewModel> builder);
    // The nearest radio group above `id`; states without `id` are skipped.
    static StoreConnectorPtr<ControlAncestorViewModel>
    withControlAncestor(ZarnStore& store, std::string id,
                        Builder<ControlAncestorViewModel> builder);
    static StoreConnectorPtr<PageArgsModel> withPageArgs(ZarnStore& store,
                                                         Builder<PageArgsModel> builder);
    static StoreConnectorPtr<PageSizeViewModel> withPageSize(ZarnStore& store,
                                                             Builder<PageSizeViewModel> builder);
    static StoreConnectorPtr<PagePlatform> withPagePlatform(ZarnStore& store,
                                                            Builder<PagePlatform> builder);
};

} // namespace zarn
