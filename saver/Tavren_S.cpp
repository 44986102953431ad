/*
 * Runs the show from start to end. Form_Load writes the texture bitmaps into the data folder,
 * starts the renderer from the package's bytes, starts the music chosen in the settings and
 * records the cursor's start point. While their public flags are set, the platform calls the three
 * timer handlers: one repeats MP3 playback, one polls the CD and one ends the show once the cursor
 * leaves the start. DisplayPowerChanged stops and restarts the music. Form_QueryUnload stops the
 * music, hands the cursor back and ends the process. All music work goes through a Tavren_BGM
 * built on the shared settings.
 */
#include "Tavren_S.h"

#include <exception>
#include <system_error>
#include <utility>

#include "Boids/AsciiText.h"
#include "saver/ShowBitmaps.h"

namespace tavren::saver {

namespace fs = std::filesystem;

// Only the last three characters count, upper-cased: "a.Mp3" is Mp3, "song.wav" is Wav and "x.ogg"
// is Other. A name shorter than three characters, the empty one included, is Other.
MusicFileKind MusicFileKindOf(std::string_view file) {
    if (file.size() < 3) {
        return MusicFileKind::Other;
    }
    const std::string ending = AsciiUpper(file.substr(file.size() - 3));
    if (ending == "WAV") {
        return MusicFileKind::Wav;
    }
    return ending == "MP3" ? MusicFileKind::Mp3 : MusicFileKind::Other;
}

Tavren_S::Tavren_S(ShowSystem& system, MultimediaSystem& multimedia, SaverState& state,
                   fs::path dataFolder)
    : System(system), State(state), DataFolder(std::move(dataFolder)),
      Music(multimedia, state.Settings) {}

void Tavren_S::Form_Load() {
    WriteBitmaps();
    StartRenderer();
    StartMusic();
    // Start is recorded after the other steps, so Timer3 measures movement from where the cursor
    // stands once startup is done.
    Start = CursorNow();
}

// The data folder may belong to another user, who could have put any program there under the
// renderer's name: only the package's own bytes run.
void Tavren_S::StartRenderer() {
    const fs::path program = DataFolder / RendererFileName;
    const auto expected = ReadPackagePiece(State.Renderer.Package, State.Renderer.Piece);
    // A package piece that cannot be read leaves expected empty, and that case counts as
    // Unreadable without the program file being touched.
    const ProgramCheck check =
        expected ? System.StartProgram(program, *expected) : ProgramCheck::Unreadable;
    if (check == ProgramCheck::Matches) {
        return;
    }
    // The file reported as unreadable is the program when the piece was read, and the package
    // otherwise. When this equals the program path, the message names the program only once.
    const std::string unreadable = Utf8Text(expected ? program : State.Renderer.Package);
    System.PostMessageBox(RefusedRendererMessage(
        State.UserLanguage,
        check == ProgramCheck::Differs ? RendererRefusal::Differs : RendererRefusal::Unreadable,
        Utf8Text(program), unreadable));
}

// Every bitmap is deleted first, so that a picture that cannot be written leaves no stale file
// for the renderer. All of them are written before the renderer starts.
void Tavren_S::WriteBitmaps() {
    for (int index = 0; index < ShowBitmapCount; ++index) {
        const std::string stem = ShowPictureStem(index);
        const fs::path path = DataFolder / (stem + ".bmp");
        std::error_code ignored;
        // Errors go into the ignored code, so a missing file, or one that cannot be removed, does
        // not stop the loop.
        fs::remove(path, ignored);
        try {
            // A picture the program does not carry is skipped and leaves no bitmap under that
            // stem. Its old file is already gone.
            if (const auto jpeg = System.CarriedPicture(stem)) {
                WriteJpegAsBitmap(*jpeg, path);
            }
        } catch (const std::exception&) {
            // skipped: the renderer shows what it finds
        }
    }
}

void Tavren_S::StartMusic() {
    // A CD is kept going by Timer2 and an MP3 by Timer1. A WAV plays without a timer, and a file
    // with any other ending, or no music, starts nothing.
    switch (State.Settings.BGM_Kind) {
    case MusicKind::Cd:
        Music.CdOpen();
        Timer2Enabled = true;
        break;
    case MusicKind::File:
        switch (MusicFileKindOf(State.Settings.BGM_File)) {
        case MusicFileKind::Wav:
            Music.WavPlay();
            break;
        case MusicFileKind::Mp3:
            Music.Mp3Open();
            Timer1Enabled = true;
            break;
        case MusicFileKind::Other:
            break;
        }
        break;
    default:
        break;
    }
}

CursorPoint Tavren_S::CursorNow() {
    // A failed cursor read gives 0, 0.
    return System.CursorPosition().value_or(CursorPoint{});
}

void Tavren_S::Timer1_Timer() {
    Music.Mp3CheckRepeat();
}

void Tavren_S::Timer2_Timer() {
    Music.CdCheckRepeat();
    // Polling stops once the music object no longer asks for it.
    Timer2Enabled = Music.CdKeepPolling;
}

void Tavren_S::Timer3_Timer() {
    if (CursorLeftTheStart(Start, CursorNow())) {
        // The watch is switched off before the unload, so the same move cannot set it off again.
        Timer3Enabled = false;
        Form_QueryUnload();
    }
}

void Tavren_S::DisplayPowerChanged(bool on) {
    // A report of the state already held does nothing, so repeated off or on notices do not
    // restart the music.
    if (on == !DisplayOff) {
        return;
    }
    DisplayOff = !on;
    if (DisplayOff) {
        StopMusic();
        // StopMusic clears Timer2; Timer1 is cleared here.
        Timer1Enabled = false;
    } else {
        // StartMusic sets again whichever timer the music kind needs.
        StartMusic();
    }
}

void Tavren_S::StopMusic() {
    // The CD is stopped only while its poll is enabled, that is, from CdOpen until polling was
    // given up.
    if (Timer2Enabled) {
        Timer2Enabled = false;
        Music.CdStop();
    }
    if (State.Settings.BGM_Kind == MusicKind::File) {
        switch (MusicFileKindOf(State.Settings.BGM_File)) {
        case MusicFileKind::Wav:
            Music.WavStop();
            break;
        case MusicFileKind::Mp3:
            Music.Mp3Stop();
            break;
        case MusicFileKind::Other:
            break;
        }
    }
}

void Tavren_S::Form_QueryUnload() {
    // With the display off the music has stopped already.
    if (!DisplayOff) {
        StopMusic();
    }
    if (State.Mode == SaverMode::Show) {
        // The display count that ShowCursor returns is kept in the shared state.
        State.CursorCount = System.ShowCursor(true);
    }
    System.EndProgram();
}

} // namespace tavren::saver
