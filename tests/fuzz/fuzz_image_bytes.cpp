// Image bytes fuzz target: the bytes are an image as a peer may send it in Base64 or a server
// may answer for an address. The first byte picks how it is decoded (as a raster or SVG first,
// and the display size asked for); the rest is decoded and, when it decodes, drawn at a small
// size. Undecodable bytes are expected; a crash, a hang or a sanitizer report is a bug.
#include <cstddef>
#include <cstdint>

#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>

#include "ui/paint/image_loader.h"

using namespace zarn::paint;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int appArgc = 1;
    static char name[] = "fuzz_image_bytes";
    static char* appArgv[] = {name, nullptr};
    // Never destroyed: the process ends without tearing Qt down from exit handlers.
    new QGuiApplication(appArgc, appArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool preferSvg = mode & 1;
    const QSize cover = (mode & 2) ? QSize(mode >> 2, (mode >> 4) * 3) : QSize();
    const auto content = ImageContent::fromBytes(bytes, preferSvg, cover);
    if (content)
        (void)content->renderedAt(QSize(16, 12));
    return 0;
}
