/*
 * Reads the renderer's fish count from a profile file. FindProfileValue first decodes the bytes:
 * UTF-16LE with a byte order mark becomes UTF-8, and a UTF-8 byte order mark is dropped. It then
 * walks the text line by line to the first section and key that match without regard to case, and
 * returns the trimmed, unquoted value. ConvertFishSetting turns that text into a 32-bit number
 * through ParseWhole, and ReadFishSetting chains ReadProfileValue into it with the names "Section"
 * and "Num". Text that does not parse gives DefaultFishSetting.
 */
#include "Settings.h"

#include "AsciiText.h"

#include <charconv>
#include <vector>

namespace tavren {

namespace {

// The six ASCII characters that isspace counts as blank in the C locale, tested directly so that
// no locale is involved.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Only narrows the view: "  a b  " becomes "a b", and text of blanks alone becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Writes code as one to four UTF-8 bytes chosen by its range; for 0xE9 the two-byte branch gives
// 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// UTF-16LE after its byte order mark, to UTF-8; an odd last byte and unpaired surrogates
// become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() / 2);
    // The 16-bit unit at index, low byte first, so the bytes 0x41 0x00 give 0x41.
    auto unit = [&](size_t index) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[index])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[index + 1])) << 8;
    };
    // Starts at 2 to step over the byte order mark the caller has checked.
    size_t index = 2;
    for (; index + 1 < bytes.size(); index += 2) {
        uint32_t code = unit(index);
        // A high surrogate followed by a low one joins into one code point: D800 DC00 gives
        // 0x10000 + (0 << 10) + 0 = 0x10000, and the extra step of 2 consumes the low unit.
        if (code >= 0xD800 && code < 0xDC00 && index + 3 < bytes.size() &&
            unit(index + 2) >= 0xDC00 && unit(index + 2) < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (unit(index + 2) - 0xDC00);
            index += 2;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    // The loop ends with index below the size only when a single byte is left over.
    if (index < bytes.size()) {
        AppendUtf8(out, 0xFFFD);
    }
    return out;
}

// One pair is stripped only when both ends are the same quote character, so a value opening with '
// and closing with " stays as it is.
std::string_view WithoutQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Accepts only text that from_chars consumes in full; the 64-bit result lets values past 32 bits
// be read and then rejected by the range checks below.
std::optional<int32_t> ParseWhole(std::string_view digits, int base) {
    int64_t value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    if (base == 16) {
        // Up to eight hexadecimal digits, taken as the 32 bits of a signed integer.
        if (value > 0xFFFFFFFF) {
            return std::nullopt;
        }
        // "FFFFFFFF" reads as 4294967295 and comes back as -1.
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    // A decimal value must fit the 32-bit range itself: "2147483648" gives no value.
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace

int32_t ConvertFishSetting(const std::optional<std::string>& value) {
    if (!value) {
        return DefaultFishSetting;
    }
    std::string_view text = *value;
    std::optional<int32_t> number;
    // "0x" alone is only two characters, so it goes to the decimal branch, fails there and gives
    // the default.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view digits = text.substr(2);
        // from_chars takes a sign, which a hexadecimal value may not have.
        if (digits.front() != '-' && digits.front() != '+') {
            number = ParseWhole(digits, 16);
        }
    } else {
        // from_chars rejects a leading '+', so one is dropped here: "+12" reads as 12. A lone "+"
        // is kept for ParseWhole to reject.
        if (text.size() > 1 && text.front() == '+') {
            text.remove_prefix(1);
            // Without this check "+-5" would be read as -5 once the plus is dropped.
            if (text.front() == '-') {
                return DefaultFishSetting;
            }
        }
        number = ParseWhole(text, 10);
    }
    // Trailing text also fails, since ParseWhole needs every character used: "12abc" gives the
    // default.
    return number.value_or(DefaultFishSetting);
}

std::optional<std::string> FindProfileValue(std::string_view file, std::string_view section,
                                            std::string_view key) {
    std::string decoded;
    // The whole file is converted and the view pointed at the local copy, which lives until the
    // function returns.
    if (file.size() >= 2 && file[0] == '\xFF' && file[1] == '\xFE') {
        decoded = Utf16ToUtf8(file);
        file = decoded;
    } else if (file.substr(0, 3) == "\xEF\xBB\xBF") {
        file.remove_prefix(3);
    }
    section = Trim(section);
    key = Trim(key);

    bool inSection = false;
    bool sectionSeen = false;
    while (!file.empty()) {
        // Splits at either \r or \n, so "\r\n" yields an empty line that the check below skips.
        const size_t end = file.find_first_of("\r\n");
        const std::string_view line = Trim(file.substr(0, end));
        file = end == std::string_view::npos ? std::string_view() : file.substr(end + 1);
        if (line.empty()) {
            continue;
        }
        // A line starting with '[' but holding no ']' is no header and is tried as a key line
        // below.
        if (line.front() == '[') {
            const size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                // Once the matching section has been entered, the next header of any name ends the
                // search.
                if (sectionSeen) {
                    // Only the first section of a name is searched.
                    return std::nullopt;
                }
                // "[ Section ]" matches "section": the text between the bracket and the last ']'
                // is trimmed and compared without case. A header that does not match leaves
                // sectionSeen false, so a later header of the name can still match.
                inSection = EqualIgnoringAsciiCase(Trim(line.substr(1, close - 1)), section);
                sectionSeen = inSection;
                continue;
            }
        }
        if (!inSection) {
            continue;
        }
        // A line without an equals sign is no key.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos ||
            !EqualIgnoringAsciiCase(Trim(line.substr(0, equals)), key)) {
            continue;
        }
        // Blanks are trimmed before the quotes are removed, so the value " a " in quotes keeps its
        // inner blanks.
        return std::string(WithoutQuotes(Trim(line.substr(equals + 1))));
    }
    return std::nullopt;
}

int32_t ReadFishSetting(const std::string& path) {
    // The file, section and key are searched with these exact names; the conversion above supplies
    // the default for a missing value.
    return ConvertFishSetting(ReadProfileValue(path, "Section", "Num"));
}

} // namespace tavren
