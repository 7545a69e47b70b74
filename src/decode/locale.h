#pragma once
// Locales and the page's locale configuration.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zarn {

class Control;

struct Locale {
    std::string languageCode = "und";
    std::optional<std::string> countryCode;
    std::optional<std::string> scriptCode;
    bool operator==(const Locale&) const = default;
    // "en_US", "zh_Hant_TW", "und".
    std::string name() const;
};

struct LocaleConfiguration {
    std::vector<Locale> supportedLocales; // never empty
    std::optional<Locale> locale;         // the current locale
    bool operator==(const LocaleConfiguration&) const = default;
};

// An object with "language_code", "country_code" and "script_code", each trimmed; an absent or
// empty language is "und", an absent or empty country or script is unset. Another JSON type
// raises DecodeError.
Locale localeFromJSON(const nlohmann::ordered_json& value);

// An object with "supported_locales" (an array of locales; absent or empty: en_US alone) and
// "current_locale" (a locale object, optional). null gives the default configuration.
LocaleConfiguration localeConfigurationFromJSON(const nlohmann::ordered_json& value);

// The attribute "localeConfiguration"; absent gives the default configuration. Malformed JSON
// raises DecodeError.
LocaleConfiguration parseLocaleConfiguration(const Control& control);

// The locale an application runs in: the configuration's current locale, else the system's,
// matched against the supported locales by language, script and country together, then language
// and script, language and country, language alone, country alone; with no match, the first
// supported locale.
Locale resolveLocale(const LocaleConfiguration& config, const Locale& system);

// Whether text in the language runs right to left (Arabic, Persian, Hebrew, Pashto, Urdu).
bool isRightToLeftLanguage(std::string_view languageCode);

} // namespace zarn
