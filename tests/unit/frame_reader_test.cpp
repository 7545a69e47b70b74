/*
 * Checks a protocol in which each message in a byte stream follows its length, held in four bytes
 * with the most significant first. Messages are encoded into one stream, which is fed to a reader
 * in pieces, and whatever its callback delivers is collected and compared, so most cases state
 * just the messages and the cut positions. Frames of length zero are consumed without a delivery.
 * Other tests drive a reader directly, to look at its state while a frame is unfinished and to
 * reset it from inside its own callback.
 */
#include "session/frame_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zarn {
namespace {

// An empty message still adds its four length bytes to the stream.
std::string concat(const std::vector<std::string>& messages)
{
    std::string stream;
    for (const auto& message : messages)
        stream += encodeFrame(message);
    return stream;
}

// Feeds `stream` cut at the given positions and returns the messages delivered.
std::vector<std::string> readCut(const std::string& stream, const std::vector<std::size_t>& cuts)
{
    std::vector<std::string> out;
    // The callback receives a view, so the text is copied into a string before it returns.
    FrameReader reader([&](std::string_view message) { out.emplace_back(message); });
    std::size_t from = 0;
    // Cuts are positions in the whole stream and must not decrease or pass its end: the unsigned
    // subtraction would wrap. Two equal cuts feed an empty chunk, which the reader has to accept.
    for (std::size_t cut : cuts) {
        reader.feed(std::string_view(stream).substr(from, cut - from));
        from = cut;
    }
    reader.feed(std::string_view(stream).substr(from));
    // After complete frames no body bytes and no announced length may be left over, wherever the
    // cuts fell.
    EXPECT_EQ(reader.bufferedBytes(), 0u);
    EXPECT_EQ(reader.expectedLength(), 0u);
    return out;
}

struct ChunkCase {
    const char* name;
    std::vector<std::string> messages;
    std::vector<std::size_t> cuts; // chunk boundaries in the byte stream
};

TEST(FrameReader, ReassemblesFramesHoweverTheStreamIsCut)
{
    const std::string first = R"({"action":"updateControlProps","payload":{"props":[]}})";
    const std::string second = R"({"action":"cleanControl","payload":{"ids":["a"]}})";
    // A frame takes 4 bytes plus its text, so 4 + first.size() is the border between the two and 3
    // more leaves one length byte for the next chunk. In the row with empty frames the first takes
    // bytes 0 to 3, so the cuts at 5 and 6 both fall in the length field of the message after it.
    const std::vector<ChunkCase> cases = {
        {"two frames in one chunk", {first, second}, {}},
        {"length field split 1 + 3 with the body", {first}, {1}},
        {"length field split 2 + 2", {first, second}, {2}},
        {"cut inside the body", {first, second}, {10}},
        {"cut exactly between frames", {first, second}, {4 + first.size()}},
        {"second length field split", {first, second}, {4 + first.size() + 3}},
        {"many small chunks", {first, second}, {1, 2, 3, 4, 5, 30, 61, 62, 63}},
        {"zero-length frames between messages", {"", first, "", "", second, ""}, {5, 6}},
        {"only zero-length frames", {"", "", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> expected;
        for (const auto& m : c.messages)
            if (!m.empty())
                expected.push_back(m);
        EXPECT_EQ(readCut(concat(c.messages), c.cuts), expected);
    }
}

TEST(FrameReader, EveryCutPointOfATwoFrameStreamGivesTheSameMessages)
{
    const std::vector<std::string> messages = {"{\"a\":1}", "", "[1,2,3]"};
    const std::string stream = concat(messages);
    const std::vector<std::string> expected = {"{\"a\":1}", "[1,2,3]"};
    // Covers every pair of cuts, both ends and equal positions included. The stream has 11 + 4 +
    // 11 = 26 bytes, which keeps the number of pairs small.
    for (std::size_t i = 0; i <= stream.size(); ++i) {
        for (std::size_t j = i; j <= stream.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "cuts " << i << ", " << j);
            ASSERT_EQ(readCut(stream, {i, j}), expected);
        }
    }
}

TEST(FrameReader, NonAsciiTextRoundTripsAsUtf8)
{
    // "é" is 2 bytes, "✓" 3 and "😀" 4 in UTF-8.
    const std::string text = "{\"value\":\"h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x98\x80\"}";
    const std::string frame = encodeFrame(text);
    ASSERT_EQ(frame.size(), 4 + text.size());
    // The length is passed to the string constructor because the literal begins with zero bytes
    // and would otherwise end at the first.
    EXPECT_EQ(frame.substr(0, 4), std::string("\0\0\0\x1b", 4)); // 27 bytes, not 21 characters

    // Some of these cuts split a character in two. The reader must join bytes without looking at
    // them as text.
    for (std::size_t cut = 0; cut <= frame.size(); ++cut) {
        const auto messages = readCut(frame, {cut});
        ASSERT_EQ(messages.size(), 1u);
        ASSERT_EQ(messages[0], text);
    }
    const auto decoded = nlohmann::json::parse(text);
    EXPECT_EQ(decoded["value"].get<std::string>(), "h\xc3\xa9llo \xe2\x9c\x93 \xf0\x9f\x98\x80");
}

TEST(FrameReader, HeaderIsBigEndian)
{
    EXPECT_EQ(frameHeader(0x01020304u), std::string("\x01\x02\x03\x04", 4));
    EXPECT_EQ(frameHeader(0xffffffffu), std::string("\xff\xff\xff\xff", 4));
    EXPECT_EQ(frameHeader(0), std::string(4, '\0'));
}

TEST(FrameReader, HugeAnnouncedLengthBuffersOnlyWhatArrived)
{
    int delivered = 0;
    FrameReader reader([&](std::string_view) { ++delivered; });
    // The four length bytes are taken off at once and become the expected length, so 10 of the 14
    // bytes fed count as buffered.
    reader.feed(frameHeader(0xffffffffu) + std::string(10, 'x'));
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(reader.expectedLength(), 0xffffffffu);
    EXPECT_EQ(reader.bufferedBytes(), 10u);

    // Drops both the ten bytes and the pending length; without it the next frame would be taken as
    // more of the unfinished body.
    reader.reset();
    reader.feed(encodeFrame("ok"));
    EXPECT_EQ(delivered, 1);
}

TEST(FrameReader, ResetFromTheCallbackDropsTheRestOfTheChunk)
{
    std::vector<std::string> out;
    // The callback needs the reader, which does not exist yet when the lambda is written, so the
    // pointer is filled in afterwards and before any feed.
    FrameReader* self = nullptr;
    FrameReader reader([&](std::string_view message) {
        if (message == "stop")
            self->reset();
        out.emplace_back(message); // still intact after the reset
    });
    self = &reader;
    // "stop" is split, so it is delivered from the reader's own buffer; the reset must not
    // disturb the message being delivered.
    const std::string stream = concat({"one", "stop", "lost"});
    // "one" takes 7 bytes, then come the 4 length bytes of "stop" and its first two letters: 13 in
    // all.
    reader.feed(std::string_view(stream).substr(0, 13)); // "one", then "stop" begins
    // These 8 bytes are "op", the length field of "lost" and its first two letters. The reset
    // happens after "op", so the remaining 6 must be thrown away and not kept as the start of a
    // frame.
    reader.feed(std::string_view(stream).substr(13, 8)); // "stop" ends, "lost" begins
    EXPECT_EQ(out, (std::vector<std::string>{"one", "stop"}));
    EXPECT_EQ(reader.bufferedBytes(), 0u);

    // The reader is usable after such a reset and expects a length field first.
    reader.feed(concat({"next"}));
    EXPECT_EQ(out.back(), "next");
}

} // namespace
} // namespace zarn
