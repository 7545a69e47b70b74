#include "core/message.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/conventions.h"
#include "core/json_reader.h"
#include "core/wire_json.h"

namespace zarn {

namespace {

constexpr std::array<std::string_view, 13> kActionNames{
    "registerWebClient",   "pageEventFromWeb",  "updateControlProps", "appBecomeActive",
    "appBecomeInactive",   "sessionCrashed",    "invokeMethod",       "addPageControls",
    "replacePageControls", "pageControlsBatch", "appendControlProps", "cleanControl",
    "removeControl",
};

using Json = nlohmann::ordered_json;

} // namespace

// ---- Reading wire JSON ---------------------------------------------------------------------

namespace wire {

namespace {

using simdjson::dom::element_type;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

// Parsers keep their buffers between messages; one grown past this by a huge message is dropped
// before the next parse, so that its memory is returned. The capacity counts bytes of text: the
// buffers behind it take about ten times as much.
constexpr std::size_t kParserKeepBytes = std::size_t(4) << 20;

simdjson::dom::parser& threadParser(std::size_t textSize)
{
    thread_local std::unique_ptr<simdjson::dom::parser> parser;
    if (!parser || (parser->capacity() > kParserKeepBytes && textSize < kParserKeepBytes)) {
        parser = std::make_unique<simdjson::dom::parser>();
        if (parser->allocate(4096, kMaxJsonDepth) != simdjson::SUCCESS)
            throw MessageDecodeError("invalid JSON: out of memory");
    }
    return *parser;
}

} // namespace

Element parseWireJson(std::string_view text)
{
    simdjson::dom::parser& parser = threadParser(text.size());
    Element root;
    const simdjson::error_code error = parser.parse(text.data(), text.size()).get(root);
    if (error != simdjson::SUCCESS)
        throw MessageDecodeError(std::string("invalid JSON: ") + simdjson::error_message(error));
    return root;
}

} // namespace wire

namespace {

using wire::Element;
using simdjson::dom::element_type;
using Object = simdjson::dom::object;
using Array = simdjson::dom::array;

[[noreturn]] void fail(std::string text)
{
    throw MessageDecodeError(std::move(text));
}

std::string inQuotes(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

Object requireObject(Element value, std::string_view what)
{
    if (!value.is_object())
        fail(std::string(what) + " is not a JSON object");
    return value.get_object().value_unsafe();
}

std::string_view stringOf(Element value)
{
    return value.get_string().value_unsafe();
}

// The last value under `key` (a repeated key: the last one counts), if any.
std::optional<Element> findField(Object object, std::string_view key)
{
    std::optional<Element> found;
    for (auto field : object)
        if (field.key == key)
            found = field.value;
    return found;
}

// The fields of one payload object, read by key; every failure names the payload (`what`) and
// the key.
class Fields {
public:
    Fields(Element value, std::string_view what) : m_object(requireObject(value, what)), m_what(what)
    {
    }

    // The value under `key`, which must be present.
    Element member(std::string_view key) const
    {
        std::optional<Element> value = findField(m_object, key);
        if (!value)
            fail(std::string(m_what) + " without " + inQuotes(key));
        return *value;
    }

    // The value under `key`, or nothing when the key is absent or null.
    std::optional<Element> optional(std::string_view key) const
    {
        std::optional<Element> value = findField(m_object, key);
        if (value && value->is_null())
            return std::nullopt;
        return value;
    }

    std::string string(std::string_view key) const { return stringIn(member(key), key); }

    // A string, or nothing when the key is absent or null.
    std::optional<std::string> optionalString(std::string_view key) const
    {
        std::optional<Element> value = optional(key);
        return value ? std::optional(stringIn(*value, key)) : std::nullopt;
    }

    // A string, or nothing when null; the key must be present.
    std::optional<std::string> nullableString(std::string_view key) const
    {
        const Element value = member(key);
        return value.is_null() ? std::nullopt : std::optional(stringIn(value, key));
    }

    bool boolean(std::string_view key) const
    {
        const Element value = member(key);
        if (!value.is_bool())
            fail(std::string(m_what) + " " + inQuotes(key) + " is not a boolean");
        return value.get_bool().value_unsafe();
    }

    Array array(std::string_view key) const
    {
        const Element value = member(key);
        if (!value.is_array())
            fail(std::string(m_what) + " " + inQuotes(key) + " is not an array");
        return value.get_array().value_unsafe();
    }

    std::vector<std::string> strings(std::string_view key) const
    {
        const Array items = array(key);
        std::vector<std::string> list;
        list.reserve(items.size());
        for (Element item : items) {
            if (!item.is_string())
                fail(std::string(m_what) + " " + inQuotes(key) +
                     " holds a value that is not a string");
            list.emplace_back(stringOf(item));
        }
        return list;
    }

    std::vector<ControlPtr> controls(std::string_view key) const
    {
        const Array items = array(key);
        std::vector<ControlPtr> list;
        list.reserve(items.size());
        for (Element item : items)
            list.push_back(wire::readControlRecord(item));
        return list;
    }

private:
    std::string stringIn(Element value, std::string_view key) const
    {
        if (!value.is_string())
            fail(std::string(m_what) + " " + inQuotes(key) + " is not a string");
        return std::string(stringOf(value));
    }

    Object m_object;
    std::string_view m_what;
};

// Whether a field after `from` has the name `key`: a value overridden by a later duplicate is
// not looked at.
bool repeatedLater(Object::iterator from, Object::iterator end, std::string_view key)
{
    for (++from; from != end; ++from)
        if (from.key() == key)
            return true;
    return false;
}

// An object whose values are all strings, as an attribute map.
AttrMap stringMap(Element value, std::string_view what)
{
    const Object object = requireObject(value, what);
    AttrMap map;
    map.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        const Element item = it.value();
        if (!item.is_string()) {
            if (repeatedLater(it, object.end(), it.key()))
                continue;
            fail(std::string(what) + " value " + inQuotes(it.key()) + " is not a string");
        }
        map.insert_or_assign(it.key(), stringOf(item));
    }
    return map;
}

std::vector<AttrMap> propsList(Element payload, std::string_view what)
{
    const Array props = Fields(payload, what).array("props");
    std::vector<AttrMap> list;
    list.reserve(props.size());
    const std::string entryWhat = std::string(what) + " props entry";
    for (Element item : props)
        list.push_back(stringMap(item, entryWhat));
    return list;
}

// Equality of two texts, compared in place: the names and ids read per record are a few letters
// long, for which a library call costs more than the comparison.
bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The attributes of a block of records, made in chunks. Each record's entries lie side by side
// in one chunk and the record's map borrows them, which saves an allocation per record; the
// entries are destroyed with the block, after its records.
class SharedAttributes {
public:
    using Entry = AttrMap::value_type;

