// Image sources: path resolution, text classification, Base64 and the image element decision.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "decode/base64.h"
#include "decode/image_source.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A scratch directory, removed at the end of the test.
class ScratchDir {
  public:
    ScratchDir()
    {
        // The test name in the path keeps differently named tests apart. current_test_info() is
        // null while no test is running, so a ScratchDir has to be created inside a test and not
        // as a global.
        path_ =
            fs::temp_directory_path() /
            ("zarn-decode-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(path_);
    }
    ~ScratchDir()
    {
        // The overload taking an error_code reports a failed removal through its argument. The
        // throwing overload would end the process, since a destructor is noexcept by default.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Creates a file holding `content` below the scratch directory and returns its full path.
    // `name` may contain directories, as in "images/a.png", because the missing parents are
    // created first.
    std::string file(const std::string& name, const std::string& content = "x") const
    {
        const fs::path p = path_ / name;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before the path is handed out.
        std::ofstream(p) << content;
        return p.string();
    }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Runs with the working directory switched to `dir`, restoring it afterwards.
class WorkingDir {
  public:
    // saved_ is initialized before the body runs, so it holds the old directory and not `dir`. The
    // working directory belongs to the whole process, so objects of this class must be destroyed
    // in reverse order of creation.
    explicit WorkingDir(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }
    ~WorkingDir() { fs::current_path(saved_); }

  private:
    fs::path saved_;
};

TEST(DecodeImageSource, GetAssetSrcResolution)
{
    // `expected` pairs the resolved text with a flag that is true for a local path and false for a
    // URL.
    struct Case {
        const char* src;
        const char* pageUri;
        const char* assetsDir;
        AssetSrc expected;
    };
    const std::vector<Case> cases = {
        {"http://x.org/a.png", "tcp://localhost:1", "/assets", {"http://x.org/a.png", false}},
        {"https://x.org/a.png", "", "", {"https://x.org/a.png", false}},
        {"images/a.png", "http://h:8550/", "/srv/assets", {"/srv/assets/images/a.png", true}},
        {"/images/a.png", "http://h:8550/", "/srv/assets/", {"/srv/assets/images/a.png", true}},
        {"images\\sub\\a.png", "", "C:\\app\\assets", {"C:/app/assets/images/sub/a.png", true}},
        {"images/a.png", "http://h:8550/", "", {"http://h:8550/images/a.png", false}},
        {"/images/a.png", "http://h:8550", "", {"http://h:8550/images/a.png", false}},
        {"a.png", "https://user@h:1/app/?q=1#f", "", {"https://h:1/app/a.png", false}},
        // A page path without a trailing "/" is still a directory.
        {"a.png", "http://h/app", "", {"http://h/app/a.png", false}},
        {"//cdn.example.com/a.png", "http://h/", "", {"//cdn.example.com/a.png", false}},
        {"ftp://files.example.com/a.png",
         "http://h/",
         "",
         {"ftp://files.example.com/a.png", false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.src) + " | " + c.pageUri + " | " + c.assetsDir);
        EXPECT_EQ(getAssetSrc(c.src, c.pageUri, c.assetsDir), c.expected);
    }
}

TEST(DecodeImageSource, ExistingFilesWinOverTheAssetsDirectory)
{
    ScratchDir scratch;
    // The file has to exist on disk: existence is what makes the path come back as it is instead
    // of being placed under "/assets".
    const std::string absolute = scratch.file("pic.png");
    EXPECT_EQ(getAssetSrc(absolute, "http://h/", "/assets"), (AssetSrc{absolute, true}));

    scratch.file("images/a.png");
    // Declared after `scratch` so that it is destroyed first. The process then leaves the
    // directory before it is removed, which some platforms would otherwise refuse.
    WorkingDir cwd(scratch.path());
    // A relative source is looked up from the working directory and keeps its relative spelling in
    // the result.
    EXPECT_EQ(getAssetSrc("images/a.png", "http://h/", "/assets"),
              (AssetSrc{"images/a.png", true}));
    // A directory is not a file.
    EXPECT_EQ(getAssetSrc("images", "http://h/", "/assets"), (AssetSrc{"/assets/images", true}));
}

TEST(DecodeImageSource, NormalizePath)
{
    // Each backslash turns into one slash and runs are not collapsed: the literal holds two
    // backslashes between c and d, which become "//".
    EXPECT_EQ(normalizePath("a\\b/c\\\\d"), "a/b/c//d");
    EXPECT_EQ(normalizePath(""), "");
}

TEST(DecodeImageSource, IsUrlOrPath)
{
    struct Case {
        const char* text;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"http://example.com/a b.png", true},
        {"https://x", true},
        {"www.example.com", true},
        {"images/a-b_c.png", true},
        {"C:\\pics\\a.png", false},
        {"..\\a.png", true},
        {"a b.png", false},
        {"", false},
        {"HTTP://x", false},
        {"data:image/png;base64,AAAA", false},
        {"ünï.png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isUrlOrPath(c.text), c.expected);
    }
}

TEST(DecodeImageSource, IsBase64ImageString)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Text qualifies either by a "data:image/<subtype>;base64," prefix with a subtype that is not
    // empty, or by being strict Base64 as a whole. The empty string fails although its length, 0,
    // is a multiple of 4.
    const std::vector<Case> cases = {
        {"data:image/png;base64,", true},
        {"data:image/svg;base64,!!!", true}, // the prefix alone decides
        {"data:image/;base64,AAAA", false},
        {"data:text/plain;base64,AAAA", false},
        {"aGVsbG8=", true},
        {"aGk=", true},
        {"abcd", true},
        {"aGVsbG8", false},   // length not a multiple of 4
        {"aGVs bG8=", false}, // blank
        {"a=bc", false},      // padding inside
        {"a===", false},
        {"aGk-", false}, // URL-safe characters are not accepted here
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isBase64ImageString(c.text), c.expected);
    }
}

// The decoder accepts more than isBase64ImageString does: padding may be left out and the URL-safe
// characters count as well. "aGVsbG8" and "-_-_" decode here but are not strict Base64.
TEST(DecodeImageSource, Base64Decoding)
{
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    // "-" and "+" both stand for 62, "_" and "/" for 63. "-_-_" is thus 111110 111111 111110
    // 111111, which regroups into the bytes fb ff bf. A lone "a" carries six bits, too few for one
    // byte. Padding may be absent, but if present it must fit the length, so "aGVsbG8==" with nine
    // characters fails.
    const std::vector<Case> cases = {
        {"aGVsbG8=", "hello"},
        {"aGVsbG8", "hello"},
        {"aGk=", "hi"},
        {"aA==", "h"},
        {"", ""},
        {"-_-_", "\xfb\xff\xbf"},
        {"+/+/", "\xfb\xff\xbf"},
        {"aGVsbG8==", std::nullopt},
        {"a", std::nullopt},
        {"aG=k", std::nullopt},
        {"aGVs\nbG8=", std::nullopt},
        {"====", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Base64Result result = decodeBase64(c.text);
        EXPECT_EQ(result.ok, c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(std::string(result.bytes.begin(), result.bytes.end()), *c.expected);
        } else {
            // Only the presence of a message is checked here; ClassifyImageSource pins the wording
            // of one.
            EXPECT_FALSE(result.error.empty());
        }
    }
}

TEST(DecodeImageSource, ImageProviderSource)
{
    // The first member is the page URI, the second the assets directory. With the latter empty,
    // relative sources resolve to network URLs.
    const AssetLocation page{"http://h:1/", ""};
    EXPECT_EQ(imageProviderSource(" https://x/a.png ", "", &page),
              (ImageSource{ImageSourceKind::network, {}, "https://x/a.png"}));
    EXPECT_EQ(imageProviderSource("", " aGk= ", &page),
              (ImageSource{ImageSourceKind::memory, {'h', 'i'}, {}}));
    EXPECT_EQ(imageProviderSource("", "data:image/png;base64,aGk=", nullptr),
              (ImageSource{ImageSourceKind::memory, {'h', 'i'}, {}}));
    // Undecodable Base64 falls back to the path.
    EXPECT_EQ(imageProviderSource("a.png", "not base64!", &page),
              (ImageSource{ImageSourceKind::network, {}, "http://h:1/a.png"}));
    const AssetLocation withAssets{"http://h:1/", "/assets"};
    EXPECT_EQ(imageProviderSource("a.png", "", &withAssets),
              (ImageSource{ImageSourceKind::file, {}, "/assets/a.png"}));
    // Without a location a relative path gives no source at all, while the Base64 case above works
    // with a null pointer because it never needs one.
    EXPECT_EQ(imageProviderSource("a.png", "", nullptr), std::nullopt);
    // The source is trimmed before it is tested, so a single blank counts as empty and is not
    // resolved against the page.
    EXPECT_EQ(imageProviderSource(" ", "", &page), std::nullopt);
}

// The braces select the iterator-range constructor, because string_view iterators do not convert
// to std::uint8_t elements.
std::vector<std::uint8_t> bytesOf(std::string_view text)
{
    return {text.begin(), text.end()};
}

// Base64 is considered before `src`, as in imageProviderSource, but a failed decode is reported as
// an error here even when `src` is usable, as the "%%%" case shows.
TEST(DecodeImageSource, ClassifyImageSource)
{
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1"/>)";
    // base64 of the SVG text above
    const std::string svgBase64 =
        "PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSIxIi8+";
    const AssetLocation page{"http://h:1/", ""};
    const AssetLocation assets{"http://h:1/", "/assets"};
    struct Case {
        std::string src;
        std::string srcBase64;
        AssetLocation pageArgs;
        ImageElementSource expected;
    };
    // For Base64 the decoded content decides between raster and SVG. For `src`, the full SVG text
    // is taken inline, while "<svg/>" is not recognized as such and resolves like a relative path.
    // For paths and URLs the ending decides, and it is case-sensitive: "a.svg" is SVG, "a.SVG" is
    // raster. Whether the kind is file or network follows from the resolved source.
    const std::vector<Case> cases = {
        {"ignored.png", "aGk=", page, {ImageElementKind::memoryRaster, bytesOf("hi"), "", ""}},
        {"",
         "data:image/png;base64,aGk=",
         page,
         {ImageElementKind::memoryRaster, bytesOf("hi"), "", ""}},
        {"", svgBase64, page, {ImageElementKind::memorySvg, bytesOf(svg), "", ""}},
        {"a.png",
         "%%%",
         page,
         {ImageElementKind::error, {}, "", "Error decoding base64: Invalid character at index 0"}},
        {"",
         "",
         page,
         {ImageElementKind::error, {}, "", "A valid src or src_base64 must be specified."}},
        {svg, "", page, {ImageElementKind::inlineSvg, bytesOf(svg), "", ""}},
        {"<svg/>", "", page, {ImageElementKind::networkRaster, {}, "http://h:1/<svg/>", ""}},
        {"icons/a.svg", "", assets, {ImageElementKind::fileSvg, {}, "/assets/icons/a.svg", ""}},
        {"icons/a.png", "", assets, {ImageElementKind::fileRaster, {}, "/assets/icons/a.png", ""}},
        {"https://x/a.svg", "", assets, {ImageElementKind::networkSvg, {}, "https://x/a.svg", ""}},
        {"https://x/a.SVG",
         "",
         assets,
         {ImageElementKind::networkRaster, {}, "https://x/a.SVG", ""}},
        {"a.jpg", "", page, {ImageElementKind::networkRaster, {}, "http://h:1/a.jpg", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src + " | " + c.srcBase64);
        EXPECT_EQ(classifyImageSource(c.src, c.srcBase64, c.pageArgs), c.expected);
    }
}

} // namespace
} // namespace zarn
