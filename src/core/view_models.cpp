/*
 * Each fromState here looks records up by id in the state's control map and gathers pointers to
 * them, so building a view model copies no records. The comparisons then tell an element whether
 * the records it shows have changed, trying pointer identity before comparing values.
 * ControlViewModel also has an incremental form that reuses the children of an earlier model, and
 * it gives up in favour of the plain form when reuse cannot be shown to hold or would not pay. The
 * walks over the tree, downwards and upwards, are bounded, so a malformed tree with loops still
 * ends.
 */
#include "core/view_models.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_set>

#include "core/control.h"

namespace zarn {

namespace {

// Maps only ASCII A to Z and ignores the locale; every other byte, including those of multi-byte
// characters, passes through unchanged.
std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// The result can be shorter than childIds, so an index into one is not an index into the other
// unless the sizes match. An id listed twice yields its record twice.
std::vector<ControlPtr> childRecords(const AppState& state, const Control& control,
                                     bool visibleOnly)
{
    std::vector<ControlPtr> out;
    out.reserve(control.childIds.size());
    for (const std::string& childId : control.childIds) {
        ControlPtr child = state.controls.find(childId);
        if (child && (!visibleOnly || child->isVisible()))
            out.push_back(std::move(child));
    }
    return out;
}

} // namespace

bool sameRecord(const ControlPtr& a, const ControlPtr& b)
{
    // Also settles the case of two nulls, so below this a null can only be on one side and
    // compares unequal.
    if (a == b)
        return true;
    return a && b && *a == *b;
}

bool sameRecords(const std::vector<ControlPtr>& a, const std::vector<ControlPtr>& b)
{
    // The form with both end iterators compares lengths too, so a list that is merely a prefix of
    // the other is unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRecord);
}

std::optional<ControlViewModel> ControlViewModel::fromState(const AppState& state,
                                                            std::string_view id)
{
    ControlPtr control = state.controls.find(id);
    if (!control)
        return std::nullopt;
    ControlViewModel model;
    model.children = childRecords(state, *control, false);
    model.control = std::move(control);
    return model;
}

std::optional<ControlViewModel> ControlViewModel::fromState(const AppState& state,
                                                           std::string_view id,
                                                           const ControlViewModel& previous,
                                                           const ControlMap& previousControls)
{
    // Beyond this many changed records a plain lookup per child is cheaper than comparing each
    // child with all of them.
    constexpr std::size_t kFewChanges = 16;
    const Control* before = previous.control.get();
    // The previous children line up with its child list only when every one had a record.
    if (!before || previous.children.size() != before->childIds.size())
        return fromState(state, id);
    ControlPtr control = state.controls.find(id);
    if (!control)
        return std::nullopt;
    std::vector<std::string> changed;
    bool many = false;
    // Up to 16 differing ids are kept; a seventeenth only sets the flag, since the list is then
    // not used.
    state.controls.forEachDifference(previousControls, [&](const std::string& changedId) {
        if (changed.size() < kFewChanges)
            changed.push_back(changedId);
        else
            many = true;
    });
    if (many)
        return fromState(state, id);
    const std::vector<std::string>& ids = control->childIds;
    const std::vector<std::string>& old = before->childIds;
    // Length of the common prefix of both child lists. Only there does previous.children[i] belong
    // to ids[i]: from {a, b, c} to {a, b, c, d} head is 3 and only d is looked up, but from {a, b,
    // c} to {x, a, b, c} head is 0 and all four are.
    std::size_t head = 0;
    while (head < ids.size() && head < old.size() && ids[head] == old[head])
        ++head;
    auto isChanged = [&](const std::string& childId) {
        return std::find(changed.begin(), changed.end(), childId) != changed.end();
    };
    ControlViewModel model;
    model.children.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An unchanged child in the prefix had a record before and so still has one, which makes
        // the lookup needless. A changed one is looked up again and dropped if its record is gone,
        // as in the plain form.
        if (i < head && !isChanged(ids[i])) {
            model.children.push_back(previous.children[i]);
        } else if (ControlPtr child = state.controls.find(ids[i])) {
            model.children.push_back(std::move(child));
        }
    }
    model.control = std::move(control);
    return model;
}

bool ControlViewModel::operator==(const ControlViewModel& other) const
{
    // The children must be compared as well: a control's record holds only the ids of its
    // children, so a new attribute on a child leaves the parent's record equal.
    return sameRecord(control, other.control) && sameRecords(children, other.children);
}

// Ids without a record are left out, so controlViews[i] need not belong to ids[i].
ControlsViewModel ControlsViewModel::fromState(const AppState& state,
                                               const std::vector<std::string>& ids)
{
    ControlsViewModel model;
    model.controlViews.reserve(ids.size());
    for (const std::string& id : ids)
        if (auto view = ControlViewModel::fromState(state, id))
            model.controlViews.push_back(std::move(*view));
    return model;
}

