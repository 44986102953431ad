// What the front end says to its user, in the two languages it speaks: Japanese where the
// user's Windows speaks Japanese, English everywhere else. Window titles that other programs
// look for are not here, apart from the settings dialog's, which each language has its own of.
#pragma once

#include <cstdint>
#include <string>

namespace tavren::saver {

enum class Language { Japanese, English };

// The language for a Windows language identifier (GetUserDefaultUILanguage's): Japanese for
// Japanese of any region, English for every other language.
Language LanguageOf(uint16_t languageId);

struct SaverTexts {
    // The caption of the front end's message boxes.
    const char* ProgramTitle;
    const char* MissingPackage;
    // The settings dialog: its title, its labels and its buttons' captions.
    const char* DialogTitle;
    const char* FishCount;
    const char* Fewer;
    const char* More;
    const char* Music;
    const char* MusicKinds[3]; // by the kinds' stored values: none, CD, file
    const char* RepeatTrack;
    const char* OtherWorks;
    const char* Save;
    const char* Cancel;
    const char* Credit;
    // The open-file box of the music file.
    const char* FileBoxTitle;
    const char* FileFilterName;
};

const SaverTexts& TextsIn(Language language);

// A data package shorter than its pieces: how long it is and how long it has to be.
std::string DamagedPackageMessage(Language language, uint64_t length, uint64_t needed);

// Why the show did not start the renderer in the data folder.
enum class RendererRefusal {
    Differs,    // its bytes are not the package's renderer
    Unreadable, // it, or the package, could not be read
};

// `renderer` is the program's path; `unreadable` the file that could not be read.
std::string RefusedRendererMessage(Language language, RendererRefusal refusal,
                                   const std::string& renderer, const std::string& unreadable);

} // namespace tavren::saver
