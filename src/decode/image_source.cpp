/*
 * Decides where an image comes from without loading it; the disk is touched only to ask whether a
 * file exists. Both entry points, imageProviderSource and classifyImageSource, try the Base64 text
 * first and then hand `src` to getAssetSrc, which returns a file path or a network address. They
 * differ on bad Base64: the first logs it and goes on to `src`, the second stops with an error.
 */
#include "decode/image_source.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/conventions.h"
#include "core/debug_log.h"
#include "decode/base64.h"

namespace zarn {

namespace {

// The parts of an address that resolving needs.
struct UriParts {
    // The views point into the text given to parseUri, so that text must outlive the parts.
    std::string_view scheme;
    bool hasAuthority = false;
    std::string_view host;
    std::string_view port;
    std::string_view path;
};

bool isSchemeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

UriParts parseUri(std::string_view text)
{
    UriParts parts;
    std::string_view rest = text;
    const auto colon = rest.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        const std::string_view scheme = rest.substr(0, colon);
        // In "a/b:c" the text before the colon contains "/", so it is no scheme and the whole text
        // stays a path.
        const bool valid =
            ((scheme[0] >= 'a' && scheme[0] <= 'z') || (scheme[0] >= 'A' && scheme[0] <= 'Z')) &&
            std::all_of(scheme.begin(), scheme.end(), isSchemeChar);
        if (valid) {
            parts.scheme = scheme;
            rest.remove_prefix(colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        parts.hasAuthority = true;
        const auto end = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, end);
        // The npos case is handled apart because substr throws when its start lies past the end.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        const auto at = authority.rfind('@');
        if (at != std::string_view::npos)
            authority.remove_prefix(at + 1);
        // A colon counts as the port mark only after a closing bracket: "[::1]:80" gives port
        // "80", while "[::1]" stays whole as the host.
        std::size_t portColon = authority.rfind(':');
        const auto bracket = authority.rfind(']');
        if (portColon != std::string_view::npos &&
            (bracket == std::string_view::npos || portColon > bracket)) {
            parts.host = authority.substr(0, portColon);
            parts.port = authority.substr(portColon + 1);
        } else {
            parts.host = authority;
        }
    }
    parts.path = rest.substr(0, rest.find_first_of("?#"));
    return parts;
}

bool fileExists(std::string_view path)
{
    if (path.empty())
        return false;
    // With an error code, a failed query reads as "no such file" instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(std::string(path)), error);
}

char pathSeparator()
{
    // The cast is needed where the platform's path character is wide, as on Windows.
    return char(std::filesystem::path::preferred_separator);
}

bool isPathChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '/' || c == '\\' || c == '.';
}

bool isBase64Char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=';
}

} // namespace

std::string normalizePath(std::string_view path)
{
    std::string result(path);
    const char separator = pathSeparator();
    for (char& c : result) {
        if (c == '\\' || c == '/')
            c = separator;
    }
    return result;
}

AssetSrc getAssetSrc(std::string_view src, std::string_view pageUri, std::string_view assetsDir)
{
    if (src.starts_with("http://") || src.starts_with("https://"))
        return {std::string(src), false};
    // Tested before the assets directory, so an existing file at `src` itself wins over one of the
    // same name among the assets.
    if (fileExists(src))
        return {std::string(src), true};
    if (!assetsDir.empty()) {
        std::string dir = normalizePath(assetsDir);
        std::string relative = normalizePath(src);
        const char separator = pathSeparator();
        // One leading separator is dropped so that the join has just one: "assets" and
        // "/img/a.png" give "assets/img/a.png" where the separator is "/".
        if (!relative.empty() && relative.front() == separator)
            relative.erase(0, 1);
        // An empty `src`, or a lone separator, resolves to the assets directory itself.
        if (relative.empty())
            return {dir, true};
        if (dir.empty() || dir.back() != separator)
            dir.push_back(separator);
        // Existence is not checked here, so a missing asset is still reported as a file.
        return {dir + relative, true};
    }
    if (parseUri(src).host.empty()) {
        const UriParts page = parseUri(pageUri);
        std::string address;
        if (!page.scheme.empty()) {
            address.append(page.scheme);
            address.push_back(':');
        }
        if (page.hasAuthority || !page.host.empty()) {
            address.append("//");
            address.append(page.host);
            if (!page.port.empty()) {
                address.push_back(':');
                address.append(page.port);
            }
        }
        std::string_view relative = src;
        if (relative.starts_with('/'))
            relative.remove_prefix(1);
        // The page path is a directory: keep exactly one "/" between it and the source.
        std::string path(page.path);
        if (path.empty() || path.back() != '/')
            path.push_back('/');
        address.append(path);
        address.append(relative);
        return {address, false};
    }
    return {std::string(src), false};
}