    // `records`: how many records the block holds, which sizes the first chunk.
    explicit SharedAttributes(std::size_t records)
        : m_nextChunk(std::clamp<std::size_t>(records * 4, 16, kChunk))
    {
    }
    ~SharedAttributes()
    {
        for (const Chunk& chunk : m_chunks) {
            std::destroy_n(chunk.entries, chunk.used);
            std::allocator<Entry>().deallocate(chunk.entries, chunk.capacity);
        }
    }
    SharedAttributes(const SharedAttributes&) = delete;
    SharedAttributes& operator=(const SharedAttributes&) = delete;

    // Begins the entries of a record of at most `count` attributes. False, and nothing begun,
    // when the record has too many to share: large maps keep an index of their own.
    bool start(std::size_t count)
    {
        if (count > AttrMap::kIndexedSize)
            return false;
        if (m_chunks.empty() || m_chunks.back().capacity - m_chunks.back().used < count)
            addChunk(std::max(count, m_nextChunk));
        m_first = m_chunks.back().used;
        return true;
    }

    // Sets `name` in the record begun last: a repeated name keeps its first place and takes the
    // last value. At most the `count` given to start() names.
    void set(std::string_view name, std::string_view value)
    {
        Chunk& chunk = m_chunks.back();
        for (Entry* entry = chunk.entries + m_first; entry != chunk.entries + chunk.used; ++entry) {
            if (sameText(entry->first, name)) {
                entry->second = value;
                return;
            }
        }
        ::new (static_cast<void*>(chunk.entries + chunk.used))
            Entry(std::piecewise_construct, std::forward_as_tuple(name),
                  std::forward_as_tuple(value));
        ++chunk.used;
    }

