/*
 * Reads a model's text file whole into memory and hands it out as lines or as words, converting
 * words to integers and reals. The reader keeps one position into the text and a count of the line
 * ends passed. ReadLine, SkipLine and NextWord all advance that same position, so calls to them
 * may be mixed in any order. WordLine records the line of the last word or line taken, and Where
 * puts the file name and that line in front of each error message. Bad numbers read from the text
 * throw ModelInputError; ConvertInteger, which takes text from elsewhere, throws
 * ModelConversionError.
 */
#include "ModelText.h"

#include "DataFolder.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace tavren {

namespace {

// Blanks, tabs and line ends: everything up to the space character separates numbers.
bool IsSeparator(char character) {
    // Comparing as unsigned keeps bytes of 128 and above out of the separators. As a signed char
    // they would be negative and would count as separators.
    return static_cast<unsigned char>(character) <= ' ';
}

bool IsBlank(char character) {
    return character == ' ' || character == '\t';
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string ReadWholeFile(const std::string& fileName) {
    std::ifstream file(NativePath(fileName), std::ios::binary);
    if (!file) {
        throw ModelInputError("cannot open model file " + Quoted(fileName) + ": " +
                              std::strerror(errno));
    }
    std::ostringstream contents;
    // An empty file is an empty text; only a read that fails is an error.
    if (file.peek() != std::ifstream::traits_type::eof()) {
        contents << file.rdbuf();
    }
    if (file.bad() || contents.fail()) {
        throw ModelInputError("cannot read model file " + Quoted(fileName));
    }
    return std::move(contents).str();
}

} // namespace

std::string AssertionMessage(int sourceLine, std::string_view what) {
    return "Assertion failure (Boids\\Model.cpp, line " + std::to_string(sourceLine) +
           "): " + std::string(what);
}

// Skips leading blanks and allows one '+'. The rest must be exactly an int32 with nothing after
// it. " +42" gives 42, while "42x", "" and "2147483648" (out of range) give nothing.
std::optional<int32_t> ParseWholeInteger(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a leading minus, so without this check "+-3" would be read as -3.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

// Allows one sign; the rest must be a decimal real taken to its end. Values too small for a float
// become zero and keep the sign, so "-1e-50" gives -0.0f. Values too large give nothing.
std::optional<float> ParseDecimalReal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf", "nan" and hexadecimal digits; a real starts with a
    // digit or a point.
    if (text.empty() ||
        !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.')) {
        return std::nullopt;
    }
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // On result_out_of_range, from_chars still moves stop past the number, so this check holds for
    // both outcomes.
    if (stop != end) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        // Too small for a float is zero; too large is no number.
        double wide = 0.0;
        // When double also cannot hold the value, the sign of the exponent decides. "1e-400"
        // becomes zero, while "1e400" gives nothing; "1e40" fits a double at or above 1, so it
        // gives nothing.
        const bool tiny =
            std::from_chars(text.data(), end, wide, std::chars_format::general).ec == std::errc()
                ? std::abs(wide) < 1.0
                : text.find("e-") != std::string_view::npos ||
                      text.find("E-") != std::string_view::npos;
        if (!tiny) {
            return std::nullopt;
        }
        value = 0.0f;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// ReadWholeFile throws when the file cannot be opened or read, so no reader is made for it.
ModelTextReader::ModelTextReader(const std::string& fileName)
    : ModelTextReader(fileName, ReadWholeFile(fileName)) {}

ModelTextReader::ModelTextReader(std::string fileName, std::string text)
    : Name(std::move(fileName)), Text(std::move(text)) {}

// Returns the text from the position up to the next '\n', without the '\n'. The last line may have
// no '\n'. At the end of the text it returns empty strings again and again, and LinesEnded does
// not change.
std::string ModelTextReader::ReadLine() {
    WordLine = LinesEnded + 1;
    const size_t lineEnd = Text.find('\n', Position);
    size_t stop = lineEnd == std::string::npos ? Text.size() : lineEnd;
    std::string line = Text.substr(Position, stop - Position);
    // A '\r' is dropped only when a '\n' follows it; on a last line without '\n' it stays.
    if (!line.empty() && line.back() == '\r' && lineEnd != std::string::npos) {
        line.pop_back();
    }
    Position = lineEnd == std::string::npos ? Text.size() : lineEnd + 1;
    if (lineEnd != std::string::npos) {
        ++LinesEnded;
    }
    return line;
}

// Does what ReadLine does without building the string, and leaves WordLine as it is. Messages
// therefore still name the line of the last word read.
void ModelTextReader::SkipLine() {
    const size_t lineEnd = Text.find('\n', Position);
    if (lineEnd == std::string::npos) {
        Position = Text.size();
        return;
    }
    Position = lineEnd + 1;
    ++LinesEnded;
}

// Skips separators and counts each '\n' passed. The view it returns points into Text and is empty
// at the end of the text.
std::string_view ModelTextReader::NextWord() {
    while (Position < Text.size() && IsSeparator(Text[Position])) {
        if (Text[Position] == '\n') {
            ++LinesEnded;
        }
        ++Position;
    }
    // Set after the skip, so that it names the line the word starts on.
    WordLine = LinesEnded + 1;
    const size_t start = Position;
    while (Position < Text.size() && !IsSeparator(Text[Position])) {
        ++Position;
    }
    return std::string_view(Text).substr(start, Position - start);
}

// A missing word at the end of the text reads as 0 and is not an error.
int32_t ModelTextReader::ReadInteger() {
    const std::string_view word = NextWord();
    if (word.empty()) {
        return 0;
    }
    // The word holds no blanks, so the whole-text conversion takes exactly the word.
    const auto value = ParseWholeInteger(word);
    if (!value) {
        throw ModelInputError(Where() + Quoted(word) + " is not a valid integer");
    }
    return *value;
}

float ModelTextReader::ReadReal() {
    const std::string_view word = NextWord();
    if (word.empty()) {
        return 0.0f;
    }
    const auto value = ParseDecimalReal(word);
    if (!value) {
        throw ModelInputError(Where() + Quoted(word) + " is not a valid number");
    }
    return *value;
}

// Unlike ReadInteger, leading blanks are allowed and empty text is an error. The message names the
// line of the last word read.
int32_t ModelTextReader::ConvertInteger(std::string_view text) const {
    const auto value = ParseWholeInteger(text);
    if (!value) {
        throw ModelConversionError(Where() + Quoted(text) + " is not a valid integer value");
    }
    return *value;
}

std::string ModelTextReader::Where() const {
    return Name + ", line " + std::to_string(WordLine) + ": ";
}

} // namespace tavren
