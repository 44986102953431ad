// The full-screen show: the form that stays hidden while the renderer draws. Loading it writes
// the texture bitmaps, starts the renderer and the music; its timers keep the music going and
// watch the cursor; its unload stops the music, gives the cursor back and ends the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Boids/CursorRule.h"
#include "saver/Tavren_B.h"
#include "saver/Tavren_BGM.h"

namespace tavren::saver {

inline constexpr char ShowFormTitle[] = "Tavren_Main";

inline constexpr uint32_t Timer1Interval = 1000; // MP3 repeat
inline constexpr uint32_t Timer2Interval = 200;  // CD polling
inline constexpr uint32_t Timer3Interval = 50;   // cursor watch

struct CursorPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

// The renderer's rule for a mouse move that ends the show, on the show form's points.
inline bool CursorLeftTheStart(CursorPoint start, CursorPoint now) {
    return tavren::CursorLeftTheStart(start.X, start.Y, now.X, now.Y);
}

enum class MusicFileKind { Wav, Mp3, Other };

// By the file name's last three characters, in any case.
MusicFileKind MusicFileKindOf(std::string_view file);

// What became of a program the show was to start.
enum class ProgramCheck {
    Matches,    // its file held the expected bytes: it was started (a failed start is skipped)
    Differs,    // its file holds other bytes: not started
    Unreadable, // its file could not be read: not started
};

// What the show needs of the system besides the music.
class ShowSystem {
public:
    virtual ~ShowSystem() = default;
    // The JPEG picture the program carries under this name ("Tavren100"); none when missing.
    virtual std::optional<std::vector<uint8_t>> CarriedPicture(const std::string& name) = 0;
    // Starts a program as a normal window that takes the focus, without waiting for it, only
    // when its file holds exactly `expected`; the file cannot be changed between the check and
    // the start.
    virtual ProgramCheck StartProgram(const std::filesystem::path& program,
                                      std::span<const uint8_t> expected) = 0;
    // A message box with an OK button, shown from the form's message loop once the form has
    // loaded: the timers run on while it is up.
    virtual void PostMessageBox(const std::string& text) = 0;
    // GetCursorPos; none when it fails.
    virtual std::optional<CursorPoint> CursorPosition() = 0;
    // ShowCursor: the display count after the change.
    virtual int32_t ShowCursor(bool show) = 0;
    // Ends the process at once.
    virtual void EndProgram() = 0;
};

class Tavren_S {
public:
    Tavren_S(ShowSystem& system, MultimediaSystem& multimedia, SaverState& state,
             std::filesystem::path dataFolder);

    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void Timer3_Timer();
    void Form_QueryUnload();
    // The display went off or came on: the music stops and its device is closed while the
    // display is off, and starts again from the beginning when it is on.
    void DisplayPowerChanged(bool on);

    // The timers' enabled states; the platform runs each timer while its flag is set.
    bool Timer1Enabled = false;
    bool Timer2Enabled = false;
    bool Timer3Enabled = true;

    CursorPoint Start;

private:
    void WriteBitmaps();
    // Starts the renderer in the data folder only when it is the package's; otherwise tells
    // the user why not.
    void StartRenderer();
    void StartMusic();
    void StopMusic();
    CursorPoint CursorNow();

    ShowSystem& System;
    SaverState& State;
    std::filesystem::path DataFolder;
    Tavren_BGM Music;
    bool DisplayOff = false;
};

} // namespace tavren::saver