    // Makes `map` read the entries of the record begun last.
    void lend(AttrMap& map) const
    {
        const Chunk& chunk = m_chunks.back();
        map.borrow(chunk.entries + m_first, chunk.used - m_first);
    }

private:
    static constexpr std::size_t kChunk = 4096;

    struct Chunk {
        Entry* entries;
        std::size_t capacity;
        std::size_t used;
    };

    void addChunk(std::size_t capacity)
    {
        m_chunks.reserve(m_chunks.size() + 1);
        m_chunks.push_back({std::allocator<Entry>().allocate(capacity), capacity, 0});
        m_nextChunk = kChunk;
    }

    std::vector<Chunk> m_chunks;
    std::size_t m_first = 0;
    std::size_t m_nextChunk;
};

// Kept out of line and cold: readControlInto below is flattened, and its loop should not carry
// the building of error texts. A null `id` leaves the id out.
[[noreturn, gnu::noinline, gnu::cold]] void failRecord(const std::string* id, std::string_view fault)
{
    fail("control record" + (id ? " " + inQuotes(*id) : std::string()) + std::string(fault));
}

// Reads a record into `control`, which must be fresh (default-constructed). With `shared`, a
// record of few attributes makes them there and its map borrows them.
//
// Flattened: the element accessors and string constructions it calls are small but are not
// inlined otherwise, and this loop runs once per record of a whole session.
[[gnu::flatten]] void readControlInto(Control& control, Element value,
                                      SharedAttributes* shared = nullptr)
{
    if (!value.is_object())
        fail("control record is not a JSON object");
    const Object object = value.get_object().value_unsafe();

    // A valid record has the four fields "i", "p", "t" and "c"; the other keys are attributes
    // (fewer where a key repeats or "n" is given).
    const std::size_t fieldCount = object.size();
    if (!shared || !shared->start(fieldCount)) {
        shared = nullptr;
        control.attrs.reserve(fieldCount > 4 ? fieldCount - 4 : 0);
    }

    // One pass: the one-letter keys are the record's own fields (the last of a repeated key
    // counts), everything else is an attribute. Checks follow in a fixed order afterwards, so
    // that the reported fault does not depend on the order of the keys.
    Element id, pid, type, children, name;
    bool hasId = false, hasPid = false, hasType = false, hasChildren = false, hasName = false;
    std::string_view badAttribute;
    bool hasBadAttribute = false;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string_view key = it.key();
        if (key.size() == 1) {
            switch (key[0]) {
            case 'i': id = it.value(); hasId = true; continue;
            case 'p': pid = it.value(); hasPid = true; continue;
            case 't': type = it.value(); hasType = true; continue;
            case 'c': children = it.value(); hasChildren = true; continue;
            case 'n': name = it.value(); hasName = true; continue;
            default: break;
            }
        }
        const Element item = it.value();
        if (!item.is_string()) {
            if (!hasBadAttribute && !repeatedLater(it, object.end(), key)) {
                hasBadAttribute = true;
                badAttribute = key;
            }
            continue;
        }
        // Last key wins, in the position of its first appearance.
        if (shared)
            shared->set(key, stringOf(item));
        else
            control.attrs[key] = stringOf(item);
    }
    if (shared)
        shared->lend(control.attrs);
    auto requireString = [](bool present, Element value, const char* key) {
        if (!present || !value.is_string())
            failRecord(nullptr, std::string(" without a string \"") + key + "\"");
        return stringOf(value);
    };
    control.id = requireString(hasId, id, "i");
    control.pid = requireString(hasPid, pid, "p");
    control.type = requireString(hasType, type, "t");
    for (char& c : control.type)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');

