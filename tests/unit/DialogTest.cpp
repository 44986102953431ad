/*
 * Tests the settings dialog's logic as plain functions, so no window is needed: where the dialog
 * opens, how its backgrounds shade, which music controls are enabled, how the fish-count bar
 * moves, how keys act for each focused stop, how track text parses, how a long music path shortens
 * to fit its label, and the order in which settings are written. KeyInDialog returns a
 * DialogKeyAction variant that holds a scroll request, a music kind, a button click, a close or
 * nothing. The Tab test feeds each returned stop back in as the next focus.
 */
#include "saver/Tavren_P.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavren::saver {
namespace {

TEST(DialogTest, OpensCentredAtOneThirdOfTheFreeHeight) {
    // Worked: the free width is 1024 - 485 = 539, half rounded down is 269. The free height is 768
    // - 336 = 432, and a third of it is 144, leaving 288 below.
    EXPECT_EQ(DialogPosition(1024, 768, 485, 336), (DialogPoint{269, 144}));
    const DialogPoint point = DialogPosition(1920, 1080, 480, 330);
    EXPECT_EQ(point.Left * 2 + 480, 1920);
    // With top t, the space below is 750 - t, and it must equal 2t, so t is 250 here.
    EXPECT_EQ(1080 - 330 - point.Top, 2 * point.Top); // twice the space below as above
}

TEST(DialogTest, ShadingIsDarkestAtTheEdgesAndBrightestInTheMiddle) {
    const int height = 307;
    // Row 0 is the edge: the form starts dark blue and the panel dark grey. At the middle row the
    // form reaches 220 red and 250 blue, and the panel 250 green.
    EXPECT_EQ(ShadingColour(0, height, ShadedSurface::Form), (std::array<uint8_t, 3>{0, 0, 30}));
    EXPECT_EQ(ShadingColour(0, height, ShadedSurface::Panel), (std::array<uint8_t, 3>{30, 30, 30}));
    const auto middle = ShadingColour(height / 2, height, ShadedSurface::Form);
    EXPECT_EQ(middle[0], 220);
    EXPECT_EQ(middle[2], 250);
    EXPECT_EQ(ShadingColour(height / 2, height, ShadedSurface::Panel)[1], 250);
    // The last row comes back near the edge colour. The loop checks that red never drops on the
    // way from the top row to the middle.
    EXPECT_LT(ShadingColour(height, height, ShadedSurface::Form)[0], 5);
    for (int y = 1; y <= height / 2; ++y) {
        EXPECT_GE(ShadingColour(y, height, ShadedSurface::Form)[0],
                  ShadingColour(y - 1, height, ShadedSurface::Form)[0]);
    }
}

TEST(DialogTest, ControlsFollowTheMusicKind) {
    using K = MusicKind;
    // A CD kind sets only the first flag and a file kind only the second. Values outside the enum,
    // such as 5 or -1, set neither and leave the kind empty.
    EXPECT_EQ(MusicControlsFor(K::None), (MusicControls{false, false, K::None}));
    EXPECT_EQ(MusicControlsFor(K::Cd), (MusicControls{true, false, K::Cd}));
    EXPECT_EQ(MusicControlsFor(K::File), (MusicControls{false, true, K::File}));
    EXPECT_EQ(MusicControlsFor(K{5}), (MusicControls{false, false, std::nullopt}));
    EXPECT_EQ(MusicControlsFor(K{-1}), (MusicControls{false, false, std::nullopt}));
}

TEST(DialogTest, ScrollBarKeepsTenForCountsOutsideItsRange) {
    // The bar spans 1 to 100. Any count outside that range, including 0 and negatives, is shown as
    // 10.
    EXPECT_EQ(FishScrollPosition(50), 50);
    EXPECT_EQ(FishScrollPosition(100), 100);
    EXPECT_EQ(FishScrollPosition(1), 1);
    EXPECT_EQ(FishScrollPosition(0), 10);
    EXPECT_EQ(FishScrollPosition(101), 10);
    EXPECT_EQ(FishScrollPosition(-3), 10);
}

TEST(DialogTest, ScrollRequestsStayWithinTheBarsRange) {
    struct Case {
        ScrollRequest Request;
        int32_t Position;
        int32_t Thumb;
        int32_t After;
    };
    // Each case gives the request, the starting position, the thumb value (read only by Thumb) and
    // the expected position. Lines move one step and pages ten, clamped to 1..100: 95 + 10 gives
    // 100, 5 - 10 gives 1, and a thumb at 0 also clamps to 1.
    for (const Case& c :
         {Case{ScrollRequest::LineLeft, 50, 0, 49}, Case{ScrollRequest::LineLeft, 1, 0, 1},
          Case{ScrollRequest::LineRight, 100, 0, 100}, Case{ScrollRequest::PageRight, 50, 0, 60},
          Case{ScrollRequest::PageRight, 95, 0, 100}, Case{ScrollRequest::PageLeft, 5, 0, 1},
          Case{ScrollRequest::Leftmost, 50, 0, 1}, Case{ScrollRequest::Rightmost, 50, 0, 100},
          Case{ScrollRequest::Thumb, 50, 73, 73}, Case{ScrollRequest::Thumb, 50, 0, 1}}) {
        EXPECT_EQ(FishScrollAfter(c.Request, c.Position, c.Thumb), c.After)
            << static_cast<int>(c.Request) << " from " << c.Position;
    }
}

TEST(DialogTest, TheWheelMovesTheBarANotchAStepForwardToFewerFish) {
    // A positive wheel delta moves the bar left, one step per notch: 50 with 1 gives 49 and 50
    // with -3 gives 53. Results clamp, so 2 - 5 gives 1 and 99 + 5 gives 100.
    EXPECT_EQ(FishScrollAfterWheel(50, 1), 49);
    EXPECT_EQ(FishScrollAfterWheel(50, -3), 53);
    EXPECT_EQ(FishScrollAfterWheel(2, 5), 1);
    EXPECT_EQ(FishScrollAfterWheel(99, -5), 100);
    EXPECT_EQ(FishScrollAfterWheel(50, 0), 50);
}

using Stop = DialogStop;
using Key = DialogKey;

TEST(DialogKeyboardTest, TabWalksTheStopsThatTakeTheFocusAroundTheEnds) {
    struct Case {
        MusicKind Kind;
        std::vector<Stop> Order; // Tab from the form itself, seven times
    };
    // The track box joins the cycle only for CD and the file button only for file. With no music,
    // the seven presses wrap from Cancel back to the bar.
    for (const Case& c : {
             Case{MusicKind::None,
                  {Stop::FishBar, Stop::MusicKinds, Stop::OtherWorks, Stop::Save, Stop::Cancel,
                   Stop::FishBar, Stop::MusicKinds}},
             Case{MusicKind::Cd,
                  {Stop::FishBar, Stop::MusicKinds, Stop::TrackBox, Stop::OtherWorks, Stop::Save,
                   Stop::Cancel, Stop::FishBar}},
             Case{MusicKind::File,
                  {Stop::FishBar, Stop::MusicKinds, Stop::FileButton, Stop::OtherWorks, Stop::Save,
                   Stop::Cancel, Stop::FishBar}},
         }) {
        std::vector<Stop> forward;
        // Empty focus means the form itself holds it. Each Tab result becomes the next focus.
        std::optional<Stop> focus;
        for (size_t press = 0; press < c.Order.size(); ++press) {
            // std::get throws, and so ends the test in failure, if Tab returns anything but a
            // stop.
            focus = std::get<Stop>(KeyInDialog(Key::Tab, focus, c.Kind, false));
            forward.push_back(*focus);
        }
        EXPECT_EQ(forward, c.Order) << StoredValue(c.Kind);
        // Shift+Tab walks the same way back.
        for (size_t press = c.Order.size() - 1; press > 0; --press) {
            EXPECT_EQ(KeyInDialog(Key::BackTab, c.Order[press], c.Kind, false),
                      DialogKeyAction(c.Order[press - 1]));
        }
    }
    // Shift+Tab from the form itself goes straight to the last stop, Cancel.
    EXPECT_EQ(KeyInDialog(Key::BackTab, std::nullopt, MusicKind::None, false),
              DialogKeyAction(Stop::Cancel));
}

TEST(DialogKeyboardTest, KeysByTheStopThatHasTheFocus) {
    struct Case {
        Key Pressed;
        std::optional<Stop> Focus;
        MusicKind Kind;
        bool TrackListOpen;
        DialogKeyAction Action;
    };
    const MusicKind none = MusicKind::None;
    // Each case gives the key, the focused stop or none, the music kind, whether the track list is
    // down, and the expected action; std::monostate means no action. An unknown kind such as 7
    // steps to CD on Down and to file on Up, as if entering the cycle from either end.
    const Case cases[] = {
        // The bar: arrows a step, pages ten, Home and End to its ends.
        {Key::Left, Stop::FishBar, none, false, ScrollRequest::LineLeft},
        {Key::Up, Stop::FishBar, none, false, ScrollRequest::LineLeft},
        {Key::Right, Stop::FishBar, none, false, ScrollRequest::LineRight},
        {Key::Down, Stop::FishBar, none, false, ScrollRequest::LineRight},
        {Key::PageUp, Stop::FishBar, none, false, ScrollRequest::PageLeft},
        {Key::PageDown, Stop::FishBar, none, false, ScrollRequest::PageRight},
        {Key::Home, Stop::FishBar, none, false, ScrollRequest::Leftmost},
        {Key::End, Stop::FishBar, none, false, ScrollRequest::Rightmost},
        // The music kinds in their order on screen: CD, none, file, around the ends.
        {Key::Down, Stop::MusicKinds, MusicKind::Cd, false, MusicKind::None},
        {Key::Right, Stop::MusicKinds, MusicKind::None, false, MusicKind::File},
        {Key::Down, Stop::MusicKinds, MusicKind::File, false, MusicKind::Cd},
        {Key::Up, Stop::MusicKinds, MusicKind::Cd, false, MusicKind::File},
        {Key::Left, Stop::MusicKinds, MusicKind::File, false, MusicKind::None},
        {Key::Down, Stop::MusicKinds, MusicKind{7}, false, MusicKind::Cd},
        {Key::Up, Stop::MusicKinds, MusicKind{7}, false, MusicKind::File},
        {Key::Home, Stop::MusicKinds, none, false, std::monostate{}},
        // Escape closes from anywhere, but a list that is down takes every key.
        {Key::Escape, Stop::Save, none, false, CloseDialog{}},
        {Key::Escape, std::nullopt, none, false, CloseDialog{}},
        {Key::Escape, Stop::TrackBox, MusicKind::Cd, true, std::monostate{}},
        {Key::Tab, Stop::TrackBox, MusicKind::Cd, true, std::monostate{}},
        // The track box's arrows are its own, and buttons take no arrows.
        {Key::Down, Stop::TrackBox, MusicKind::Cd, false, std::monostate{}},
        {Key::Left, Stop::Save, none, false, std::monostate{}},
        {Key::End, Stop::Cancel, none, false, std::monostate{}},
        // Enter clicks the focused button, and "設定" where no button has the focus; the list
        // that is down takes it to choose its item.
        {Key::Enter, Stop::Cancel, none, false, ClickButton{Stop::Cancel}},
        {Key::Enter, Stop::OtherWorks, none, false, ClickButton{Stop::OtherWorks}},
        {Key::Enter, Stop::FileButton, MusicKind::File, false, ClickButton{Stop::FileButton}},
        {Key::Enter, Stop::Save, none, false, ClickButton{Stop::Save}},
        {Key::Enter, Stop::FishBar, none, false, ClickButton{Stop::Save}},
        {Key::Enter, Stop::MusicKinds, none, false, ClickButton{Stop::Save}},
        {Key::Enter, Stop::TrackBox, MusicKind::Cd, false, ClickButton{Stop::Save}},
        {Key::Enter, std::nullopt, none, false, ClickButton{Stop::Save}},
        {Key::Enter, Stop::TrackBox, MusicKind::Cd, true, std::monostate{}},
    };
    // The message prints the key and the focus as numbers, with -1 for no focus.
    for (const Case& c : cases) {
        EXPECT_EQ(KeyInDialog(c.Pressed, c.Focus, c.Kind, c.TrackListOpen), c.Action)
            << "key " << static_cast<int>(c.Pressed) << " on "
            << (c.Focus ? static_cast<int>(*c.Focus) : -1);
    }
}

TEST(DialogTest, TrackTexts) {
    struct Case {
        const char* Text;
        int16_t Track;
    };
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4. Words, empty text, trailing characters
    // as in 7a, and 99999 (beyond int16_t) all give 0. -2 passes through unchanged.
    for (const Case& c : {Case{"abc", 0}, Case{"7", 7}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"", 0},
                          Case{"99999", 0}, Case{"-2", -2}, Case{"7a", 0}}) {
        EXPECT_EQ(TrackFromText(c.Text), c.Track) << c.Text;
    }
    // Track 0 shows as an empty box.
    EXPECT_EQ(TrackText(0), "");
    EXPECT_EQ(TrackText(12), "12");
}

