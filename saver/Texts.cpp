/*
 * Holds the front end's two text tables and builds its messages in either language. LanguageOf
 * maps a Windows language identifier to Japanese or English, and TextsIn hands out the matching
 * table. The two message builders word a damaged package and a refused renderer in that language.
 * Each table fills SaverTexts in field order, so an entry's position decides which caption or
 * label it becomes.
 */
#include "Texts.h"

namespace tavren::saver {

namespace {

// The primary language value of Japanese within a Windows language identifier.
constexpr uint16_t JapanesePrimaryLanguage = 0x11;

// Entries follow SaverTexts' field order; the eleventh fills Save, the settings dialog's confirm
// button.
const SaverTexts Japanese = {
    "タヴレン",
    "タヴレン.data が同じﾌｫﾙﾀﾞに見つかりません！",
    "<タヴレン>",
    "タヴレンの数",
    "少ない",
    "多い",
    "BGM",
    {"無し", "音楽CD", "MP3、WAV"},
    "曲目をﾘﾋﾟｰﾄ",
    "その他の作品",
    "設定",
    "ｷｬﾝｾﾙ",
    "タヴレン Ver 1.0 (C) Tavren",
    "ﾌｧｲﾙを開く",
    "BGMﾌｧｲﾙ (MP3 WAV)",
};

// Sized for the dialog's fixed layout: each fits the place of its Japanese text.
const SaverTexts English = {
    "Tavren",
    "Tavren's data file (タヴレン.data) was not found in the same folder as the screensaver.",
    "<Tavren>",
    "Number of fish",
    "Fewer",
    "More",
    "Music",
    {"None", "CD", "MP3 or WAV file"},
    "Repeat track",
    "Other works",
    "OK",
    "Cancel",
    "Tavren Ver 1.0 (C) Tavren",
    "Choose the music",
    "Music (MP3 WAV)",
};

} // namespace

Language LanguageOf(uint16_t languageId) {
    // The low ten bits hold the primary language and the sublanguage sits above them. So 0x0411
    // masks to 0x11 and gives Japanese, while 0x0409 masks to 0x09 and gives English.
    return (languageId & 0x3FF) == JapanesePrimaryLanguage ? Language::Japanese : Language::English;
}

// Any value other than Japanese gets the English table.
const SaverTexts& TextsIn(Language language) {
    return language == Language::Japanese ? Japanese : English;
}

// Both numbers are written in decimal by std::to_string. For example, length 100 and needed 4096
// read "it holds only 100 bytes of the 4096 it needs."
std::string DamagedPackageMessage(Language language, uint64_t length, uint64_t needed) {
    if (language == Language::Japanese) {
        return "タヴレン.data が壊れています！（" + std::to_string(length) +
               " ﾊﾞｲﾄしかありません。" + std::to_string(needed) + " ﾊﾞｲﾄ必要です）";
    }
    return "Tavren's data file (タヴレン.data) is damaged: it holds only " +
           std::to_string(length) + " bytes of the " + std::to_string(needed) + " it needs.";
}

std::string RefusedRendererMessage(Language language, RendererRefusal refusal,
                                   const std::string& renderer, const std::string& unreadable) {
    const bool japanese = language == Language::Japanese;
    // The unreadable file is the renderer itself, so its path is named once.
    if (refusal == RendererRefusal::Unreadable && unreadable == renderer) {
        return japanese ? renderer + " を読めないので、起動しませんでした！"
                        : renderer + " could not be read, so it was not started.";
    }
    // Here the package failed to be read, and the message names both it and the renderer.
    if (refusal == RendererRefusal::Unreadable) {
        return japanese ? unreadable + " を読めないので、" + renderer + " を起動しませんでした！"
                        : unreadable + " could not be read, so " + renderer + " was not started.";
    }
    // Differs: the unreadable argument is not used in this case.
    return japanese
               ? renderer + " が タヴレン.data の中のものと違い、置き換えることもできないので、起動"
                            "しませんでした！\nﾌｫﾙﾀﾞが別のﾕｰｻﾞｰのものかもしれません。"
               : renderer + " is not the renderer in Tavren's data file (タヴレン.data) and could "
                            "not be replaced with "
                            "it, so it was not started.\nIts folder may belong to another user.";
}

} // namespace tavren::saver