    if (!hasChildren || !children.is_array())
        failRecord(&control.id, " without a list \"c\"");
    const Array childList = children.get_array().value_unsafe();
    control.childIds.reserve(childList.size());
    for (Element child : childList) {
        if (!child.is_string())
            failRecord(&control.id, " has a child id that is not a string");
        control.childIds.emplace_back(stringOf(child));
    }

    if (hasName && !name.is_null()) {
        if (!name.is_string())
            failRecord(&control.id, " has a name that is not a string");
        control.name = std::string(stringOf(name));
    }
    if (hasBadAttribute)
        failRecord(&control.id, " attribute " + inQuotes(badAttribute) + " is not a string");
}


// The records of a session, made in one block in document order: one allocation instead of one
// per record, each record made where it is read (the block is not filled twice), and a tree
// dropped as a whole is destroyed in memory order. Every record handed out holds the block, so
// the memory of records replaced later is returned together with the last record of the session
// still in use (at the latest when a new session replaces them all).
class RecordBlock {
public:
    explicit RecordBlock(std::size_t capacity)
        : m_records(std::allocator<Control>().allocate(capacity)), m_capacity(capacity),
          m_attributes(capacity)
    {
    }
    // The records go first: their maps borrow from m_attributes, destroyed after this body.
    ~RecordBlock()
    {
        std::destroy_n(m_records, m_size);
        std::allocator<Control>().deallocate(m_records, m_capacity);
    }
    RecordBlock(const RecordBlock&) = delete;
    RecordBlock& operator=(const RecordBlock&) = delete;

    // A fresh record at the end; at most `capacity` of them. Default-initialized: every member
    // constructs itself, and value-initialization would clear the whole record first.
    Control& add()
    {
        Control* record = ::new (static_cast<void*>(m_records + m_size)) Control;
        ++m_size;
        return *record;
    }

