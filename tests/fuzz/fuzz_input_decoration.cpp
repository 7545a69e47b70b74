// Feeds arbitrary attribute texts to the text-entry decoders: border kinds and sides, fill
// colour, counter text, keyboard types, visibility modes, strut style, the input filter,
// autofill hints and actions, and auto-complete suggestions. The first byte picks the decoder,
// the rest is the attribute text. Decoding errors are expected; anything else is a bug.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/control.h"
#include "decode/input_decoration.h"
#include "fuzz_support.h"

namespace {

using namespace zarn;

Control controlWith(std::string_view name, std::string_view text)
{
    Control control;
    control.id = "f";
    control.type = "textfield";
    control.attrs = AttrMap{{std::string(name), std::string(text)}};
    return control;
}

void run(std::uint8_t selector, std::string_view text)
{
    const ChoiceText choice = text;
    switch (selector % 12) {
    case 0:
        (void)parseFormFieldInputBorder(choice);
        (void)parseTextInputType(choice);
        (void)parseVisibilityMode(choice, OverlayVisibilityMode::always);
        (void)parseAutofillContextAction(choice);
        (void)autofillHintFromString(text);
        break;
    case 1:
        (void)parseStrutStyle(controlWith("strutstyle", text));
        break;
    case 2:
        (void)parseInputFilter(controlWith("inputfilter", text));
        break;
    case 3:
        (void)parseAutofillHints(controlWith("autofillhints", text));
        break;
    case 4:
        (void)parseAutoCompleteSuggestions(controlWith("suggestions", text));
        break;
    case 5:
        (void)counterText(text, selector, selector & 1 ? std::optional<long long>(selector >> 1)
                                                       : std::nullopt);
        break;
    case 6:
        (void)parseInputBorders(fuzz::scheme(), controlWith("borderradius", text));
        break;
    case 7:
        (void)parseInputBorders(fuzz::scheme(), controlWith("bordercolor", text));
        break;
    case 8:
        (void)parseInputBorders(fuzz::scheme(), controlWith("borderwidth", text));
        break;
    case 9:
        (void)parseInputBorders(fuzz::scheme(), controlWith("focusedbordercolor", text));
        break;
    case 10:
        (void)inputFillColor(&fuzz::scheme(), controlWith("focusedbgcolor", text), true);
        break;
    case 11:
        (void)parseInputBorders(fuzz::scheme(), controlWith("border", text));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return zarn::fuzz::runSelected(data, size, run);
}