namespace {

// Builds the tree below `model.control`; `path` holds the ids from the top down to it.
void fillTree(const AppState& state, ControlTreeViewModel& model,
              std::unordered_set<std::string_view>& path, int depth)
{
    // The top control is at depth 0, so a node at depth 512 is still shown but gets no children.
    if (depth >= kMaxControlDepth)
        return;
    for (ControlPtr& child : childRecords(state, *model.control, true)) {
        // The set holds views into the records' own id strings. Moving the pointer below leaves
        // the record in place, and node.control keeps it alive until the id is erased.
        if (!path.insert(child->id).second)
            continue;
        ControlTreeViewModel& node = model.children.emplace_back();
        node.control = std::move(child);
        fillTree(state, node, path, depth + 1);
        // Taking the id off again limits the check to the current path: a control listed under two
        // different branches appears in both, and only a loop is cut.
        path.erase(node.control->id);
    }
}

} // namespace

ControlTreeViewModel ControlTreeViewModel::fromState(const AppState& state,
                                                     const ControlPtr& control)
{
    ControlTreeViewModel model;
    model.control = control;
    if (!control)
        return model;
    // Starting with the top id keeps out a descendant that lists the top control as its child.
    std::unordered_set<std::string_view> path{control->id};
    fillTree(state, model, path, 0);
    return model;
}

bool ControlTreeViewModel::operator==(const ControlTreeViewModel& other) const
{
    return sameRecord(control, other.control) && children == other.children;
}

ControlAncestorViewModel ControlAncestorViewModel::fromState(const AppState& state,
                                                             std::string_view id)
{
    const Control* current = state.controls.get(id);
    // A malformed tree may loop; a walk longer than the map has records has found a cycle.
    std::size_t steps = state.controls.size();
    // The search begins at the parent, so a radiogroup is not its own ancestor. An unknown id, an
    // empty pid or a missing parent ends it with an absent control.
    while (current && !current->pid.empty() && steps-- > 0) {
        ControlPtr parent = state.controls.find(current->pid);
        if (!parent)
            break;
        if (lowerCase(parent->type) == "radiogroup")
            return {parent};
        // The raw pointer outlives the local `parent` because the state's map still holds the
        // record.
        current = parent.get();
    }
    return {};
}

bool ControlAncestorViewModel::operator==(const ControlAncestorViewModel& other) const
{
    return sameRecord(control, other.control);
}

PageArgsModel PageArgsModel::fromState(const AppState& state)
{
    return {state.pageUri, state.assetsDir};
}

PageSizeViewModel PageSizeViewModel::fromState(const AppState& state) { return {state.size}; }

PageMediaViewModel PageMediaViewModel::fromState(const AppState& state)
{
    return {state.isRegistered, state.size, state.displayBrightness, state.media};
}

// Models that differ only in media are equal, so such a change alone causes no rebuild.
bool PageMediaViewModel::operator==(const PageMediaViewModel& other) const
{
    return isRegistered == other.isRegistered && size == other.size &&
           displayBrightness == other.displayBrightness;
}

RoutesViewModel RoutesViewModel::fromState(const AppState& state)
{
    RoutesViewModel model;
    model.page = state.controls.find("page");
    model.isLoading = state.isLoading;
    model.error = state.error;
    // Without a page record the model still carries the loading flag and the error, with both
    // lists empty.
    if (!model.page)
        return model;
    bool offstageSeen = false;
    // A view listed twice is one view: a navigator page cannot show the same control twice.
    std::unordered_set<std::string_view> viewIds;
    for (const std::string& childId : model.page->childIds) {
        ControlPtr child = state.controls.find(childId);
        if (!child || child == model.page)
            continue;
        if (child->type == "offstage") {
            // Only the first offstage child with a record supplies controls; later ones are passed
            // over and never become views. Its own visibility is not checked, only that of its
            // children.
            if (!offstageSeen) {
                offstageSeen = true;
                model.offstageControls = childRecords(state, *child, true);
            }
        } else if (child->isVisible() && viewIds.insert(childId).second) {
            // The ids in viewIds point into the page's childIds, which model.page keeps alive.
            // Visibility is tested first, so a hidden child never enters the set.
            model.views.push_back(std::move(child));
        }
    }
    return model;
}

bool RoutesViewModel::operator==(const RoutesViewModel& other) const
{
    // Covers only the records directly held; a change deeper inside a view leaves two models
    // equal.
    return sameRecord(page, other.page) && isLoading == other.isLoading &&
           error == other.error && sameRecords(offstageControls, other.offstageControls) &&
           sameRecords(views, other.views);
}

// Fixed at compile time: any Apple target counts as MacOS, and whatever is neither Windows nor
// Apple counts as Linux.
PagePlatform runningPlatform()
{
#if defined(_WIN32)
    return PagePlatform::Windows;
#elif defined(__APPLE__)
    return PagePlatform::MacOS;
#else
    return PagePlatform::Linux;
#endif
}

PagePlatform pagePlatformFromState(const AppState& state)
{
    static constexpr std::array<std::pair<std::string_view, PagePlatform>, 6> names{{
        {"android", PagePlatform::Android},
        {"fuchsia", PagePlatform::Fuchsia},
        {"ios", PagePlatform::IOS},
        {"linux", PagePlatform::Linux},
        {"macos", PagePlatform::MacOS},
        {"windows", PagePlatform::Windows},
    }};
    const Control* page = state.controls.get("page");
    const std::string platform = page ? lowerCase(page->attrString("platform", "")) : "";
    // The whole text must match after lower-casing: "MacOS" becomes "macos" and is found, while
    // "mac" is not and falls through to the running platform, as does a missing page.
    for (const auto& [name, value] : names)
        if (platform == name)
            return value;
    return runningPlatform();
}

} // namespace zarn
