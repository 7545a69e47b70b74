#pragma once
// Wire records and page messages the window tests send from the peer.
#include <string>

#include "peer_process.h"

namespace zarn::e2e {

inline Json record(const std::string& id, const std::string& parent, const std::string& type,
                   Json children = Json::array())
{
    return {{"i", id}, {"p", parent}, {"t", type}, {"c", std::move(children)}};
}

// A page with one view "v", the page carrying `pageAttrs`.
inline Json pageTree(const Json& pageAttrs)
{
    Json page = record("page", "", "page", {"v"});
    for (const auto& [name, value] : pageAttrs.items())
        page[name] = value;
    return {{"page", page}, {"v", record("v", "page", "view")}};
}

// An update of the page's attributes `props`.
inline Json pageUpdate(Json props)
{
    props["i"] = "page";
    return {{"action", "updateControlProps"}, {"payload", {{"props", Json::array({props})}}}};
}

} // namespace zarn::e2e
