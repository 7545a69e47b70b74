/*
 * Reads locales from JSON and picks the one an application runs in. parseLocaleConfiguration
 * passes the attribute to localeConfigurationFromJSON, which builds each entry with localeFromJSON
 * and makes sure the supported list is not empty. Whether the current locale is supported is not
 * checked while decoding; resolveLocale settles that later against the system's locale and the
 * list.
 */
#include "decode/locale.h"

#include "core/control.h"
#include "decode/json_util.h"

namespace zarn {

using namespace decode_detail;

namespace {

std::optional<std::string> trimmedMember(const Json& object, std::string_view key)
{
    const Json& value = member(object, key);
    if (value.is_null())
        return std::nullopt;
    // The key doubles as the subject of the error message. A string of blanks is no error and
    // counts as absent.
    if (!value.is_string())
        typeError(key, "a string", value);
    std::string text(trimBlanks(value.get_ref<const std::string&>()));
    if (text.empty())
        return std::nullopt;
    return text;
}

Locale englishUS()
{
    return Locale{"en", "US", std::nullopt};
}

} // namespace

std::string Locale::name() const
{
    std::string out = languageCode;
    // The script goes before the country, as in "zh_Hant_TW", although Locale declares them the
    // other way round.
    if (scriptCode)
        out += "_" + *scriptCode;
    if (countryCode)
        out += "_" + *countryCode;
    return out;
}

Locale localeFromJSON(const Json& value)
{
    expectObject(value, "locale");
    Locale locale;
    locale.languageCode = trimmedMember(value, "language_code").value_or("und");
    locale.countryCode = trimmedMember(value, "country_code");
    locale.scriptCode = trimmedMember(value, "script_code");
    return locale;
}

LocaleConfiguration localeConfigurationFromJSON(const Json& value)
{
    LocaleConfiguration config;
    if (!value.is_null()) {
        expectObject(value, "locale configuration");
        const Json& supported = member(value, "supported_locales");
        if (!supported.is_null()) {
            if (!supported.is_array())
                typeError("supported_locales", "an array", supported);
            // One malformed entry, null included, raises and rejects the whole configuration.
            for (const Json& item : supported)
                config.supportedLocales.push_back(localeFromJSON(item));
        }
        const Json& current = member(value, "current_locale");
        if (!current.is_null())
            config.locale = localeFromJSON(current);
    }
    // Covers null, a missing list and an explicit empty array, so resolveLocale has a first entry
    // to fall back on.
    if (config.supportedLocales.empty())
        config.supportedLocales.push_back(englishUS());
    return config;
}

Locale resolveLocale(const LocaleConfiguration& config, const Locale& system)
{
    const Locale& wanted = config.locale ? *config.locale : system;
    const std::vector<Locale>& supported = config.supportedLocales;
    if (supported.empty())
        return wanted;
    using Match = bool (*)(const Locale&, const Locale&);
    // Strongest rule first. The tests for a set script or country stop two unset values from
    // counting as a match: for en_GB with [en_US, en_Latn_GB], the script rule would otherwise
    // pick en_US.
    const Match matches[] = {
        [](const Locale& a, const Locale& b) { return a == b; },
        [](const Locale& a, const Locale& b) {
            return a.scriptCode && a.languageCode == b.languageCode && a.scriptCode == b.scriptCode;
        },
        [](const Locale& a, const Locale& b) {
            return a.countryCode && a.languageCode == b.languageCode && a.countryCode == b.countryCode;
        },
        [](const Locale& a, const Locale& b) { return a.languageCode == b.languageCode; },
        [](const Locale& a, const Locale& b) { return a.countryCode && a.countryCode == b.countryCode; },
    };
    // Rules form the outer loop, so a strong match late in the list beats a weak one early:
    // zh_Hant_HK against [zh_CN, zh_Hant_TW] gives zh_Hant_TW.
    for (Match match : matches)
        for (const Locale& candidate : supported)
            if (match(wanted, candidate))
                return candidate;
    return supported.front();
}

bool isRightToLeftLanguage(std::string_view languageCode)
{
    // Compares exactly: pass the bare lower-case code, since "AR" or "ar_EG" gives false.
    return languageCode == "ar" || languageCode == "fa" || languageCode == "he" ||
           languageCode == "ps" || languageCode == "ur";
}

LocaleConfiguration parseLocaleConfiguration(const Control& control)
{
    const auto json = attrJson(control, "localeConfiguration");
    return localeConfigurationFromJSON(json ? *json : jsonNull());
}

} // namespace zarn
