// The release: the resources of the programs as Windows reads them, and the installer and its
// uninstaller run silently under Wine, with the screensaver started from where they put it.
// One Wine prefix for the whole run; the cases run in order, each leaving the prefix as it found
// it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/E2eSupport.h"
#include "tests/e2e/WineFrontEnd.h"

namespace tavren::e2e {
namespace {

namespace fs = std::filesystem;

const std::string Version = EnvironmentValue("TAVREN_E2E_VERSION");
const fs::path Release = EnvironmentValue("TAVREN_E2E_RELEASE");
const fs::path Installer = Release / ("Tavren-" + Version + "-setup.exe");
const fs::path Zip = Release / ("Tavren-" + Version + "-windows.zip");

constexpr char RendererTitle[] = "Tavren_Quorin";
constexpr char DesktopKey[] = "HKCU\\Control Panel\\Desktop";
constexpr char UninstallKey[] =
    "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavren";
constexpr char InstalledSaver[] = "C:\\windows\\system32\\タヴレン.scr";
constexpr char Uninstaller[] = "C:\\Program Files\\Tavren\\Uninstall.exe";

// UTF-8 text as the UTF-16LE bytes of a resource.
std::string Utf16(const std::string& utf8) {
    std::string bytes;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length; ++k) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        bytes += static_cast<char>(code & 0xFF);
        bytes += static_cast<char>(code >> 8);
        i += length;
    }
    return bytes;
}

std::string Resource(const fs::path& program, const std::string& type) {
    const CommandResult result =
        RunCommand({"wrestool", "-x", "--raw", "--type=" + type, program.string()},
                   ProcessEnvironment::Inherited());
    EXPECT_EQ(result.ExitCode, 0) << program << " type " << type;
    return result.Output;
}

struct ResourceCase {
    const char* Name;
    const char* Program;
    std::vector<std::string> Listed; // lines of `wrestool -l` that must be there
    std::string Description;
    std::string ManifestDpi;             // what the manifest says of the display's scaling
    std::string EnglishDescription = ""; // of a second version resource, in English
};

class ReleaseResourcesTest : public testing::TestWithParam<ResourceCase> {};