    SharedAttributes& attributes() { return m_attributes; }

private:
    Control* m_records;
    std::size_t m_capacity;
    std::size_t m_size = 0;
    SharedAttributes m_attributes;
};

// The session's records. They are stored under their own "i"; the key of the wire object only
// matters where it repeats, in which case the last record under that key replaces the earlier
// ones unread. The common case (every key is its record's id, no key twice) is read in one pass;
// anything else is read again with the keys resolved first.
ControlMap sessionControls(Object controls)
{
    {
        // The count saturates at 2^24 - 1 fields; a larger session is read the other way.
        const std::size_t count = controls.size();
        auto block = std::make_shared<RecordBlock>(count);
        std::vector<ControlPtr> records;
        records.reserve(count);
        bool regular = true;
        try {
            for (auto field : controls) {
                if (records.size() == count) {
                    regular = false;
                    break;
                }
                Control& record = block->add();
                readControlInto(record, field.value, &block->attributes());
                if (!sameText(record.id, field.key)) {
                    regular = false;
                    break;
                }
                records.emplace_back(block, &record);
            }
        } catch (const MessageDecodeError&) {
            regular = false;
        }
        if (regular) {
            ControlMap map = ControlMap::fromRecords(std::move(records));
            if (map.size() == count)
                return map; // no id twice
        }
    }
    std::unordered_map<std::string_view, Element> last;
    std::vector<std::string_view> order;
    for (auto field : controls) {
        auto [it, added] = last.insert_or_assign(field.key, field.value);
        if (added)
            order.push_back(field.key);
    }
    ControlMap map;
    for (std::string_view key : order)
        map.set(wire::readControlRecord(last.at(key)));
    return map;
}

SessionPayload readSession(Element value)
{
    const Fields in(value, "session");
    SessionPayload session;
    session.id = in.string("id");
    const Element controls = in.member("controls");
    if (!controls.is_object())
        fail("session \"controls\" is not a JSON object");
    session.controls = sessionControls(controls.get_object().value_unsafe());
    return session;
}

RegisterWebClientResponse readRegisterResponse(Element value)
{
    const Fields in(value, "registerWebClient response");
    RegisterWebClientResponse response;
    response.appInactive = in.boolean("appInactive");
    response.error = in.optionalString("error");
    if (std::optional<Element> session = in.optional("session"))
        response.session = readSession(*session);
    if (!response.session && (!response.error || response.error->empty()))
        fail("registerWebClient response with neither a session nor an error");
    return response;
}

// The braced lists below are evaluated in order, so faults are found in the order of the fields.
PageEventFromWebRequest readPageEvent(Element value)
{
    const Fields in(value, "pageEventFromWeb payload");
    return {.eventTarget = in.string("eventTarget"),
            .eventName = in.string("eventName"),
            .eventData = in.nullableString("eventData")};
}

InvokeMethodPayload readInvokeMethod(Element value)
{
    const Fields in(value, "invokeMethod payload");
    InvokeMethodPayload payload{.methodId = in.string("methodId"),
                                .methodName = in.string("methodName"),
                                .controlId = in.string("controlId"),
                                .arguments = {}};
    if (std::optional<Element> args = in.optional("arguments"))
        payload.arguments = stringMap(*args, "invokeMethod arguments");
    return payload;
}

AddPageControlsPayload readAddPageControls(Element value)
{
    const Fields in(value, "addPageControls payload");
    return {.controls = in.controls("controls"), .trimIds = in.strings("trimIDs")};
}

ReplacePageControlsPayload readReplacePageControls(Element value)
{
    const Fields in(value, "replacePageControls payload");
    return {.ids = in.strings("ids"),
            .controls = in.controls("controls"),
            .remove = in.boolean("remove")};
}

std::vector<std::string> idsPayload(Element value, std::string_view what)
{
    return Fields(value, what).strings("ids");
}

std::string messagePayload(Element value, std::string_view what)
{
    return Fields(value, what).string("message");
}

PageControlsBatchPayload readBatch(Element value)
{
    if (!value.is_array())
        fail("pageControlsBatch payload is not an array");
    constexpr std::string_view what = "pageControlsBatch entry";
    PageControlsBatchPayload batch;
    const Array entries = value.get_array().value_unsafe();
    for (Element item : entries) {
        const Fields entry(item, what);
        const std::string name = entry.string("action");
        std::optional<MessageAction> action = messageActionFromName(name);
        if (!action)
            fail("pageControlsBatch entry with unknown action " + inQuotes(name));
        const Element payload = entry.member("payload");
        switch (*action) {
        case MessageAction::addPageControls:
            batch.entries.emplace_back(readAddPageControls(payload));
            break;
        case MessageAction::updateControlProps:
            batch.entries.emplace_back(
                UpdateControlPropsPayload{propsList(payload, "updateControlProps payload")});
            break;
        case MessageAction::cleanControl:
            batch.entries.emplace_back(CleanControlPayload{idsPayload(payload, "cleanControl payload")});
            break;
        case MessageAction::removeControl:
            batch.entries.emplace_back(
                RemoveControlPayload{idsPayload(payload, "removeControl payload")});
            break;
        default:
            break; // other actions are not applied inside a batch
        }
    }
    return batch;
}

ReceivedPayload readPayload(MessageAction action, Element value)
{
    switch (action) {
    case MessageAction::registerWebClient:
        return readRegisterResponse(value);
    case MessageAction::pageEventFromWeb:
        return readPageEvent(value);
    case MessageAction::updateControlProps:
        return UpdateControlPropsPayload{propsList(value, "updateControlProps payload")};
    case MessageAction::appBecomeActive:
        requireObject(value, "appBecomeActive payload");
        return AppBecomeActivePayload{};
    case MessageAction::appBecomeInactive:
        return AppBecomeInactivePayload{messagePayload(value, "appBecomeInactive payload")};
    case MessageAction::sessionCrashed:
        return SessionCrashedPayload{messagePayload(value, "sessionCrashed payload")};
    case MessageAction::invokeMethod:
        return readInvokeMethod(value);
    case MessageAction::addPageControls:
        return readAddPageControls(value);
    case MessageAction::replacePageControls:
        return readReplacePageControls(value);
    case MessageAction::pageControlsBatch:
        return readBatch(value);
    case MessageAction::appendControlProps:
        return AppendControlPropsPayload{propsList(value, "appendControlProps payload")};
    case MessageAction::cleanControl:
        return CleanControlPayload{idsPayload(value, "cleanControl payload")};
    case MessageAction::removeControl:
        return RemoveControlPayload{idsPayload(value, "removeControl payload")};
    }
    fail("unknown message action");
}

} // namespace

