// Arbitrary byte streams, cut into arbitrary chunks, through the frame reader and on into the
// envelope decoder and the store-action decoder.
//
// Input layout: byte 0 is the largest chunk size (0: the whole stream in one chunk), byte 1 seeds
// the chunk sizes, and the rest is the stream as a socket would deliver it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/actions.h"
#include "core/message.h"
#include "session/frame_reader.h"

namespace {

void decode(std::string_view text)
{
    try {
        (void)zarn::actionForText(text, nullptr);
    } catch (const zarn::MessageDecodeError&) {
        // Rejected whole and dropped, as the session does.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const unsigned maxChunk = data[0];
    std::uint32_t rng = 0x9e3779b9u ^ data[1];
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    // The same stream read in one piece is the reference.
    std::vector<std::string> whole;
    {
        zarn::FrameReader reader([&](std::string_view m) { whole.emplace_back(m); });
        reader.feed(stream);
    }

    std::vector<std::string> chunked;
    zarn::FrameReader reader([&](std::string_view message) {
        chunked.emplace_back(message);
        decode(message);
    });
    std::size_t position = 0;
    while (position < stream.size()) {
        std::size_t chunk = stream.size() - position;
        if (maxChunk != 0) {
            rng = rng * 1664525u + 1013904223u;
            chunk = std::min<std::size_t>(chunk, 1 + (rng >> 16) % maxChunk);
        }
        reader.feed(stream.substr(position, chunk));
        position += chunk;
        // The reader holds at most what it was given.
        if (reader.bufferedBytes() > position)
            __builtin_trap();
    }
    if (chunked != whole)
        __builtin_trap();
    return 0;
}
