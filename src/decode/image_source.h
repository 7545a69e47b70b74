#pragma once
// Where an image (or another asset) comes from: the pure decisions behind image elements and
// decoration images. Loading and drawing happen in the UI layer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarn {

// The page values that resolve relative sources (the page arguments of the store): the page
// address and the application's assets directory ("" when there is none).
struct AssetLocation {
    std::string pageUri;
    std::string assetsDir;
    bool operator==(const AssetLocation&) const = default;
};

// A resolved source: a local file path (`isFile`) or a network address.
struct AssetSrc {
    std::string path;
    bool isFile = false;
    bool operator==(const AssetSrc&) const = default;
};

// Every "\" and "/" replaced by the platform's path separator.
std::string normalizePath(std::string_view path);

// Resolves `src`: "http://" and "https://" addresses as they are; an existing file at `src`;
// else the file `src` inside `assetsDir` when that is set; else, when `src` has no host part, an
// address on the page's scheme, host and port with the page path followed by `src`; else `src`
// as a network address.
AssetSrc getAssetSrc(std::string_view src, std::string_view pageUri, std::string_view assetsDir);

// True for a text starting with "http://", "https://" or "www.", or made only of ASCII letters,
// digits, "_", "-", "/", "\" and ".".
bool isUrlOrPath(std::string_view text);
// True for a text starting with "data:image/<letters>;base64,", or made only of Base64
// characters (letters, digits, "+", "/", "=") with a length that is a multiple of 4 and that
// decodes as Base64.
bool isBase64ImageString(std::string_view text);

// The SVG namespace declaration whose presence marks SVG markup.
inline constexpr std::string_view kSvgMarker = " xmlns=\"http://www.w3.org/2000/svg\"";
bool containsSvgMarker(std::string_view bytes);
bool containsSvgMarker(const std::vector<std::uint8_t>& bytes);

// An image source for decorations: decoded bytes in memory, a local file or a network address.
enum class ImageSourceKind { memory, file, network };

struct ImageSource {
    ImageSourceKind kind = ImageSourceKind::network;
    std::vector<std::uint8_t> bytes; // memory
    std::string location;            // file path or network address
    bool operator==(const ImageSource&) const = default;
};

// The decision of getImageProvider: both texts trimmed of blanks; a non-empty `srcBase64` that
// decodes gives memory bytes (a failure logs "getImageProvider failed decoding srcBase64" and
// falls back to `src`); a non-empty `src` with page arguments is resolved with getAssetSrc;
// otherwise there is no source. A "data:image/...;base64," prefix on `srcBase64` is skipped.
std::optional<ImageSource> imageProviderSource(std::string_view src, std::string_view srcBase64,
                                               const AssetLocation* pageArgs);

// What an image element shows, decided from its source texts.
enum class ImageElementKind {
    error,         // `errorMessage` replaces the image
    memoryRaster,  // `bytes` from Base64 (gapless playback defaults to true)
    memorySvg,     // `bytes` from Base64 hold SVG markup
    inlineSvg,     // `bytes` are the SVG markup given as `src` itself
    fileRaster,    // `location` is a local file (gapless playback defaults to false)
    fileSvg,       // `location` is a local .svg file
    networkRaster, // `location` is a network address (gapless playback defaults to false)
    networkSvg,    // `location` is a network address ending in ".svg"
};

struct ImageElementSource {
    ImageElementKind kind = ImageElementKind::error;
    std::vector<std::uint8_t> bytes;
    std::string location;
    std::string errorMessage;
    bool isSvg() const
    {
        return kind == ImageElementKind::memorySvg || kind == ImageElementKind::inlineSvg ||
               kind == ImageElementKind::fileSvg || kind == ImageElementKind::networkSvg;
    }
    bool operator==(const ImageElementSource&) const = default;
};

// The decision of buildImage: Base64 first (a failure is the error "Error decoding base64: "
// and the reason; a "data:image/...;base64," prefix is skipped), then a missing `src` (the error
// "A valid src or src_base64 must be specified."), inline SVG markup, and last `src` resolved
// with getAssetSrc, SVG when the path ends in ".svg".
ImageElementSource classifyImageSource(std::string_view src, std::string_view srcBase64,
                                       const AssetLocation& pageArgs);

} // namespace zarn
