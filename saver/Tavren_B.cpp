/*
 * Starts the saver. The command line picks a mode and, for previews, a host window handle.
 * Settings come from an INI file in the data folder, which is filled by copying byte ranges of a
 * package file into separate files. Main runs these steps in a fixed order, ending early for a
 * running instance, a preview, a missing package or a damaged first install.
 */
#include "Tavren_B.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "Boids/AsciiText.h"

namespace tavren::saver {

namespace fs = std::filesystem;

namespace {

// "/s" gives 'S'. A line shorter than two characters gives '\0', which ModeOf treats as an unknown
// switch.
char SecondCharacter(std::string_view commandLine) {
    if (commandLine.size() < 2) {
        return '\0';
    }
    return AsciiUpper(commandLine[1]);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads key as a number into variable; an empty value gives emptyValue, anything that is not
// a 16-bit number leaves variable as it was.
void LoadNumber(SaverPlatform& platform, const fs::path& file, const char* key, int16_t emptyValue,
                int16_t& variable) {
    const std::string value = platform.ReadIniValue(SettingsSection, key, file);
    if (value.empty()) {
        variable = emptyValue;
    } else if (const auto number = SettingsNumber(value)) {
        variable = *number;
    }
}

// The first `count` characters of UTF-8 text.
std::string CutToCharacters(const std::string& text, size_t count) {
    // Each character steps past its lead byte and any 10xxxxxx continuation bytes, so a two-byte
    // "é" counts once. A count of 0 gives empty text.
    size_t at = 0;
    for (size_t characters = 0; at < text.size() && characters < count; ++characters) {
        do {
            ++at;
        } while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    }
    return text.substr(0, at);
}

// Writes the bytes into a temporary file renamed over the destination.
bool WritePiece(const fs::path& destination, const std::vector<uint8_t>& bytes) {
    // The temporary file lies beside the destination, with ".new" added to its name.
    fs::path temporary = destination;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing before the check makes a failed flush count as a failed write. The destination
        // is then left untouched.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing destination file. On failure the temporary is
    // removed and the old file stays.
    fs::rename(temporary, destination, error);
    if (error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

// Accepts an optional sign, then digits with an optional fraction (at least one digit in all),
// then an optional exponent that must have digits, with nothing around them. "12", "-.5", "3." and
// "1e5" pass; "", ".", "1e", " 1" and "0x10" do not.
bool IsPlainNumber(std::string_view text) {
    size_t at = 0;
    auto digits = [&] {
        const size_t start = at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
        }
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return at == text.size();
}

// A quoted name ends at its closing quote and then runs on to the next blank, so "\"a b.scr\" /p
// 123" gives "/p 123". An unclosed quote takes the whole line.
std::string_view CommandLineArguments(std::string_view commandLine) {
    size_t at = 0;
    if (!commandLine.empty() && commandLine.front() == '"') {
        const size_t closing = commandLine.find('"', 1);
        at = closing == std::string_view::npos ? commandLine.size() : closing + 1;
    }
    while (at < commandLine.size() && commandLine[at] != ' ' && commandLine[at] != '\t') {
        ++at;
    }
    while (at < commandLine.size() && (commandLine[at] == ' ' || commandLine[at] == '\t')) {
        ++at;
    }
    return commandLine.substr(at);
}

SaverMode ModeOf(std::string_view commandLine) {
    if (commandLine.empty()) {
        return SaverMode::OpenedDirectly;
    }
    // Only the second character counts, in either case, so "/c:1234" and "-C" both open the
    // settings.
    switch (SecondCharacter(commandLine)) {
    case 'P':
        return SaverMode::Preview;
    case 'C':
        return SaverMode::Settings;
    case 'S':
        return SaverMode::Show;
    default:
        return SaverMode::InstallOnly;
    }
}

uint32_t PreviewHandleOf(std::string_view commandLine) {
    if (commandLine.size() < 4) {
        return 0;
    }
    // Skips the switch and the one character after it, such as "/p " or "/p:", then any blanks.
    // Leading digits are read, so both give 4242 for "4242"; no digits or a value beyond 32 bits
    // gives 0.
    std::string_view text = commandLine.substr(3);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    uint64_t value = 0;
    for (const char c : text) {
        if (!IsDigit(c)) {
            break;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > UINT32_MAX) {
            return 0;
        }
    }
    return static_cast<uint32_t>(value);
}

std::optional<int16_t> SettingsNumber(std::string_view value) {
    if (!IsPlainNumber(value)) {
        return std::nullopt;
    }
    const std::string text(value);
    // IsPlainNumber has vetted the text. floor rounds toward minus infinity, so "12.7" gives 12
    // and "-0.5" gives -1. The range test also turns away "40000" and the infinity from "1e999".
    const double number = std::floor(std::strtod(text.c_str(), nullptr));
    if (!(number >= INT16_MIN && number <= INT16_MAX)) {
        return std::nullopt;
    }
    return static_cast<int16_t>(number);
}

fs::path Utf8Path(std::string_view path) {
    // The bytes are copied unchanged, so the path is read as UTF-8.
    return fs::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8Text(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool FileExists(std::string_view path) {
    // One trailing backslash is dropped, so "dir\\" is tested as "dir", which, being a directory,
    // counts as missing.
    if (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    return !path.empty() && FileExistsAt(Utf8Path(path));
}

bool FileExistsAt(const fs::path& path) {
    std::error_code error;
    // If this check fails it returns false and the open is still tried. An existing file that
    // cannot be opened counts as missing.
    if (fs::is_directory(path, error)) {
        return false;
    }
    return std::ifstream(path, std::ios::binary).is_open();
}

SaverSettings LoadSettings(SaverPlatform& platform) {
    const fs::path file = platform.DataFolder() / SettingsFileName;
    SaverSettings settings;
    // An empty fish count gives 50; an empty music kind or track gives 0.
    LoadNumber(platform, file, FishCountKey, 50, settings.FishCount);
    int16_t kind = 0;
    LoadNumber(platform, file, MusicKindKey, 0, kind);
    settings.BGM_Kind = static_cast<MusicKind>(kind);
    LoadNumber(platform, file, MusicTrackKey, 0, settings.BGM_Track);
    settings.BGM_File = platform.ReadIniValue(SettingsSection, MusicFileKey, file);
    // The name is cut before the existence check, so a name longer than LongestSettingsValue
    // characters is tested in its cut form.
    settings.BGM_File = CutToCharacters(settings.BGM_File, LongestSettingsValue);
    if (!settings.BGM_File.empty() && !FileExists(settings.BGM_File)) {
        settings.BGM_File.clear();
    }
    // A file choice without a usable file falls back to no music.
    if (settings.BGM_File.empty() && settings.BGM_Kind == MusicKind::File) {
        settings.BGM_Kind = MusicKind::None;
    }
    return settings;
}

uint64_t PackageLength(std::span<const PackagePiece> pieces) {
    uint64_t length = 0;
    for (const PackagePiece& piece : pieces) {
        // Takes the furthest end, not the sum: pieces at 0 (100 bytes) and at 100 (50 bytes) need
        // 150. No pieces need 0.
        length = std::max(length, piece.Offset + piece.Length);
    }
    return length;
}

std::optional<std::vector<uint8_t>> ReadPackagePiece(const fs::path& package,
                                                     const PackagePiece& piece) {
    // Each piece reopens the package. A failed open, a seek past the end or a short read all leave
    // the stream failed and return no bytes.
    std::ifstream input(package, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(piece.Length));
    input.seekg(static_cast<std::streamoff>(piece.Offset));
    input.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!input) {
        return std::nullopt;
    }
    return bytes;
}

InstallResult InstallDataFolder(const fs::path& package, const fs::path& folder,
                                std::span<const PackagePiece> pieces) {
    std::error_code error;
    const uintmax_t packageSize = fs::file_size(package, error);
    if (error) {
        return InstallResult::Failed;
    }
    // The size test comes first, so a truncated package writes no piece at all.
    if (packageSize < PackageLength(pieces)) {
        return InstallResult::PackageTooShort;
    }
    // A piece that cannot be written (a read-only file, a full disk) keeps its old file, and
    // the others are still brought up to date: the show runs with what is there.
    InstallResult result = InstallResult::Installed;
    for (const PackagePiece& piece : pieces) {
        const auto bytes = ReadPackagePiece(package, piece);
        if (!bytes || !WritePiece(folder / piece.FileName, *bytes)) {
            result = InstallResult::Failed;
        }
    }
    return result;
}

SaverState Main(std::string_view commandLine, SaverPlatform& platform,
                std::span<const PackagePiece> pieces) {
    SaverState state;
    state.Mode = ModeOf(commandLine);
    state.UserLanguage = platform.UserLanguage();
    // A running instance ends this start before anything is read or written.
    for (const char* title : InstanceTitles) {
        if (platform.WindowTitled(title)) {
            return state;
        }
    }
    if (state.Mode == SaverMode::Preview) {
        // Without a host window there is nowhere to show the picture: the preview ends at once
        // instead of leaving a window on the desktop.
        const uint32_t host = PreviewHandleOf(commandLine);
        state.FormLoaded = host != 0 && platform.RunPreview(host);
        return state;
    }
    std::error_code ignored;
    // Errors are ignored; a folder that could not be made shows up later as failed piece writes.
    fs::create_directories(platform.DataFolder(), ignored);
    state.Settings = LoadSettings(platform);

    const fs::path package = platform.ProgramFolder() / Utf8Path(DataPackageName);
    const Language language = state.UserLanguage;
    if (!FileExistsAt(package)) {
        platform.ShowMessage(TextsIn(language).MissingPackage);
        return state;
    }
    state.Renderer.Package = package;
    for (const PackagePiece& piece : pieces) {
        // If several pieces carry the renderer's name, the last one is kept.
        if (std::string_view(piece.FileName) == RendererFileName) {
            state.Renderer.Piece = piece;
        }
    }
    const InstallResult installed = InstallDataFolder(package, platform.DataFolder(), pieces);
    // A damaged package on a first install leaves no renderer to show anything with: say so and
    // end, as for a missing package. With a renderer from an earlier install the start goes on.
    if (installed == InstallResult::PackageTooShort &&
        !FileExistsAt(platform.DataFolder() / RendererFileName)) {
        std::error_code ignored;
        platform.ShowMessage(DamagedPackageMessage(language, fs::file_size(package, ignored),
                                                   PackageLength(pieces)));
        return state;
    }

    // Preview has already returned, so the default branch serves a saver opened directly, which
    // loads the show without hiding the cursor.
    switch (state.Mode) {
    case SaverMode::Settings:
        platform.ShowSettingsDialog();
        return state;
    case SaverMode::InstallOnly:
        return state;
    case SaverMode::Show:
        state.CursorCount = platform.HideCursor();
        platform.LoadShowForm(state);
        state.FormLoaded = true;
        return state;
    default:
        platform.LoadShowForm(state);
        state.FormLoaded = true;
        return state;
    }
}

} // namespace tavren::saver