bool isUrlOrPath(std::string_view text)
{
    if (text.starts_with("http://") || text.starts_with("https://") || text.starts_with("www."))
        return true;
    // Only the characters are judged, so a plain word such as "home" passes, while a space or a
    // colon fails.
    return !text.empty() && std::all_of(text.begin(), text.end(), isPathChar);
}

bool isBase64ImageString(std::string_view text)
{
    // The prefix alone is enough; the data after it is not decoded here.
    if (hasDataImagePrefix(text))
        return true;
    // The cheap tests come first, so a text of 5 characters is refused without decoding.
    if (text.empty() || text.size() % 4 != 0 ||
        !std::all_of(text.begin(), text.end(), isBase64Char))
        return false;
    return decodeBase64(text).ok;
}

bool containsSvgMarker(std::string_view bytes)
{
    // The marker must occur exactly, with its leading space and double quotes.
    return arrayIndexOf(bytes, kSvgMarker) >= 0;
}

bool containsSvgMarker(const std::vector<std::uint8_t>& bytes)
{
    return containsSvgMarker(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<ImageSource> imageProviderSource(std::string_view src, std::string_view srcBase64,
                                               const AssetLocation* pageArgs)
{
    src = trimBlanks(src);
    srcBase64 = trimBlanks(srcBase64);
    if (!srcBase64.empty()) {
        Base64Result decoded = decodeBase64(stripDataImagePrefix(srcBase64));
        // `ok` alone decides; the number of decoded bytes is not looked at.
        if (decoded.ok)
            return ImageSource{ImageSourceKind::memory, std::move(decoded.bytes), {}};
        debugLog("getImageProvider failed decoding srcBase64");
    }
    if (!src.empty() && pageArgs) {
        AssetSrc asset = getAssetSrc(src, pageArgs->pageUri, pageArgs->assetsDir);
        return ImageSource{asset.isFile ? ImageSourceKind::file : ImageSourceKind::network,
                           {},
                           std::move(asset.path)};
    }
    return std::nullopt;
}

// Neither text is trimmed here, unlike in imageProviderSource, so a `srcBase64` made only of
// blanks counts as given.
ImageElementSource classifyImageSource(std::string_view src, std::string_view srcBase64,
                                       const AssetLocation& pageArgs)
{
    ImageElementSource result;
    if (!srcBase64.empty()) {
        Base64Result decoded = decodeBase64(stripDataImagePrefix(srcBase64));
        if (!decoded.ok) {
            result.kind = ImageElementKind::error;
            result.errorMessage = "Error decoding base64: " + decoded.error;
            return result;
        }
        // The marker is sought before the bytes are moved into the result, since the move leaves
        // the source unusable for it.
        result.kind = containsSvgMarker(decoded.bytes) ? ImageElementKind::memorySvg
                                                       : ImageElementKind::memoryRaster;
        result.bytes = std::move(decoded.bytes);
        return result;
    }
    if (src.empty()) {
        result.kind = ImageElementKind::error;
        result.errorMessage = "A valid src or src_base64 must be specified.";
        return result;
    }
    // Must precede getAssetSrc, which would take the markup for a path.
    if (containsSvgMarker(src)) {
        result.kind = ImageElementKind::inlineSvg;
        result.bytes.assign(src.begin(), src.end());
        return result;
    }
    AssetSrc asset = getAssetSrc(src, pageArgs.pageUri, pageArgs.assetsDir);
    // Read before `path` is moved out below. The test is case-sensitive and looks at the very end,
    // so an address ending in ".svg?v=1" counts as raster.
    const bool svg = asset.path.ends_with(".svg");
    if (asset.isFile)
        result.kind = svg ? ImageElementKind::fileSvg : ImageElementKind::fileRaster;
    else
        result.kind = svg ? ImageElementKind::networkSvg : ImageElementKind::networkRaster;
    result.location = std::move(asset.path);
    return result;
}

} // namespace zarn
