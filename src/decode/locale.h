#pragma once
// Locales and the page's locale configuration.

#include <optional>
#include <string>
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

} // namespace zarn
