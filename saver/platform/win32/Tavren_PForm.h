// The settings dialog on Windows: the number of fish and the music, written to the settings
// file by "設定". Shown modally; the program ends when it closes.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "CommandControl.h"
#include "saver/Tavren_B.h"
#include "saver/Tavren_P.h"
#include "saver/Texts.h"

namespace tavren::saver {

// The address "その他の作品" opens.
inline constexpr char OtherWorksPage[] = "https://tavren.example.org/works/";

class Tavren_P {
public:
    // The dialog speaks `language`.
    Tavren_P(HINSTANCE instance, SaverPlatform& platform, SaverSettings& settings,
             Language language);
    ~Tavren_P();
    Tavren_P(const Tavren_P&) = delete;
    Tavren_P& operator=(const Tavren_P&) = delete;

    // Loads the form, shows it and returns when it has been unloaded.
    void ShowModal();

private:
    // A label: a static control drawn over the shading of the surface it lies on, so that its
    // text is the control's text, as every program can read it.
    struct LabelWindow {
        HWND Window;
        RECT TextArea;             // in the control
        std::optional<RECT> Frame; // the thin black rectangle around a heading, in the control
        bool Centred;
    };

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool CreateForm();
    HWND CreateLabel(HWND surface, const RECT& area, const std::optional<RECT>& frame,
                     const std::string& text, bool centred);
    int TextWidth(const std::string& text) const;
    void Form_Load();
    void Form_Unload();
    void SetupCommands(bool init, bool enable);
    void PaintSurface(HWND surface);
    void HS_Num_Change();
    void HS_Num_Scroll(WORD request);
    void MoveFishBar(ScrollRequest request);
    void SetFishBar(int32_t position);
    void TurnWheel(int delta);
    // A key the dialog itself answers, before the focused control sees it; false for the
    // control's own keys.
    bool KeyDown(const MSG& message);
    HWND StopWindow(DialogStop stop) const;
    std::optional<DialogStop> FocusedStop() const;
    // The radio images and labels of the music kinds, with room for the focus rectangle.
    RECT MusicKindsArea() const;
    void ChooseMusicKind(MusicKind kind);
    void ShowMusicKind();
    // Puts the music file's path, shortened to fit, into its label.
    void ShowMusicFile();
    void DrawFileLabel(const DRAWITEMSTRUCT& item);
    void DrawLabel(const LabelWindow& label, const DRAWITEMSTRUCT& item);
    void Cmd_BGM_Click();
    void Cmd_Set_Click();
    void Cmd_Can_Click();
    void Cmd_Etc_Click();
    void MusicPanelMouseDown(POINT at);
    void RepaintOn(HWND surface, const RECT& area) const;

    HINSTANCE Instance;
    SaverPlatform& Platform;
    SaverSettings& Settings;
    const SaverTexts& Texts;
    HFONT Font = nullptr;
    HBITMAP RadioMarks[2] = {};
    HWND Form = nullptr;
    HWND MusicPanel = nullptr; // Pic_C(0)
    HWND FishPanel = nullptr;  // Pic_C(1)
    HWND HS_Num = nullptr;
    HWND BGM_Repeat = nullptr;
    HWND lbl_Fname = nullptr;
    HWND lbl_Num = nullptr;
    std::vector<LabelWindow> Labels;
    // The music kinds' labels, by their stored values, in the music panel.
    RECT MusicLabels[3] = {};
    CommandControl* Cmd_BGM = nullptr;
    CommandControl* Cmd_Etc = nullptr;
    CommandControl* Cmd_Set = nullptr;
    CommandControl* Cmd_Can = nullptr;
    // The control that had the focus when the dialog last lost the activation.
    HWND LastFocus = nullptr;
    // Wheel turns short of a whole notch.
    int WheelTurned = 0;
    int16_t StartX = 0;
    int16_t StartY = 0;
    bool Unloaded = false;
};

} // namespace tavren::saver
