#pragma once
// Length-prefixed frames of the stream transports: a 4-byte big-endian byte count followed by
// that many bytes of UTF-8 JSON text. Qt-free, so the fuzzers and the benchmarks use it directly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace zarn {

// Reassembles frames from the chunks a socket delivers. A frame may be split anywhere, even
// inside its length field, and one chunk may hold several frames. A zero-length frame yields no
// message. The buffer grows only as bytes arrive; the length field never sizes it in advance.
class FrameReader {
public:
    // Receives each complete message as its UTF-8 bytes. The view is valid during the call only.
    using MessageCallback = std::function<void(std::string_view message)>;

    explicit FrameReader(MessageCallback onMessage);

    // Consumes one chunk. If the callback calls reset(), the rest of the chunk is discarded. The
    // callback must not destroy the reader.
    void feed(std::string_view chunk);
    void feed(const void* data, std::size_t size)
    {
        feed(std::string_view(static_cast<const char*>(data), size));
    }

    // Forgets any partial frame; the next byte starts a length field.
    void reset();

    // Bytes held for the frame or length field being read.
    std::size_t bufferedBytes() const { return buffer_.size(); }
    // Length of the frame being read; 0 while a length field is read.
    std::uint32_t expectedLength() const { return expectedLength_; }

private:
    MessageCallback onMessage_;
    std::string buffer_;
    std::string message_;
    std::uint32_t expectedLength_ = 0;
    std::uint64_t generation_ = 0;

    // Passes one message on; false if the callback reset the reader.
    bool deliver(std::string_view message);
};

// The 4-byte big-endian length field for a message of `size` bytes.
std::string frameHeader(std::uint32_t size);

// One whole frame: the header followed by the message bytes (already UTF-8).
std::string encodeFrame(std::string_view utf8Message);

} // namespace zarn