namespace wire {

Control readControl(Element value)
{
    Control control;
    readControlInto(control, value);
    return control;
}

ControlPtr readControlRecord(Element value)
{
    auto control = std::make_shared<Control>();
    readControlInto(*control, value);
    return control;
}

} // namespace wire

std::string_view messageActionName(MessageAction action)
{
    return kActionNames[static_cast<std::size_t>(action)];
}

std::optional<MessageAction> messageActionFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kActionNames.size(); ++i)
        if (kActionNames[i] == name)
            return static_cast<MessageAction>(i);
    return std::nullopt;
}

nlohmann::ordered_json Message::toJson() const
{
    Json object = Json::object();
    object["action"] = std::string(messageActionName(action));
    object["payload"] = payload;
    return object;
}

std::string Message::toText() const
{
    return toJson().dump();
}

Message Message::fromJson(nlohmann::ordered_json object)
{
    if (!object.is_object())
        throw MessageDecodeError("message is not a JSON object");
    auto actionIt = object.find("action");
    if (actionIt == object.end())
        throw MessageDecodeError("message without \"action\"");
    if (!actionIt->is_string())
        throw MessageDecodeError("message \"action\" is not a string");
    const auto& name = actionIt->get_ref<const std::string&>();
    std::optional<MessageAction> action = messageActionFromName(name);
    if (!action)
        throw MessageDecodeError("unknown message action \"" + name + "\"");
    auto payloadIt = object.find("payload");
    if (payloadIt == object.end())
        throw MessageDecodeError("message \"" + name + "\" without \"payload\"");
    return Message{*action, std::move(*payloadIt)};
}

Message Message::fromText(std::string_view text)
{
    const wire::Element root = wire::parseWireJson(text);
    if (!root.is_object())
        throw MessageDecodeError("message is not a JSON object");
    std::optional<wire::Element> name, payload;
    const simdjson::dom::object envelope = root.get_object().value_unsafe();
    for (auto field : envelope) {
        if (field.key == "action")
            name = field.value;
        else if (field.key == "payload")
            payload = field.value;
    }
    if (!name)
        throw MessageDecodeError("message without \"action\"");
    if (!name->is_string())
        throw MessageDecodeError("message \"action\" is not a string");
    const std::string_view nameText = name->get_string().value_unsafe();
    std::optional<MessageAction> action = messageActionFromName(nameText);
    if (!action)
        throw MessageDecodeError("unknown message action \"" + std::string(nameText) + "\"");
    if (!payload)
        throw MessageDecodeError("message \"" + std::string(nameText) + "\" without \"payload\"");
    Message message;
    message.action = *action;
    message.received = readPayload(*action, *payload);
    return message;
}

ReceivedPayload decodePayloadText(MessageAction action, std::string_view payloadText)
{
    return readPayload(action, wire::parseWireJson(payloadText));
}

nlohmann::ordered_json parseOrderedJson(std::string_view text)
{
    try {
        return readJson(text, kMaxJsonDepth);
    } catch (const std::exception& ex) {
        throw MessageDecodeError(std::string("invalid JSON: ") + ex.what());
    }
}

} // namespace zarn
