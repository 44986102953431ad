#include "Win32Multimedia.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "WideText.h"
#include "saver/Tavren_B.h"

// The interface's own name, not the character-set macro of <mmsystem.h>.
#undef PlaySound

namespace tavren::saver {

uint32_t Win32Multimedia::SendString(const std::string& command, std::string* reply,
                                     size_t replyCapacity) {
    if (reply == nullptr || replyCapacity == 0) {
        return mciSendStringW(Wide(command).c_str(), nullptr, 0, nullptr);
    }
    std::vector<wchar_t> buffer(replyCapacity, L'\0');
    const MCIERROR code = mciSendStringW(Wide(command).c_str(), buffer.data(),
                                         static_cast<UINT>(buffer.size()), nullptr);
    buffer.back() = L'\0';
    *reply = Utf8(buffer.data());
    return code;
}

std::optional<std::string> Win32Multimedia::ErrorString(uint32_t code) {
    wchar_t text[256] = {};
    if (!mciGetErrorStringW(code, text, 256)) {
        return std::nullopt;
    }
    return Utf8(text);
}

uint32_t Win32Multimedia::WaveOutDeviceCount() {
    return waveOutGetNumDevs();
}

// A WAV file is played from memory: played by its name, a file whose path holds characters
// outside the system's code page plays silently under Wine. Files beyond this size are played
// by their short name instead.
constexpr std::uintmax_t LargestSoundInMemory = 256u << 20;

void Win32Multimedia::PlaySound(const std::string* file, uint32_t flags) {
    // What plays stops before the buffer or the name it plays from is let go.
    PlaySoundW(nullptr, nullptr, 0);
    Sound.clear();
    SoundFile.clear();
    if (file == nullptr) {
        return;
    }
    const std::filesystem::path path = Utf8Path(*file);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > 0 && size <= LargestSoundInMemory) {
        std::ifstream in(path, std::ios::binary);
        Sound.resize(static_cast<size_t>(size));
        if (in.read(Sound.data(), static_cast<std::streamsize>(Sound.size()))) {
            PlaySoundW(reinterpret_cast<LPCWSTR>(Sound.data()), nullptr, flags | SND_MEMORY);
            return;
        }
        Sound.clear();
    }
    PlayByShortName(*file, flags);
}

void Win32Multimedia::PlayByShortName(const std::string& file, uint32_t flags) {
    const std::wstring name = Wide(file);
    const DWORD length = GetShortPathNameW(name.c_str(), nullptr, 0);
    if (length == 0) {
        SoundFile = name;
    } else {
        SoundFile.assign(length, L'\0');
        SoundFile.resize(GetShortPathNameW(name.c_str(), SoundFile.data(), length));
    }
    PlaySoundW(SoundFile.c_str(), nullptr, flags | SND_FILENAME);
}

} // namespace tavren::saver
