// The show's music through the Windows multimedia calls, in wide characters.
#pragma once

#include <string>
#include <vector>

#include "saver/Tavren_BGM.h"

namespace tavren::saver {

class Win32Multimedia final : public MultimediaSystem {
public:
    uint32_t SendString(const std::string& command, std::string* reply,
                        size_t replyCapacity) override;
    std::optional<std::string> ErrorString(uint32_t code) override;
    uint32_t WaveOutDeviceCount() override;
    void PlaySound(const std::string* file, uint32_t flags) override;

private:
    // Plays the file through its short name when it cannot be read into memory.
    void PlayByShortName(const std::string& file, uint32_t flags);

    // What PlaySound plays from: it keeps reading these while it plays asynchronously.
    std::vector<char> Sound;
    std::wstring SoundFile;
};

} // namespace tavren::saver
