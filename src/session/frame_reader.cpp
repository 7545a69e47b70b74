/*
 * Turns a byte stream into whole messages and builds frames for the opposite direction. feed()
 * alternates between two states told apart by expectedLength_: at 0 it gathers the four length
 * bytes, otherwise it gathers the message body, and buffer_ serves both in turn. Complete messages
 * go through deliver(), which also detects a reset() made by the callback, so that feed() stops
 * before touching the new state.
 */
#include "session/frame_reader.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/debug_log.h"

namespace zarn {

namespace {
constexpr std::size_t kHeaderSize = 4;
}

FrameReader::FrameReader(MessageCallback onMessage) : onMessage_(std::move(onMessage)) {}

void FrameReader::reset()
{
    buffer_.clear();
    expectedLength_ = 0;
    // deliver() compares this number before and after the callback; the cleared fields alone would
    // not reveal a reset, since they are also empty between frames.
    ++generation_;
}

void FrameReader::feed(std::string_view chunk)
{
    const std::size_t n = chunk.size();
    debugLog("Received packet: ", n);
    std::size_t position = 0;
    while (position < n) {
        if (expectedLength_ == 0) {
            // buffer_ holds fewer than four bytes in this state, so the subtraction cannot wrap.
            // With two bytes held, at most two more are taken.
            const std::size_t take = std::min(n - position, kHeaderSize - buffer_.size());
            buffer_.append(chunk.substr(position, take));
            position += take;
            if (buffer_.size() == kHeaderSize) {
                // Plain char may be signed, and a byte such as 0xff would then spread ones over
                // the higher bits. Bytes 00 00 01 02 give 258.
                const auto* b = reinterpret_cast<const unsigned char*>(buffer_.data());
                expectedLength_ = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) |
                                  (std::uint32_t(b[2]) << 8) | std::uint32_t(b[3]);
                buffer_.clear();
            }
        }
        // Either the length field is still incomplete and the chunk is used up, or the frame was
        // empty and the next length field follows.
        if (expectedLength_ == 0)
            continue;

        const std::size_t available = n - position;
        if (buffer_.empty() && available >= expectedLength_) {
            // The whole message is in this chunk: hand it over without copying.
            const std::string_view message = chunk.substr(position, expectedLength_);
            position += expectedLength_;
            expectedLength_ = 0;
            if (!deliver(message))
                return;
            continue;
        }

        // Only bytes that are actually here are appended, so a huge announced length costs
        // nothing until the peer really sends that much.
        const std::size_t take = std::min<std::size_t>(available, expectedLength_ - buffer_.size());
        buffer_.append(chunk.substr(position, take));
        position += take;
        if (buffer_.size() == expectedLength_) {
            // The message moves out of the buffer, so a reset() from the callback cannot touch
            // the bytes the callback is reading.
            message_.clear();
            message_.swap(buffer_);
            expectedLength_ = 0;
            if (!deliver(message_))
                return;
        }
    }
}

bool FrameReader::deliver(std::string_view message)
{
    debugLog("Received message: ", message.size());
    const auto generation = generation_;
    if (onMessage_)
        onMessage_(message);
    return generation == generation_;
}

std::string frameHeader(std::uint32_t size)
{
    std::string header(kHeaderSize, '\0');
    header[0] = static_cast<char>((size >> 24) & 0xff);
    header[1] = static_cast<char>((size >> 16) & 0xff);
    header[2] = static_cast<char>((size >> 8) & 0xff);
    header[3] = static_cast<char>(size & 0xff);
    return header;
}

std::string encodeFrame(std::string_view utf8Message)
{
    // The cast below would cut a larger size to 32 bits and announce a wrong length, which would
    // put the receiver out of step.
    if (utf8Message.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("message too long for one frame");
    std::string frame = frameHeader(static_cast<std::uint32_t>(utf8Message.size()));
    frame.append(utf8Message);
    return frame;
}

} // namespace zarn
