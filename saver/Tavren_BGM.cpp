/*
 * Plays the background music by sending MCI command strings through System: a CD from the chosen
 * track or from where it stands, an MP3 file opened under the alias MP3Play, or a WAV looped with
 * PlaySound. Each kind has a start call, a check-repeat call that restarts the music once it has
 * stopped (for the CD, also once it has left the chosen track), and a stop call. CD polling clears
 * CdKeepPolling when a query fails.
 */
#include "Tavren_BGM.h"

#include <stdexcept>

#include "Boids/AsciiText.h"

namespace tavren::saver {

namespace {

constexpr size_t ReplyCapacity = 512;
constexpr size_t CdModeCapacity = 255;
constexpr size_t Mp3ModeCapacity = 30;

// The reply is upper-cased before the search, so MciQuery's own "Error:" prefix counts as a
// failure, and so does MCI text holding "err" in any case.
bool ContainsErr(const std::string& reply) {
    return AsciiUpper(reply).find("ERR") != std::string::npos;
}

// A track number as MCI replies it; anything else cannot be compared with the chosen track.
int32_t TrackNumber(const std::string& reply) {
    const auto number = SettingsNumber(reply);
    if (!number) {
        // The throw reaches CdCheckRepeat, which ends the polling.
        throw std::invalid_argument("not a track number: " + reply);
    }
    return *number;
}

} // namespace

int32_t Tavren_BGM::MciCommand(const std::string& command, std::string& reply) {
    if (command.empty()) {
        reply = "コマンド文字列が指定されていません";
        return -1;
    }
    const uint32_t code = System.SendString(command, &reply, ReplyCapacity);
    if (code == 0) {
        return 0;
    }
    reply = System.ErrorString(code).value_or("Error (文字列が取れません)");
    return static_cast<int32_t>(code);
}

std::string Tavren_BGM::MciQuery(const std::string& command) {
    std::string reply;
    const int32_t code = MciCommand(command, reply);
    // A failure comes back as "Error:" and the code, for example "Error:5" for code 5, rather than
    // as the MCI text.
    return code == 0 ? reply : "Error:" + std::to_string(code);
}

int32_t Tavren_BGM::MciPlay(const std::string& device, const std::string& from,
                            const std::string& to) {
    std::string command = "play " + device;
    if (!from.empty()) {
        command += " from " + from;
    }
    if (!to.empty()) {
        command += " to " + to;
    }
    std::string reply;
    return MciCommand(command, reply);
}

void Tavren_BGM::CdOpen() {
    Send("open cdaudio");
    Send("set cdaudio time format tmsf");
}

void Tavren_BGM::CdCheckRepeat() {
    // The flag is set before each poll, so only a failed status query or an unreadable track
    // number clears it.
    CdKeepPolling = true;
    try {
        PollCd();
    } catch (const std::exception&) {
        CdKeepPolling = false;
    }
}

void Tavren_BGM::PollCd() {
    const std::string current = MciQuery("status cdaudio current track");
    if (ContainsErr(current)) {
        CdKeepPolling = false;
        return;
    }
    if (ContainsErr(MciQuery("status cdaudio number of tracks"))) {
        CdKeepPolling = false;
        return;
    }
    // These replies are dropped, and a failure here does not stop the polling.
    MciQuery("status cdaudio position");
    MciQuery("status cdaudio length");
    std::string mode;
    System.SendString("status cdaudio mode", &mode, CdModeCapacity);
    mode = mode.substr(0, 7);

    if (Settings.BGM_Track != 0) {
        // The current track is converted even when the disc has stopped.
        const bool movedOn = TrackNumber(current) != Settings.BGM_Track;
        // With the tmsf format set in CdOpen, the chosen track's position is a start point that
        // "play from" accepts, so the track restarts when the disc stops or moves to another
        // track.
        if (mode == "stopped" || movedOn) {
            const std::string start =
                MciQuery("status cdaudio position track " + std::to_string(Settings.BGM_Track));
            MciPlay("cdaudio", start, "");
        }
    } else if (mode == "stopped") {
        MciPlay("cdaudio", "", "");
    }
}

void Tavren_BGM::CdStop() {
    Send("stop cdaudio");
    Send("close cdaudio");
}

void Tavren_BGM::Mp3Open() {
    if (System.SendString("open \"" + Settings.BGM_File + "\" type MPEGVideo Alias MP3Play",
                          nullptr, 0) == 0) {
        Send("play MP3Play");
    }
}

bool Tavren_BGM::Mp3IsPlaying() {
    std::string mode;
    System.SendString("status MP3Play mode", &mode, Mp3ModeCapacity);
    return mode.substr(0, 7) == "playing";
}

void Tavren_BGM::Mp3CheckRepeat() {
    if (!Mp3IsPlaying()) {
        Send("stop MP3Play");
        // Whenever the mode does not start with "playing", the file is played again from 0, which
        // restarts it once it has ended.
        Send("play MP3Play from 0");
    }
}

void Tavren_BGM::Mp3Stop() {
    Send("stop MP3Play");
    Send("close MP3Play");
}

void Tavren_BGM::WavPlay() {
    if (System.WaveOutDeviceCount() > 0) {
        System.PlaySound(&Settings.BGM_File, SoundAsync | SoundLoop);
    }
}

void Tavren_BGM::WavStop() {
    System.PlaySound(nullptr, 0);
}

} // namespace tavren::saver
