/*
 * Reads a line-based scenario text into a SimScenario, then runs it through a TFlock and prints
 * each fish's final state. ParseSimScenario splits each line into whitespace tokens and skips
 * blank lines and lines whose first token starts with '#'. It dispatches on the first token: one
 * area line that comes before any fish, any number of random lines whose values append in order,
 * and fish lines of exactly fifteen numbers. Each malformed line throws ScenarioError naming its
 * one-based line number. RunSimScenario builds the school from the area and random values, adds
 * the fish in file order, steps it, and formats the fish in the school's order.
 */
#include "SimScenario.h"

#include "Boids/Boid.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace tavren::tool {

namespace {

// Four start values (heading, speed, X, Y), eight traits and three colour components: 4 + 8 + 3 =
// 15.
constexpr size_t FishValueCount = 15;

std::vector<std::string> SplitTokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::istringstream stream{std::string(line)};
    // operator>> skips any whitespace, so tabs, runs of spaces and a trailing '\r' all just
    // separate tokens.
    for (std::string token; stream >> token;) {
        tokens.push_back(token);
    }
    return tokens;
}

[[noreturn]] void Fail(size_t lineNumber, const std::string& what) {
    throw ScenarioError("line " + std::to_string(lineNumber) + ": " + what);
}

// The whole token must be a number as strtod/strtof read it (inf and nan included).
template <typename Number> Number ParseNumber(const std::string& token, size_t lineNumber) {
    char* end = nullptr;
    errno = 0;
    // Number's size picks the reader: float goes through strtof, so colour values round as a
    // float, and double goes through strtod.
    const Number value = [&] {
        if constexpr (sizeof(Number) == sizeof(float)) {
            return std::strtof(token.c_str(), &end);
        } else {
            return std::strtod(token.c_str(), &end);
        }
    }();
    // An end at the start means no number was read. A non-NUL end means characters are left over,
    // so "1.5x" stops at 'x' and fails.
    if (end == token.c_str() || *end != '\0') {
        Fail(lineNumber, "\"" + token + "\" is not a number");
    }
    return value;
}

} // namespace

SimScenario ParseSimScenario(std::string_view text) {
    SimScenario scenario;
    bool areaSeen = false;
    size_t lineNumber = 0;
    // The lineNumber == 0 test runs the body once even for empty text. A trailing newline leaves
    // text empty and ends the loop, so "area 1 2\n" counts as one line, not two.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no newline this was the last line, and the empty view ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        const std::vector<std::string> tokens = SplitTokens(line);
        // Tokens from operator>> are never empty, so tokens[0][0] exists. Only the first character
        // is checked, so "#fish 1 2" is a comment too.
        if (tokens.empty() || tokens[0][0] == '#') {
            continue;
        }
        const std::string& keyword = tokens[0];
        const size_t valueCount = tokens.size() - 1;
        // Indexes count the keyword as token 0, so number(1) is the first value after it.
        auto number = [&](size_t index) { return ParseNumber<double>(tokens[index], lineNumber); };

        if (keyword == "area") {
            if (areaSeen) {
                Fail(lineNumber, "a second area line");
            }
            if (!scenario.Fish.empty()) {
                Fail(lineNumber, "the area line must come before any fish");
            }
            if (valueCount != 2) {
                Fail(lineNumber, "area takes 2 numbers, width and height");
            }
            // A negative size is taken as its magnitude, so "area -40 30" gives a 40 by 30 area.
            scenario.AreaWidth = std::fabs(number(1));
            scenario.AreaHeight = std::fabs(number(2));
            areaSeen = true;
        } else if (keyword == "random") {
            // A random line with no values is accepted and adds nothing.
            for (size_t index = 1; index < tokens.size(); ++index) {
                scenario.RandomValues.push_back(number(index));
            }
        } else if (keyword == "fish") {
            if (!areaSeen) {
                Fail(lineNumber, "a fish before the area line");
            }
            if (valueCount != FishValueCount) {
                Fail(lineNumber, "fish takes 15 numbers, " + std::to_string(valueCount) + " given");
            }
            // Tokens 1 to 12 are read as doubles and tokens 13 to 15 as floats for the colour.
            scenario.Fish.push_back(
                {.Heading = number(1),
                 .Speed = number(2),
                 .X = number(3),
                 .Y = number(4),
                 .Traits = {.MaxSpeed = number(5),
                            .MinSpeed = number(6),
                            .TurnStep = number(7),
                            .AccelStep = number(8),
                            .ViewRadius = number(9),
                            .CollisionRadius = number(10),
                            .AttackRatio = number(11),
                            .FleeRatio = number(12),
                            .Color = {ParseNumber<float>(tokens[13], lineNumber),
                                      ParseNumber<float>(tokens[14], lineNumber),
                                      ParseNumber<float>(tokens[15], lineNumber)}}});
        } else {
            Fail(lineNumber, "unknown keyword \"" + keyword + "\"");
        }
    }
    return scenario;
}

std::string RunSimScenario(const SimScenario& scenario, int64_t steps) {
    // The constructor takes the height before the width.
    TFlock school(1, scenario.AreaHeight, scenario.AreaWidth,
                  std::make_unique<SequenceRandom>(scenario.RandomValues));
    // Each gene is a copy, so setting School leaves the const scenario untouched and it can be run
    // again.
    for (TBoidGene gene : scenario.Fish) {
        gene.School = &school;
        school.AppendBoid(std::make_unique<TBoid>(gene));
    }
    for (int64_t step = 0; step < steps; ++step) {
        school.Update();
    }
    std::string output;
    // Four %.17g doubles need at most 24 characters each, plus three spaces, a newline and a NUL:
    // 101 bytes.
    char line[128];
    for (const std::unique_ptr<TBoid>& fish : school.Fish()) {
        // %.17g gives enough significant digits to read each double back exactly, so runs can be
        // compared bit for bit.
        std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g\n", fish->GetX(), fish->GetY(),
                      fish->GetHeading(), fish->GetSpeed());
        output += line;
    }
    return output;
}

} // namespace tavren::tool
