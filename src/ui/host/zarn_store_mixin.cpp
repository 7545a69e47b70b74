/*
 * Builds store connectors, each pairing a selector that derives a view model from the app state
 * with the caller's builder. The selectors for controls return nullopt once a control they need is
 * gone from the state, while the page selectors have no such case and produce a model from any
 * state. Each method returns a new connector and keeps nothing itself.
 */
#include "ui/host/zarn_store_mixin.h"

namespace zarn {

StoreConnectorPtr<ControlsViewModel>
ZarnStoreMixin::withControls(ZarnStore& store, std::vector<std::string> ids,
                             Builder<ControlsViewModel> builder)
{
    // The selector owns the id list, since it runs on later states, long after this call has
    // returned.
    return std::make_unique<StoreConnector<ControlsViewModel>>(
        store,
        [ids = std::move(ids)](const AppState& state) -> std::optional<ControlsViewModel> {
            // One missing control withholds the whole model: with ids "a" and "b" and only "a" in
            // the state, the result is nullopt, not a model of "a" alone. An empty list passes the
            // loop and goes on to fromState.
            for (const std::string& id : ids)
                if (!state.controls.get(id))
                    return std::nullopt;
            return ControlsViewModel::fromState(state, ids);
        },
        std::move(builder));
}

StoreConnectorPtr<ControlTreeViewModel>
ZarnStoreMixin::withControlTree(ZarnStore& store, std::string id,
                                Builder<ControlTreeViewModel> builder)
{
    return std::make_unique<StoreConnector<ControlTreeViewModel>>(
        store,
        [id = std::move(id)](const AppState& state) -> std::optional<ControlTreeViewModel> {
            // A control that went keeps its last tree until its parent drops it.
            const ControlPtr control = state.controls.find(id);
            if (!control)
                return std::nullopt;
            return ControlTreeViewModel::fromState(state, control);
        },
        std::move(builder));
}

StoreConnectorPtr<ControlAncestorViewModel>
ZarnStoreMixin::withControlAncestor(ZarnStore& store, std::string id,
                                    Builder<ControlAncestorViewModel> builder)
{
    return std::make_unique<StoreConnector<ControlAncestorViewModel>>(
        store,
        [id = std::move(id)](const AppState& state) -> std::optional<ControlAncestorViewModel> {
            // Checked first, so fromState is only asked about a control that this state holds.
            if (!state.controls.get(id))
                return std::nullopt;
            return ControlAncestorViewModel::fromState(state, id);
        },
        std::move(builder));
}

StoreConnectorPtr<PageArgsModel> ZarnStoreMixin::withPageArgs(ZarnStore& store,
                                                              Builder<PageArgsModel> builder)
{
    // Nothing is captured, because the page models are read from the state without an id.
    return std::make_unique<StoreConnector<PageArgsModel>>(
        store, [](const AppState& state) { return PageArgsModel::fromState(state); },
        std::move(builder));
}

StoreConnectorPtr<PageSizeViewModel>
ZarnStoreMixin::withPageSize(ZarnStore& store, Builder<PageSizeViewModel> builder)
{
    return std::make_unique<StoreConnector<PageSizeViewModel>>(
        store, [](const AppState& state) { return PageSizeViewModel::fromState(state); },
        std::move(builder));
}

StoreConnectorPtr<PagePlatform> ZarnStoreMixin::withPagePlatform(ZarnStore& store,
                                                                 Builder<PagePlatform> builder)
{
    // The platform value itself serves as the model, so the builder needs no wrapper type.
    return std::make_unique<StoreConnector<PagePlatform>>(
        store, [](const AppState& state) { return pagePlatformFromState(state); },
        std::move(builder));
}

} // namespace zarn