TEST_P(ReleaseResourcesTest, VersionManifestAndIconAsWindowsReadsThem) {
    const ResourceCase& c = GetParam();
    const fs::path program = fs::path(c.Program).is_absolute() ? c.Program : Dist / c.Program;
    ASSERT_TRUE(fs::exists(program)) << program;

    const std::string listing =
        RunCommand({"wrestool", "-l", program.string()}, ProcessEnvironment::Inherited()).Output;
    for (const std::string& line : c.Listed) {
        EXPECT_NE(listing.find(line), std::string::npos) << line << " not in\n" << listing;
    }
    const std::string headers = RunCommand({"x86_64-w64-mingw32-objdump", "-p", program.string()},
                                           ProcessEnvironment::Inherited())
                                    .Output;
    EXPECT_NE(headers.find("Resource Directory [.rsrc]"), std::string::npos);

    const std::string version = Resource(program, "16");
    for (const std::string& text :
         std::vector<std::string>{"FileDescription", c.Description, "FileVersion", Version,
                                  "ProductName", "タヴレン", "LegalCopyright", "(C) Tavren"}) {
        EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
    }
    if (!c.EnglishDescription.empty()) {
        for (const std::string& text : {c.EnglishDescription, std::string("Tavren")}) {
            EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
        }
    }
    if (!c.ManifestDpi.empty()) {
        const std::string manifest = Resource(program, "24");
        EXPECT_NE(manifest.find(c.ManifestDpi), std::string::npos) << manifest;
        EXPECT_NE(manifest.find("supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\""),
                  std::string::npos)
            << manifest;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ReleaseResourcesTest,
    testing::Values(
        // String 1 is the name Windows lists the screensaver by, in Japanese and English.
        ResourceCase{"Saver",
                     SaverName,
                     {"--type=6 --name=1 --language=1041", "--type=6 --name=1 --language=1033",
                      "--type=14 --name=1 ", "--type=16 --name=1 --language=1041",
                      "--type=16 --name=1 --language=1033", "--type=24 --name=1 "},
                     "タヴレン スクリーンセーバー",
                     "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                     "WindowsSettings\">unaware</dpiAwareness>",
                     "Tavren screensaver"},
        ResourceCase{"Renderer",
                     "Tavren.pex",
                     {"--type=14 --name=1 ", "--type=16 --name=1 ", "--type=24 --name=1 "},
                     "タヴレン レンダラー",
                     "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                     "WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>"},
        ResourceCase{"Installer",
                     Installer.c_str(),
                     {"--type=14 ", "--type=16 --name=1 --language=1041", "--type=24 "},
                     "タヴレン セットアップ",
                     "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                     "true</dpiAware>"}),
    [](const testing::TestParamInfo<ResourceCase>& info) { return std::string(info.param.Name); });

TEST(SaverStringTest, NameIsStringOneInEachLanguage) {
    for (const auto& [language, name] :
         {std::pair{"1041", std::string("\4\0", 2) + Utf16("タヴレン")},
          std::pair{"1033", std::string("\6\0", 2) + Utf16("Tavren")}}) {
        // The block of strings 0 to 15: string 0 empty, then string 1 with its length first.
        const CommandResult block =
            RunCommand({"wrestool", "-x", "--raw", "--type=6",
                        std::string("--language=") + language, (Dist / SaverName).string()},
                       ProcessEnvironment::Inherited());
        EXPECT_EQ(block.Output.substr(0, 2 + name.size()), std::string("\0\0", 2) + name)
            << language;
    }
}

TEST(ReleaseZipTest, HoldsTheSaverThePackageAndTheReadMe) {
    const std::string listing =
        RunCommand({"unzip", "-Z1", Zip.string()}, ProcessEnvironment::Inherited()).Output;
    EXPECT_EQ(Lines(listing),
              (std::vector<std::string>{"タヴレン.scr", "タヴレン.data", "ReadMe.txt"}));
    for (const char* file : {SaverName, PackageName}) {
        const CommandResult content =
            RunCommand({"unzip", "-p", Zip.string(), file}, ProcessEnvironment::Inherited());
        EXPECT_TRUE(content.Output == ReadFile(Dist / file)) << file;
    }
    const std::string readme =
        RunCommand({"unzip", "-p", Zip.string(), "ReadMe.txt"}, ProcessEnvironment::Inherited())
            .Output;
    EXPECT_EQ(readme.substr(0, 3), "\xEF\xBB\xBF");
    for (const char* text : {"インストール", "Install", "C:\\Tavren_Data", "\r\n", "MIT",
                             "Copyright (c) 2026 the Tavren authors"}) {
        EXPECT_NE(readme.find(text), std::string::npos) << text;
    }
}

class WineInstallerTest : public WineFrontEndTest {
protected:
    // The installed programs use the real data folder, C:\Tavren_Data of the prefix.
    ProcessEnvironment Environment() const override {
        return WithUserLocale(Prefix->ProgramEnvironment(Xvfb.DisplayName()));
    }

    fs::path DriveC() const {
        for (const std::string& entry : Environment().Entries()) {
            if (entry.starts_with("WINEPREFIX=")) {
                return fs::path(entry.substr(11)) / "drive_c";
            }
        }
        return {};
    }

    CommandResult Wine(const std::vector<std::string>& arguments) {
        std::vector<std::string> command{"wine"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunCommand(command, Environment(), std::chrono::seconds(120));
    }

    // A key as `reg export` writes it (UTF-16LE): the console would lose the Japanese.
    std::string RegistryExport(const std::string& key) {
        const fs::path file = Folder.Path() / "key.reg";
        fs::remove(file);
        Wine({"reg", "export", key, WinePath(file), "/y"});
        return ReadFile(file);
    }

    // The string value as the export spells it ("name"="value", backslashes doubled), or empty
    // when the key or the value is not there.
    std::string RegistryValue(const std::string& key, const std::string& name) {
        const std::string exported = RegistryExport(key);
        const std::string start = Utf16("\"" + name + "\"=\"");
        const auto at = exported.find(start);
        if (at == std::string::npos) {
            return {};
        }
        const auto end = exported.find(Utf16("\"\r\n"), at + start.size());
        return exported.substr(at + start.size(), end - at - start.size());
    }

    bool KeyExists(const std::string& key) { return Wine({"reg", "query", key}).ExitCode == 0; }

    void Install(const std::vector<std::string>& switches) {
        std::vector<std::string> command{Installer.string()};
        command.insert(command.end(), switches.begin(), switches.end());
        ASSERT_EQ(Wine(command).ExitCode, 0);
        EXPECT_TRUE(ReadFile(DriveC() / "windows/system32/タヴレン.scr") ==
                    ReadFile(Dist / SaverName));
        EXPECT_TRUE(ReadFile(DriveC() / "windows/system32/タヴレン.data") ==
                    ReadFile(Dist / PackageName));
        EXPECT_FALSE(fs::exists(DriveC() / "windows/syswow64/タヴレン.scr"));
        EXPECT_EQ(RegistryValue(UninstallKey, "DisplayVersion"), Utf16(Version));
        EXPECT_EQ(RegistryValue(UninstallKey, "UninstallString"),
                  Utf16("\\\"C:\\\\Program Files\\\\Tavren\\\\Uninstall.exe\\\""));
    }

    // The uninstaller copies itself away and returns at once; what it removes goes soon after.
    // Its last step removes the uninstall key, so the test waits for that before looking. The
    // screensaver is then the one chosen before the install, none here unless a case chose one.
    void Uninstall(const std::vector<std::string>& switches,
                   const std::string& screensaverAfter = "") {
        std::vector<std::string> command{Uninstaller};
        command.insert(command.end(), switches.begin(), switches.end());
        ASSERT_EQ(Wine(command).ExitCode, 0);
        EXPECT_TRUE(WaitUntil([&] { return !KeyExists(UninstallKey); }, std::chrono::seconds(60),
                              std::chrono::milliseconds(250)));
        EXPECT_FALSE(fs::exists(DriveC() / "windows/system32/タヴレン.scr"));
        EXPECT_FALSE(fs::exists(DriveC() / "windows/system32/タヴレン.data"));
        EXPECT_FALSE(fs::exists(DriveC() / "Program Files/Tavren"));
        EXPECT_EQ(RegistryValue(DesktopKey, "SCRNSAVE.EXE"), Utf16(screensaverAfter));
        EXPECT_FALSE(KeyExists("HKCU\\Software\\Tavren"));
    }

    // Sets or, with an empty value, deletes a value of the desktop's key, as the display
    // settings do when the user chooses a screensaver.
    void SetDesktopValue(const std::string& name, const std::string& value) {
        const CommandResult result =
            value.empty()
                ? Wine({"reg", "delete", DesktopKey, "/v", name, "/f"})
                : Wine({"reg", "add", DesktopKey, "/v", name, "/t", "REG_SZ", "/d", value, "/f"});
        EXPECT_TRUE(value.empty() || result.ExitCode == 0) << name;
    }
};

TEST_F(WineInstallerTest, SilentInstallLeavesTheScreensaverChoiceAloneAndUninstallsCleanly) {
    Install({"/S"});
    EXPECT_EQ(RegistryValue(DesktopKey, "SCRNSAVE.EXE"), "");
    Uninstall({"/S"});
}

TEST_F(WineInstallerTest, SilentInstallWhenAskedMakesTavrenTheScreensaverThatShows) {
    Install({"/S", "/ACTIVE"});
    EXPECT_EQ(RegistryValue(DesktopKey, "SCRNSAVE.EXE"),
              Utf16("C:\\\\windows\\\\system32\\\\タヴレン.scr"));

    // The screensaver as Windows starts it, from the system folder.
    ChildProcess saver({"wine", InstalledSaver, "/s"}, Environment());
    EXPECT_TRUE(Client.WaitForWindow(RendererTitle, WindowDeadline))
        << "no window titled " << RendererTitle << " showed";
    EXPECT_TRUE(fs::exists(DriveC() / "Tavren_Data/Tavren.pex"));
    Prefix->StopProcesses();

    // Asked to, the uninstaller also removes the data folder the show made.
    Uninstall({"/S", "/REMOVEDATA"});
    EXPECT_FALSE(fs::exists(DriveC() / "Tavren_Data"));
}

// The uninstaller gives back the screensaver chosen before the installer made Tavren the current
// one; one chosen after the install stays.
TEST_F(WineInstallerTest, UninstallGivesBackTheScreensaverChosenBefore) {
    const std::string earlier = "C:\\windows\\system32\\Bubbles.scr";
    const std::string later = "C:\\windows\\system32\\Ribbons.scr";
    SetDesktopValue("SCRNSAVE.EXE", earlier);
    SetDesktopValue("ScreenSaveActive", "0");
    Install({"/S", "/ACTIVE"});
    EXPECT_EQ(RegistryValue(DesktopKey, "SCRNSAVE.EXE"),
              Utf16("C:\\\\windows\\\\system32\\\\タヴレン.scr"));
    EXPECT_EQ(RegistryValue(DesktopKey, "ScreenSaveActive"), Utf16("1"));
    // Installed again, it still remembers the one before Tavren.
    Install({"/S", "/ACTIVE"});
    Uninstall({"/S"}, "C:\\\\windows\\\\system32\\\\Bubbles.scr");
    EXPECT_EQ(RegistryValue(DesktopKey, "ScreenSaveActive"), Utf16("0"));

    Install({"/S", "/ACTIVE"});
    SetDesktopValue("SCRNSAVE.EXE", later);
    Uninstall({"/S"}, "C:\\\\windows\\\\system32\\\\Ribbons.scr");
    SetDesktopValue("SCRNSAVE.EXE", "");
    SetDesktopValue("ScreenSaveActive", "");
}

// The installer names the product in the user's language: タヴレン on a Japanese Windows,
// Tavren on any other.
TEST_F(WineInstallerTest, TheInstallerSpeaksTheUsersLanguage) {
    for (const auto& [language, title, welcome] :
         {std::tuple{UserLanguage::Japanese, "タヴレン " + Version + " セットアップ",
                     "タヴレン " + Version + " セットアップへようこそ"},
          std::tuple{UserLanguage::English, "Tavren " + Version + " Setup",
                     "Welcome to Tavren " + Version + " Setup"}}) {
        Language = language;
        ChildProcess installer({"wine", Installer.string()}, Environment());
        EXPECT_TRUE(Client.WaitForWindow(title, WindowDeadline)) << "no window titled " << title;
        const std::vector<std::string> texts =
            Lines(RunCommand({"wine", Helper.string(), "texts", title}, Environment()).Output);
        EXPECT_NE(std::find(texts.begin(), texts.end(), "Static\t" + welcome), texts.end())
            << welcome;
        Prefix->StopProcesses();
    }
}

} // namespace
} // namespace tavren::e2e

int main(int argc, char** argv) {
    using namespace tavren::e2e;
    return WineRun::RunAllTests(
        argc, argv,
        {Dist / SaverName, Dist / PackageName, Dist / "Tavren.pex", Installer, Zip, Helper});
}
