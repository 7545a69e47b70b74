/*
 * Checks how protocol messages turn into text and back, and which texts are refused. Incoming text
 * takes one of two paths: Message::fromText decodes the payload straight into a typed record,
 * while Message::fromJson starts from a parsed ordered JSON value. actionForMessage then turns
 * either kind of message into the action to apply. The tests hold both paths to the same rules on
 * key order, repeated keys and value types, with MessageDecodeError as the sign of a refusal. Each
 * test builds its own input, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "core/actions.h"
#include "core/message.h"

using namespace zarn;
using Json = nlohmann::ordered_json;

TEST(MessageAction, NamesMatchExactly)
{
    // The position in this table is the enum value, because the loop casts the index. A new or
    // moved action needs the same change here and in the loop's bound of 13.
    const char* names[] = {"registerWebClient", "pageEventFromWeb",   "updateControlProps",
                           "appBecomeActive",   "appBecomeInactive",  "sessionCrashed",
                           "invokeMethod",      "addPageControls",    "replacePageControls",
                           "pageControlsBatch", "appendControlProps", "cleanControl",
                           "removeControl"};
    for (int i = 0; i < 13; ++i) {
        const auto action = static_cast<MessageAction>(i);
        EXPECT_EQ(messageActionName(action), names[i]);
        EXPECT_EQ(messageActionFromName(names[i]), action);
    }
    // Matching is case-sensitive, and an unknown name gives nullopt instead of an error.
    EXPECT_EQ(messageActionFromName("RegisterWebClient"), std::nullopt);
    EXPECT_EQ(messageActionFromName("invokemethod"), std::nullopt);
}

TEST(Message, EnvelopeRoundTripKeepsKeyOrder)
{
    const std::string text =
        R"({"action":"pageEventFromWeb","payload":{"eventTarget":"_3","eventName":"click","eventData":null}})";
    // This path goes through a JSON value. Writing it out must give the same bytes, so the order
    // of the keys is kept and the null eventData is written, not dropped.
    const Message message = Message::fromJson(parseOrderedJson(text));
    EXPECT_EQ(message.action, MessageAction::pageEventFromWeb);
    EXPECT_EQ(message.toText(), text);
    // Read from text, the payload arrives decoded into its record.
    const Message received = Message::fromText(text);
    EXPECT_EQ(received.action, MessageAction::pageEventFromWeb);
    // Stops before the optional is dereferenced. The std::get after it throws if the payload was
    // decoded into another record type.
    ASSERT_TRUE(received.received);
    const auto& event = std::get<PageEventFromWebRequest>(*received.received);
    EXPECT_EQ(event.eventTarget, "_3");
    EXPECT_EQ(event.eventName, "click");
    // A JSON null becomes an absent value, not an empty string.
    EXPECT_EQ(event.eventData, std::nullopt);
}

TEST(Message, ParserKeepsOrderAndLastDuplicate)
{
    // Enough keys to switch the object builder to its hash index.
    std::string text = "{";
    // The keys run from k40 down to k1, so neither sorting nor hash order could produce the
    // expected sequence by accident.
    for (int i = 40; i > 0; --i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Two of the 42 pairs repeat a key. They must replace the earlier values in place, which
    // leaves 40 entries with k40 first and k1 last.
    text += R"("k7":"again","k1":"last"})";
    const Json value = parseOrderedJson(text);
    ASSERT_EQ(value.size(), 40u);
    EXPECT_EQ(value.begin().key(), "k40");
    EXPECT_EQ(value["k7"], "again");
    EXPECT_EQ(value["k1"], "last");
    EXPECT_EQ((--value.end()).key(), "k1");
    // A small object takes the other path.
    EXPECT_EQ(parseOrderedJson(R"({"b":1,"a":2,"b":3})").dump(), R"({"b":3,"a":2})");
}

TEST(Message, ClientRecordsWriteKeysInProtocolOrder)
{
    // Fields that are not set here must still be written: empty strings for the window values and
    // the session id, and the text "false" for the three flags.
    RegisterWebClientRequest request;
    request.pageName = "app";
    request.pageRoute = "/";
    request.pageWidth = "800.0";
    request.pageHeight = "600.0";
    request.platform = "windows";
    request.platformBrightness = "light";
    // The media data travels as JSON text inside a string, not as a nested object, hence the
    // escaped quotes in the expected output.
    request.media = PageMediaData{}.toJsonText();
    EXPECT_EQ(
        (Message{MessageAction::registerWebClient, request.toJson()}.toText()),
        R"({"action":"registerWebClient","payload":{"pageName":"app","pageRoute":"/",)"
        R"("pageWidth":"800.0","pageHeight":"600.0","windowWidth":"","windowHeight":"",)"
        R"("windowTop":"","windowLeft":"","isPWA":"false","isWeb":"false","isDebug":"false",)"
        R"("platform":"windows","platformBrightness":"light","media":"{\"padding\":{\"top\":0.0,)"
        R"(\"right\":0.0,\"bottom\":0.0,\"left\":0.0},\"view_padding\":{\"top\":0.0,\"right\":0.0,)"
        R"(\"bottom\":0.0,\"left\":0.0},\"view_insets\":{\"top\":0.0,\"right\":0.0,\"bottom\":0.0,)"
        R"(\"left\":0.0}}","sessionId":""}})");

    PageEventFromWebRequest event{"page", "route_change", "/home"};
    EXPECT_EQ(event.toJson().dump(),
              R"({"eventTarget":"page","eventName":"route_change","eventData":"/home"})");

    // "i" first, then the attributes in the order the code added them.
    UpdateControlPropsRequest update{
        {AttrMap{{"windowwidth", "800.0"}, {"i", "page"}, {"width", "1"}, {"height", "2"}}}};
    // The attributes were added as windowwidth, i, width, height. Writing moves "i" to the front
    // and leaves the other three in their order.
    EXPECT_EQ(update.toJson().dump(),
              R"({"props":[{"i":"page","windowwidth":"800.0","width":"1","height":"2"}]})");

    // Both keys are written even when one has no value. The result here is the four-character text
    // "null", which must stay distinct from the bare null that marks an absent one.
    EXPECT_EQ((InvokeMethodResult{"m1", "null", std::nullopt}.toJsonText()),
              R"({"method_id":"m1","result":"null","error":null})");
    EXPECT_EQ((InvokeMethodResult{"m2", std::nullopt, "boom"}.toJsonText()),
              R"({"method_id":"m2","result":null,"error":"boom"})");

    // The four different values in the first group would reveal two sides swapped between writing
    // and reading.
    const PageMediaData media{{1.5, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 300, 0}};
    EXPECT_EQ(PageMediaData::fromJson(media.toJson()), media);
}

TEST(Message, DecodesServerPayloads)
{
    // Runs the whole receiving path, so a refusal by either step reaches the test as an exception.
    auto decode = [](const std::string& text) {
        return actionForMessage(Message::fromText(text), nullptr);
    };

    auto reg = decode(R"({"action":"registerWebClient","payload":{"session":{"id":"s1","controls":)"
                      R"({"page":{"i":"page","p":"","t":"page","c":["_1"]},)"
                      R"("_1":{"i":"_1","p":"page","t":"Text","c":[],"value":"hi"}}},)"
                      R"("appInactive":false,"error":""}})");
    const auto& registered = std::get<RegisterWebClientAction>(*reg).response;
    ASSERT_TRUE(registered.session);
    EXPECT_EQ(registered.session->id, "s1");
    EXPECT_EQ(registered.session->controls.size(), 2u);
    // The keys i, p, t and c become the record's own fields; further keys such as "value" end up
    // among its attributes.
    EXPECT_EQ(registered.session->controls.find("_1")->attrString("value"), "hi");

    auto failed =
        decode(R"({"action":"registerWebClient","payload":{"appInactive":true,"error":"no app"}})");
    // An error text is enough for a valid registration answer; no session has to come with it.
    EXPECT_EQ(std::get<RegisterWebClientAction>(*failed).response.error, "no app");

    // A missing "arguments" and an explicit null must both give an empty map.
    for (const char* args : {"", R"(,"arguments":null)"}) {
        auto invoke = decode(std::string(R"({"action":"invokeMethod","payload":{"methodId":"1",)"
                                         R"("methodName":"getClipboard","controlId":"")") +
                             args + "}}");
        EXPECT_TRUE(std::get<InvokeMethodAction>(*invoke).payload.arguments.empty()) << args;
    }
    auto invoke = decode(R"({"action":"invokeMethod","payload":{"methodId":"1","methodName":"m",)"
                         R"("controlId":"_4","arguments":{"url":"x"}}})");
    EXPECT_EQ(std::get<InvokeMethodAction>(*invoke).payload.arguments, (AttrMap{{"url", "x"}}));

    auto replace =
        decode(R"({"action":"replacePageControls","payload":{"ids":["_1"],)"
               R"("controls":[{"i":"_2","p":"page","t":"text","c":[]}],"remove":true}})");
    const auto& replacePayload = std::get<ReplacePageControlsAction>(*replace).payload;
    EXPECT_TRUE(replacePayload.remove);
    EXPECT_EQ(replacePayload.ids, std::vector<std::string>{"_1"});
    EXPECT_EQ(replacePayload.controls.at(0)->id, "_2");

    // The batch keeps the four applied actions in order and skips the others unread.
    auto batch =
        decode(R"({"action":"pageControlsBatch","payload":[)"
               R"({"action":"removeControl","payload":{"ids":["x"]}},)"
               R"({"action":"invokeMethod","payload":{"not":"checked"}},)"
               R"({"action":"addPageControls","payload":{"controls":[],"trimIDs":[]}},)"
               R"({"action":"updateControlProps","payload":{"props":[{"i":"x","v":"1"}]}},)"
               R"({"action":"cleanControl","payload":{"ids":["y"]}}]})");
    // Four of the five entries remain. The invokeMethod payload lacks its methodId and would be
    // refused on its own, so its passing shows that skipped entries are not decoded. An unknown
    // action name in a batch is still an error, as the malformed cases below show.
    const auto& entries = std::get<PageControlsBatchAction>(*batch).payload.entries;
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<RemoveControlPayload>(entries[0]));
    EXPECT_TRUE(std::holds_alternative<AddPageControlsPayload>(entries[1]));
    EXPECT_TRUE(std::holds_alternative<UpdateControlPropsPayload>(entries[2]));
    EXPECT_TRUE(std::holds_alternative<CleanControlPayload>(entries[3]));

    // A page event is a valid message but goes from client to server, so it decodes without error
    // and leads to no action.
    EXPECT_EQ(decode(R"({"action":"pageEventFromWeb","payload":{"eventTarget":"a",)"
                     R"("eventName":"b","eventData":null}})"),
              std::nullopt);
    // This action carries no data, so whatever its payload holds is ignored. appBecomeInactive
    // differs: without its message it is refused.
    EXPECT_TRUE(std::holds_alternative<AppBecomeActiveAction>(
        *decode(R"({"action":"appBecomeActive","payload":{"anything":[1,2]}})")));
    EXPECT_EQ(std::get<SessionCrashedAction>(
                  *decode(R"({"action":"sessionCrashed","payload":{"message":"boom"}})"))
                  .payload.message,
              "boom");
}

TEST(Message, RejectsMalformedMessages)
{
    struct Case {
        const char* why;
        const char* text;
    };
    // Null is not accepted everywhere: it stands for "absent" in invokeMethod arguments and event
    // data but is refused as an attribute value. For a registration, an empty error together with
    // a null session counts as having neither. The "trailing text" case is a complete valid
    // message up to the closing brace, so the parser must also check what follows it.
    const Case cases[] = {
        {"not JSON", R"({"action":)"},
        {"trailing text", R"({"action":"cleanControl","payload":{"ids":[]}} x)"},
        {"not an object", R"(["cleanControl",{}])"},
        {"no action", R"({"payload":{}})"},
        {"no payload", R"({"action":"cleanControl"})"},
        {"action not a string", R"({"action":3,"payload":{}})"},
        {"unknown action", R"({"action":"explode","payload":{}})"},
        {"action case", R"({"action":"CleanControl","payload":{"ids":[]}})"},
        {"ids not array", R"({"action":"cleanControl","payload":{"ids":"a"}})"},
        {"id not string", R"({"action":"removeControl","payload":{"ids":[1]}})"},
        {"payload not object", R"({"action":"removeControl","payload":[]})"},
        {"non-string attribute",
         R"({"action":"addPageControls","payload":{"controls":[{"i":"a","p":"page","t":"text","c":[],"value":1}],"trimIDs":[]}})"},
        {"record without c",
         R"({"action":"addPageControls","payload":{"controls":[{"i":"a","p":"page","t":"text"}],"trimIDs":[]}})"},
        {"no trimIDs", R"({"action":"addPageControls","payload":{"controls":[]}})"},
        {"remove not boolean",
         R"({"action":"replacePageControls","payload":{"ids":[],"controls":[],"remove":"true"}})"},
        {"props value not string",
         R"({"action":"updateControlProps","payload":{"props":[{"i":"a","v":true}]}})"},
        {"props value null",
         R"({"action":"appendControlProps","payload":{"props":[{"i":"a","v":null}]}})"},
        {"props not array", R"({"action":"updateControlProps","payload":{"props":{}}})"},
        {"argument not string",
         R"({"action":"invokeMethod","payload":{"methodId":"1","methodName":"m","controlId":"","arguments":{"a":1}}})"},
        {"arguments not object",
         R"({"action":"invokeMethod","payload":{"methodId":"1","methodName":"m","controlId":"","arguments":"a"}})"},
        {"no methodId", R"({"action":"invokeMethod","payload":{"methodName":"m","controlId":""}})"},
        {"registration with neither",
         R"({"action":"registerWebClient","payload":{"appInactive":false}})"},
        {"registration with empty error",
         R"({"action":"registerWebClient","payload":{"appInactive":false,"error":"","session":null}})"},
        {"registration without appInactive",
         R"({"action":"registerWebClient","payload":{"error":"x"}})"},
        {"session controls not object",
         R"({"action":"registerWebClient","payload":{"appInactive":false,"session":{"id":"s","controls":[]}}})"},
        {"inactive without message", R"({"action":"appBecomeInactive","payload":{}})"},
        {"crash message not string", R"({"action":"sessionCrashed","payload":{"message":null}})"},
        {"batch not array", R"({"action":"pageControlsBatch","payload":{}})"},
        {"batch unknown action",
         R"({"action":"pageControlsBatch","payload":[{"action":"nope","payload":{}}]})"},
        {"batch bad entry",
         R"({"action":"pageControlsBatch","payload":[{"action":"cleanControl","payload":{"ids":[2]}}]})"},
        {"page event data number",
         R"({"action":"pageEventFromWeb","payload":{"eventTarget":"a","eventName":"b","eventData":1}})"},
    };
    for (const Case& c : cases) {
        try {
            // Either this call or the next may be the one that refuses the text, so both stand
            // inside the try block.
            Message message = Message::fromText(c.text);
            actionForMessage(message, nullptr);
            // ADD_FAILURE records the accepted text and goes on, so one run shows all the cases
            // that slip through.
            ADD_FAILURE() << "accepted: " << c.why;
        } catch (const MessageDecodeError& error) {
            // The error has to carry some text. An exception of another type is not caught and
            // ends the whole test as a failure.
            EXPECT_FALSE(std::string(error.what()).empty()) << c.why;
        }
    }
}

TEST(Message, RejectsExcessiveNesting)
{
    // Opening and closing brackets match, so the text is valid JSON and depth is the one reason to
    // refuse it. The limit itself is still allowed.
    const std::string deep =
        std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
    EXPECT_THROW(parseOrderedJson(deep), MessageDecodeError);
    const std::string fine = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
    EXPECT_NO_THROW(parseOrderedJson(fine));

    // The same limit for received messages, counting the envelope and payload objects, also
    // after the parser has grown for a large message.
    auto envelope = [](std::size_t depth) {
        // The envelope and the payload object take two levels. For a depth of 10 the text has
        // these two objects and 8 nested arrays inside them.
        const std::size_t inner = depth - 2;
        return R"({"action":"appBecomeActive","payload":{"x":)" + std::string(inner, '[') +
               std::string(inner, ']') + "}}";
    };
    // A flat message with 100001 ids: big in size but shallow, so it must pass the depth check.
    std::string large = R"({"action":"removeControl","payload":{"ids":[)";
    for (int i = 0; i < 100000; ++i)
        large += "\"_" + std::to_string(i) + "\",";
    large += R"("last"]}})";
    // The first round runs before the large message and the second after it, so the limit is
    // checked again once the parser has grown. The accepted texts after the throwing call also
    // show that a refused message does not spoil the next one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_THROW(Message::fromText(envelope(kMaxJsonDepth + 1)), MessageDecodeError);
        EXPECT_NO_THROW(Message::fromText(envelope(kMaxJsonDepth)));
        EXPECT_NO_THROW(Message::fromText(large));
    }
}

TEST(Message, RepeatedKeysTakeTheLastValue)
{
    auto decode = [](const std::string& text) {
        return actionForMessage(Message::fromText(text), nullptr);
    };
    // Envelope and payload keys: the last one counts; an earlier value is not checked.
    auto crash = decode(R"({"action":"cleanControl","action":"sessionCrashed",)"
                        R"("payload":{"message":1,"message":"boom"},"payload":{"message":"last"}})");
    // Three keys repeat here: the action, the payload, and the message inside the first payload,
    // whose value 1 would be refused by itself. The last of each wins, so the result is a crash
    // with the text "last".
    EXPECT_EQ(std::get<SessionCrashedAction>(*crash).payload.message, "last");

    // Attributes keep the position of their first appearance and their last value.
    auto update = decode(R"({"action":"updateControlProps","payload":{"props":[)"
                         R"({"i":"a","b":"1","c":2,"b":"3","c":"4"}]}})");
    const AttrMap& props = std::get<UpdateControlPropsAction>(*update).payload.props.at(0);
    // "c" first has the number 2, which is no valid attribute value, but the later "4" replaces it
    // before it counts. "b" keeps its place ahead of "c" although its final value comes after the
    // first "c".
    EXPECT_EQ(std::vector<AttrMap::value_type>(props.begin(), props.end()),
              (std::vector<AttrMap::value_type>{{"i", "a"}, {"b", "3"}, {"c", "4"}}));
    auto added = decode(R"({"action":"addPageControls","payload":{"trimIDs":[],"controls":[)"
                        R"({"i":"x","i":"a","p":"page","t":"text","c":[],"v":null,"v":"2","w":"1"}]}})");
    const Control& record = *std::get<AddPageControlsAction>(*added).payload.controls.at(0);
    // The record's own fields follow the same rule: id "x" gives way to "a", and the null for "v"
    // is replaced by "2".
    EXPECT_EQ(record.id, "a");
    EXPECT_EQ(std::vector<AttrMap::value_type>(record.attrs.begin(), record.attrs.end()),
              (std::vector<AttrMap::value_type>{{"v", "2"}, {"w", "1"}}));
    // The reverse case: a good first value does not help when the last one has the wrong type.
    EXPECT_THROW(decode(R"({"action":"updateControlProps","payload":{"props":[)"
                        R"({"i":"a","b":"1","b":2}]}})"),
                 MessageDecodeError);

    // Session records are stored under their own id; a repeated key of the controls object
    // replaces the earlier records under it unread, even a malformed one.
    auto session = [&](const std::string& controls) {
        auto reg = decode(R"({"action":"registerWebClient","payload":{"appInactive":false,)"
                          R"("session":{"id":"s","controls":{)" +
                          controls + "}}}}");
        return std::get<RegisterWebClientAction>(*reg).response.session->controls;
    };
    const std::string page = R"("page":{"i":"page","p":"","t":"page","c":[]})";
    ControlMap twice = session(page + R"(,"a":{"i":"a","p":"page","t":"x","c":[]},)"
                                      R"("a":{"i":"b","p":"page","t":"y","c":[]})");
    // The second "a" key holds a record with the id "b". It removes the first record and is stored
    // as "b", leaving "page" and "b".
    EXPECT_EQ(twice.size(), 2u);
    EXPECT_FALSE(twice.contains("a"));
    EXPECT_EQ(twice.find("b")->type, "y");
    ControlMap malformedFirst =
        session(page + R"(,"a":{"i":"a"},"a":{"i":"a","p":"page","t":"z","c":[]})");
    // The first record lacks p, t and c, yet it passes because the later one under the same key
    // replaces it.
    EXPECT_EQ(malformedFirst.find("a")->type, "z");
    ControlMap otherKey = session(page + R"(,"k":{"i":"a","p":"page","t":"x","c":[]})");
    // The key in the controls object is "k", but lookup goes by the record's id.
    EXPECT_EQ(otherKey.find("a")->type, "x");
    // The same incomplete record is refused once no later one replaces it.
    EXPECT_THROW(session(page + R"(,"a":{"i":"a"})"), MessageDecodeError);

    // A large session read in one go: a repeated id among thousands still takes the last record,
    // and a record outlives the rest of its session.
    std::string many = page;
    // Each control gets its own number as "value", so a record that ends up under the wrong id
    // would show.
    for (int i = 0; i < 3000; ++i) {
        const std::string id = "_" + std::to_string(i);
        many += ",\"" + id + R"(":{"i":")" + id + R"(","p":"page","t":"text","c":[],"value":")" +
                std::to_string(i) + "\"}";
    }
    ControlMap large = session(many);
    // The 3000 generated controls and the page.
    EXPECT_EQ(large.size(), 3001u);
    EXPECT_EQ(large.find("_2999")->attrString("value"), "2999");
    ControlMap repeated = session(many + R"(,"_17":{"i":"_17","p":"page","t":"text","c":[]})");
    EXPECT_EQ(repeated.size(), 3001u);
    // The second _17 has no "value". Its absence shows that the later record replaces the earlier
    // one as a whole instead of being merged with it.
    EXPECT_FALSE(repeated.find("_17")->attrString("value"));
    // One record is held through its pointer and another is copied. Both are read after the maps
    // are gone, so neither may refer to memory that is released with its session.
    ControlPtr kept = large.find("_1500");
    const Control copied = *large.find("_10");
    // Drops both maps before the checks, which would otherwise succeed merely because the session
    // still existed.
    large = ControlMap();
    repeated = ControlMap();
    EXPECT_EQ(kept->id, "_1500");
    EXPECT_EQ(kept->attrString("value"), "1500");
    EXPECT_EQ(copied.attrString("value"), "10");

    // Records of many attributes and records that repeat an attribute, side by side.
    std::string mixed = page + R"(,"w":{"i":"w","p":"page","t":"x","c":[])";
    // Gives "w" forty attributes, a0 to a39, next to the short record "r" that repeats one.
    for (int i = 0; i < 40; ++i)
        mixed += ",\"a" + std::to_string(i) + "\":\"" + std::to_string(i) + "\"";
    mixed += R"(},"r":{"i":"r","p":"page","t":"x","b":"1","a":"2","c":[],"b":"3"})";
    ControlMap wide = session(mixed);
    // The count leaves out i, p, t and c, which are fields of the record.
    EXPECT_EQ(wide.find("w")->attrs.size(), 40u);
    EXPECT_EQ(wide.find("w")->attrString("a39"), "39");
    const AttrMap& r = wide.find("r")->attrs;
    // "b" comes first and last in the text. It keeps the first place with the last value, and "c"
    // between them is missing because it is the record's list, not an attribute.
    EXPECT_EQ(std::vector<AttrMap::value_type>(r.begin(), r.end()),
              (std::vector<AttrMap::value_type>{{"b", "3"}, {"a", "2"}}));
}

TEST(Message, PayloadDecodersReadJsonValuesWithTheSameRules)
{
    // Here the JSON library parses the text first, and the payload decoder sees a finished value
    // instead of the raw text.
    EXPECT_EQ(UpdateControlPropsPayload::fromJson(Json::parse(R"({"props":[{"i":"a","v":"1"}]})"))
                  .props.at(0)
                  .at("v"),
              "1");
    // Json::parse accepts this text, since a number is valid JSON. The refusal therefore comes
    // from the decoder's own type check, as it does for the "ids" string below.
    EXPECT_THROW(UpdateControlPropsPayload::fromJson(Json::parse(R"({"props":[{"i":1}]})")),
                 MessageDecodeError);
    EXPECT_THROW(CleanControlPayload::fromJson(Json::parse(R"({"ids":"a"})")), MessageDecodeError);
    const Message message = Message::fromJson(
        Json::parse(R"({"action":"removeControl","payload":{"ids":["a","b"]}})"));
    // A message built from a JSON value must lead to the same kind of action as one read from
    // text.
    EXPECT_EQ(std::get<RemoveControlAction>(*actionForMessage(message, nullptr)).payload.ids,
              (std::vector<std::string>{"a", "b"}));
}
