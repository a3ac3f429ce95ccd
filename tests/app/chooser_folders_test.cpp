// Where the file choosers start, and the settings file that remembers their folders: written
// only when something really changes.

#include <set>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "app/core/ChooserFolders.h"
#include "app/core/Settings.h"
#include "support/TempFolder.h"

namespace {

// A made-up file system: the folders that exist, and those of them the user can write.
struct Disk {
    std::set<wxString> folders;
    std::set<wxString> writable;
    FolderChecks Checks() const
    {
        return {[this](const wxString& f) { return folders.count(f) > 0; },
                [this](const wxString& f) { return writable.count(f) > 0; }};
    }
};

TEST(ChooserFolders, StartWhereTheKindWasLastUsedOrWhereItsFilesAre)
{
    const Disk disk{
        {"GL", "Resource", "/home/u", "/home/u/work", "/home/u/Pictures", "/usr/share/lumora", "/home/u/gone-readonly"},
        {"GL", "Resource", "/home/u", "/home/u/work", "/home/u/Pictures"}};
    const ChooserPlaces source{"/home/u/work", false, "/home/u/Pictures", "/home/u"};
    ChooserPlaces installed = source;
    installed.installed = true;
    ChooserPlaces readOnlyData = source;  // a source tree the user cannot write
    readOnlyData.launchFolder = "/home/u/work";
    const Disk readOnly{{"GL", "Resource", "/home/u", "/home/u/work"}, {"/home/u", "/home/u/work"}};
    ChooserPlaces noPictures = source;
    noPictures.picturesFolder.clear();

    const struct {
        const char* name;
        ChooserKind kind;
        bool saving;
        const char* remembered;
        const ChooserPlaces& places;
        const Disk& disk;
        const char* expected;
    } cases[] = {
        // Before any use, from the source folder: the program's own folder of the kind.
        {"script open, first use", ChooserKind::Script, false, "", source, disk, "GL"},
        {"script save, first use", ChooserKind::Script, true, "", source, disk, "GL"},
        {"image open, first use", ChooserKind::Image, false, "", source, disk, "Resource"},
        {"model open, first use", ChooserKind::Model, false, "", source, disk, "/home/u/work"},
        {"picture save, first use", ChooserKind::Picture, true, "", source, disk, "/home/u/Pictures"},
        {"picture save without a pictures folder", ChooserKind::Picture, true, "", noPictures, disk, "/home/u"},
        // Installed: the data folder is the system's; the user's own place instead.
        {"installed script open", ChooserKind::Script, false, "", installed, disk, "/home/u/work"},
        {"installed image open", ChooserKind::Image, false, "", installed, disk, "/home/u/work"},
        {"installed model open", ChooserKind::Model, false, "", installed, disk, "/home/u/work"},
        // A save never starts where it cannot write.
        {"save where the script folder is read-only", ChooserKind::Script, true, "", readOnlyData, readOnly,
         "/home/u/work"},
        {"open where the script folder is read-only", ChooserKind::Script, false, "", readOnlyData, readOnly, "GL"},
        // From the second use on, the folder used last.
        {"script open, used before", ChooserKind::Script, false, "/home/u/work", source, disk, "/home/u/work"},
        {"model open, used before", ChooserKind::Model, false, "/home/u/Pictures", installed, disk, "/home/u/Pictures"},
        {"remembered folder gone", ChooserKind::Image, false, "/home/u/deleted", source, disk, "Resource"},
        {"remembered folder read-only, save", ChooserKind::Picture, true, "/home/u/gone-readonly", source, disk,
         "/home/u/Pictures"},
        {"remembered folder read-only, open", ChooserKind::Model, false, "/home/u/gone-readonly", source, disk,
         "/home/u/gone-readonly"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooserStartFolder(c.kind, c.saving, c.remembered, c.places, c.disk.Checks()), c.expected) << c.name;
}

TEST(ChooserFolders, EachKindIsKeptUnderAKeyOfItsOwn)
{
    std::set<wxString> keys;
    for (ChooserKind kind : {ChooserKind::Script, ChooserKind::Model, ChooserKind::Image, ChooserKind::Picture})
        keys.insert(ChooserSettingKey(kind));
    EXPECT_EQ(keys.size(), 4u);
}

TEST(Settings, TheFileIsWrittenOnlyWhenAValueChanges)
{
    const TempFolder folder("settings");
    const Settings settings(folder.Path(wxString("config/lumora/settings.conf")));

    // Reading, with or without the file, writes nothing.
    EXPECT_FALSE(settings.Read("LiveRebuild", false));
    EXPECT_EQ(settings.Read("Folders/Models", wxString("fallback")), "fallback");
    EXPECT_FALSE(wxFileExists(settings.File()));

    ASSERT_TRUE(settings.Change("LiveRebuild", true));
    ASSERT_TRUE(wxFileExists(settings.File())) << "made with its folders";
    EXPECT_TRUE(settings.Read("LiveRebuild", false));
    ASSERT_TRUE(settings.Change("Folders/Models", wxString("/home/u/models")));
    EXPECT_EQ(Settings(settings.File()).Read("Folders/Models", wxString()), "/home/u/models");
    EXPECT_TRUE(settings.Read("LiveRebuild", false)) << "one file for every setting";

    // The same value again leaves the file as it is; another value is written.
    wxFileName file(settings.File());
    const wxDateTime past(1, wxDateTime::Jan, 2020);
    ASSERT_TRUE(file.SetTimes(nullptr, &past, nullptr));
    ASSERT_TRUE(settings.Change("LiveRebuild", true));
    ASSERT_TRUE(settings.Change("Folders/Models", wxString("/home/u/models")));
    EXPECT_EQ(file.GetModificationTime(), past);
    ASSERT_TRUE(settings.Change("LiveRebuild", false));
    EXPECT_NE(file.GetModificationTime(), past);
    EXPECT_FALSE(settings.Read("LiveRebuild", true));
}

}  // namespace