// 6 pixels for an ASCII character, 12 for any other, like the dialog's proportional Gothic.
int32_t Measure(std::string_view text) {
    int32_t width = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A UTF-8 lead byte (11xxxxxx) counts 12 and a continuation byte (10xxxxxx) counts 0, so
        // each non-ASCII character counts once: the three bytes of 波 give 12.
        width += byte < 0x80 ? 6 : (byte & 0xC0) == 0xC0 ? 12 : 0;
    }
    return width;
}

TEST(DialogTest, ALongMusicPathGivesWayInTheMiddleSoThatTheFileNameShows) {
    struct Case {
        const char* Path;
        int32_t Width;
        const char* Shown;
    };
    // Worked with Measure: the first path is 17 ASCII characters and one wide one, 17 × 6 + 12 =
    // 114, so it fits whole. At 100, C:\Mus...\波.wav measures 14 × 6 + 12 = 96, and one more
    // letter would reach 102. The third shortening measures 11 × 6 + 24 = 90, so at 89 the whole 音
    // goes. When even the file name is too wide, the ellipsis leads, and a width of 10 leaves
    // nothing.
    for (const Case& c : {
             Case{"C:\\Music\\Sea\\波.wav", 114, "C:\\Music\\Sea\\波.wav"},
             Case{"C:\\Music\\Sea\\波.wav", 100, "C:\\Mus...\\波.wav"},
             Case{"C:\\音楽音楽\\波.wav", 90, "C:\\音...\\波.wav"}, // never half a character
             Case{"C:\\音楽音楽\\波.wav", 89, "C:\\...\\波.wav"},
             Case{"C:\\x\\abcdefghijklmnopqrstuvwxyz.wav", 100, "...rstuvwxyz.wav"},
             Case{"abcdefghij.wav", 60, "...hij.wav"},
             Case{"C:\\Music\\sea.wav", 10, ""},
             Case{"", 0, ""},
         }) {
        EXPECT_EQ(PathForLabel(c.Path, c.Width, Measure), c.Shown) << c.Path << " in " << c.Width;
    }

    // A 128-character path in the dialog's 357-pixel label.
    std::string path = "C:";
    // The loop stops at 114 bytes or more. The file name adds 14 bytes (its three characters take
    // three bytes each), which reaches the 128 that is asserted.
    while (path.size() < 114) {
        path += "\\Music Folder";
    }
    path += "\\海の歌.wav";
    ASSERT_GE(path.size(), 128u);
    const std::string shown = PathForLabel(path, 357, Measure);
    EXPECT_TRUE(shown.starts_with("C:\\Music Folder\\")) << shown;
    EXPECT_TRUE(shown.ends_with("...\\海の歌.wav")) << shown;
    EXPECT_LE(Measure(shown), 357);
    // The result must come within one ASCII character of the width, so no further folder character
    // could fit.
    EXPECT_GT(Measure(shown), 357 - 6) << "more of the folder would fit";
}

TEST(DialogTest, SettingsAreWrittenInOrderWhateverTheKind) {
    std::vector<std::string> written;
    // The callback records key=value pairs in call order. Even with no music, the track and file
    // are still written, and the returned track is 2, parsed from 2.5.
    const int16_t track = SaveDialogSettings(
        [&](const char* key, const std::string& value) { written.push_back(key + ("=" + value)); },
        42, MusicKind::None, "2.5", "C:\\Music\\sea.mp3");
    EXPECT_EQ(track, 2);
    EXPECT_EQ(written, (std::vector<std::string>{"Num=42", "BGM区分=0", "BGMﾘﾋﾟｰﾄ=2",
                                                 "BGMﾌｧｲﾙ=C:\\Music\\sea.mp3"}));
}

} // namespace
} // namespace tavren::saver
