/*
 * Finds the directories and message files that belong to a key file and puts key file text into
 * forms that can be shown. A Places value comes either from an installation's configuration or
 * from the directory of the key file itself, and both ways end in WithMessageFiles, which derives
 * the message paths from the language directory. Column numbers are taken from the model's layout,
 * so a change there is followed here. The escaping functions keep no state between calls.
 */
#include "keycheck_places.h"

#include "config/config.h"
#include "model/key_file.h"
#include "platform/files/dos_files.h"
#include "program_values.h"

namespace keytools {
namespace {

// languageDirectory must already be set and end in its separator, because the file names are
// appended to it as it stands. withMessages tells only whether UTILS.MSG was there at this moment.
Places WithMessageFiles(Places places) {
    model::SetMessageFile(places.messages, places.languageDirectory + "UTILS.MSG");
    model::SetStandardMessageDirectory(places.messages, places.languageDirectory);
    places.withMessages = platform::FileExists(places.languageDirectory + "UTILS.MSG");
    return places;
}

}  // namespace

std::optional<Places> InstallationPlaces(const std::string& installationDirectory,
                                         std::string& problem) {
    ProgramValues values;
    values.installationDirectory = installationDirectory;
    // The separator is added because "MORV.CFG" is appended directly further down. An empty
    // directory stays empty, as a lone "\" would name the root instead.
    if (!values.installationDirectory.empty() && values.installationDirectory.back() != '\\' &&
        values.installationDirectory.back() != '/')
        values.installationDirectory += '\\';
    const startup::ConfigFile config = startup::ReadConfigFile(values);  // read once
    startup::ReadNetAndProjectPaths(values, config);
    Places places;
    int16_t language = 0, logo = 0;
    places.languageDirectory = startup::ResolvePath(values, config, "LANGUAGE", language);
    places.logoDirectory = startup::ResolvePath(values, config, "LOGO", logo);
    if (language == startup::kNoConfigFile) {
        // The reader says only that it could not open the file; the system says why. The file is
        // named as the user named its directory.
        int error = 0;
        // Opened again only for the error it leaves; the reader itself is dropped at once.
        platform::TextReader::open(values.installationDirectory + "MORV.CFG", error,
                                   platform::TextReader::LineEnds::DosOrUnix);
        problem = "cannot read " + installationDirectory +
                  (installationDirectory.back() == '/' ? "" : "/") +
                  "MORV.CFG: " + platform::ErrorText(error);
        return std::nullopt;
    }
    // LANGUAGE is tested first, so where both settings are missing the message names PATHLANGUAGE
    // alone.
    if (language != startup::kSettingFound || logo != startup::kSettingFound) {
        problem = installationDirectory + ": MORV.CFG names no " +
                  (language != startup::kSettingFound ? "PATHLANGUAGE" : "PATHLOGO");
        return std::nullopt;
    }
    return WithMessageFiles(places);
}

const std::vector<int>& SeparatorColumns() {
    // The search runs once, at the first call; later calls get the same vector. Indexes count from
    // 0 and columns from 1, so a separator at index 1 is listed as column 2.
    static const std::vector<int> columns = [] {
        std::vector<int> found;
        const std::string line = model::FlagLine();  // every field blank: only the separators
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == model::kSeparator) found.push_back(static_cast<int>(i) + 1);
        return found;
    }();
    return columns;
}

const LineFields& Fields() {
    constexpr auto named = [](const char* name, model::FieldPosition at) {
        return Field{name, at.first, at.last()};
    };
    static constexpr LineFields fields{
        named("code field", model::kCodeField), named("free field", model::kFreeField),
        named("logo field", model::kLogoField), named("main text", model::kMainTextField),
        named("second text", model::kSecondTextField)};
    return fields;
}

std::string FieldText(std::string_view line, const Field& field) {
    return model::Columns(line, field.first, field.last);
}

Places PlacesBeside(const std::string& keyFile) {
    Places places;
    places.languageDirectory = platform::DirectoryPrefixOf(keyFile);
    return WithMessageFiles(places);
}

std::string Bytes(int64_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

std::string Visible(std::string_view text, bool escapeBar) {
    static const char hex[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // Taken as unsigned, since a negative char would give a negative index into hex. The byte
        // 0x9C comes out as "\x9C".
        const auto b = static_cast<unsigned char>(c);
        if (c == '\\' || (escapeBar && c == '|')) {
            shown += '\\';
            shown += c;
        } else if (b >= 32 && b < 127) {
            shown += c;
        } else {
            shown += "\\x";
            shown += hex[b >> 4];
            shown += hex[b & 15];
        }
    }
    return shown;
}

std::string VisibleTrimmed(std::string_view text, bool escapeBar) {
    // Trimming comes before escaping and takes blanks only: a tab at the end stays and is shown as
    // "\x09".
    const size_t end = text.find_last_not_of(' ');
    return Visible(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1),
                   escapeBar);
}

std::string JsonString(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string json = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The C1 controls (U+0080 to U+009F, in UTF-8 0xC2 0x80 to 0xC2 0x9F) are escaped as the
        // C0 ones are, so that no control reaches a terminal that shows the document.
        const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : b;
        if (b == '"' || b == '\\') {
            json += '\\';
            json += text[i];
        } else if (b < 32 || b == 127 || c1) {
            json += "\\u00";
            json += hex[code >> 4];
            json += hex[code & 15];
        } else {
            json += text[i];
        }
    }
    return json + "\"";
}

}  // namespace keytools
