// The Japanese message catalogue as the build compiled it, and the texts of the window it
// must cover.

#include <vector>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/toolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "support/GuiTestMain.h"

namespace {

// The fixture's Translate builds a fresh wxTranslations for one language, adds the program's
// catalogue, and looks up a single text, giving null when the catalogue has no entry for it.
class Catalogue : public testing::Test {
protected:
    static const wxString* Translate(wxLanguage language, const char* text)
    {
        // The lookup path prefix is global to wxFileTranslationsLoader. The flag adds it once per
        // process, before any catalogue is loaded, so later calls do not add it again.
        static bool prefixAdded = false;
        if (!prefixAdded) {
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(LUMORA_CATALOGUE_DIR);
            prefixAdded = true;
        }
        wxTranslations translations;
        translations.SetLanguage(language);
        translations.AddCatalog("Lumora");
        const wxString* found = translations.GetTranslatedString(text);
        // The translations object is local and ends at return, so the found text is copied into
        // s_last and its address is returned. Each call overwrites the previous result, so a
        // caller must read it before calling again.
        s_last = found ? *found : wxString();
        return found ? &s_last : nullptr;
    }
    static inline wxString s_last;
};

TEST_F(Catalogue, JapaneseHasEveryLabel)
{
    struct Case {
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        {"File(&F)", "ファイル(&F)"},
        {"Edit(&E)", "編集(&E)"},
        {"Help(&H)", "ヘルプ(&H)"},
        {"View(&V)", "表示(&V)"},
        {"Reset view", "視点をリセット"},
        {"New Script", "新規スクリプト"},
        {"Open Script", "スクリプトを開く"},
        {"Save Script", "スクリプトを保存"},
        {"Save Script As", "名前を付けてスクリプトを保存"},
        {"Search", "検索"},
        {"Goto line", "指定行へ移動"},
        {"Home", "ホーム"},
        {"Texture", "テクスチャ"},
        {"Object", "オブジェクト"},
        {"About", "Lumora について"},
        {"line:", "行:"},
        {"line number", "行番号"},
        {"Open Shader File", "シェーダーファイルを開く"},
        {"Save Script File", "スクリプトファイルを保存"},
        {"Sphere", "球"},
        {"Cube", "立方体"},
        {"Plane", "平面"},
        {"Disable", "無効"},
        {"Back", "背面"},
        {"Front", "前面"},
        {"Parameters", "パラメーター"},
        {"&Quit", "終了(&Q)"},
        {"&About", "Lumora について(&A)"},
        {"Vertex", "頂点"},
        {"Geometry", "ジオメトリ"},
        {"Fragment", "フラグメント"},
        {"Draw through the shaders", "シェーダーで描画"},
        {"Rebuild the shaders", "シェーダーを再ビルド"},
        {"Texturing on or off", "テクスチャの使用を切り替え"},
        {"Clear both textures", "両方のテクスチャを消去"},
        {"Image for texture 0", "テクスチャ 0 の画像"},
        {"Image for texture 1", "テクスチャ 1 の画像"},
        {"Test object", "テストオブジェクト"},
        {"Open a model", "モデルを開く"},
        {"Face culling", "面カリング"},
        {"Clear this editor", "このエディターを空にする"},
        {"Open a file into this editor", "このエディターにファイルを開く"},
        {"Save this editor's file", "このエディターのファイルを保存"},
        {"Save this editor as a new file", "このエディターを新しいファイルに保存"},
    };
    // Each English text is looked up as the catalogue's key and must map to exactly its Japanese
    // text; ASSERT_NE stops at the first missing entry, before it would be dereferenced.
    for (const Case& c : cases) {
        const wxString* translated = Translate(wxLANGUAGE_JAPANESE, c.english);
        ASSERT_NE(translated, nullptr) << c.english;
        // The literals are UTF-8 bytes, so the expected text is decoded with FromUTF8 rather than
        // read in the locale's encoding.
        EXPECT_EQ(*translated, wxString::FromUTF8(c.japanese)) << c.english;
    }
}

// The English texts the window shows where it can be read (this process loads no
// catalogue): menu titles and items, the tools' help, the editors' stage labels and the
// parameter label. Each must have a Japanese entry, or it stays English there.
std::vector<wxString> TextsOfTheWindow(FrameMain_cls* frame)
{
    std::vector<wxString> texts;
    const wxMenuBar* menus = frame->GetMenuBar();
    for (size_t i = 0; i < menus->GetMenuCount(); ++i) {
        texts.push_back(menus->GetMenuLabel(i));
        for (const wxMenuItem* item : menus->GetMenu(i)->GetMenuItems())
            if (!item->IsSeparator())
                texts.push_back(item->GetItemLabel().BeforeFirst('\t'));  // the accelerator is not translated
    }
    std::vector<wxRibbonToolBar*> bars;
    for (int id : {ID_TOOLBAR_HOME, ID_TOOLBAR_TEXTURE, ID_TOOLBAR_OBJECT})
        bars.push_back(wxDynamicCast(frame->ribbonBar->FindWindow(id), wxRibbonToolBar));
    for (int stage = 0; stage < 3; ++stage) {
        ShaderTextCtrl_cls* editor = frame->editorPanel->Editor(stage);
        // Each editor has its own toolbar under the same ID_TOOLBAR_HOME id; searching inside the
        // editor finds that one and not the main ribbon's.
        bars.push_back(wxDynamicCast(editor->FindWindow(ID_TOOLBAR_HOME), wxRibbonToolBar));
        const wxWindow* label = editor->FindWindow("stageLabel");
        // Without a stageLabel window, a placeholder naming the stage is pushed instead. It has no
        // translation, so the coverage test fails and names the editor.
        texts.push_back(label ? label->GetLabel() : wxString("(the stage label of editor ") << stage << ")");
    }
    for (wxRibbonToolBar* bar : bars)
        for (int id : AllCommandIds())
            if (bar->FindById(id))
                texts.push_back(bar->GetToolHelpString(id));
    // Only the direct children of the editor panel that are wxStaticText are taken.
    for (const wxWindow* child : frame->editorPanel->GetChildren())
        if (child->IsKindOf(wxCLASSINFO(wxStaticText)))
            texts.push_back(child->GetLabel());
    // What the parameter fields and colour swatches say they are.
    for (const wxWindow* field : frame->editorPanel->parameterFields)
        texts.push_back(field->GetToolTipText());
    for (wxColourPickerCtrl* picker : frame->editorPanel->colourPickers)
        texts.push_back(picker->GetPickerCtrl()->GetToolTipText());
    return texts;
}

TEST_F(Catalogue, JapaneseCoversEveryTextOfTheWindow)
{
    const std::vector<wxString> texts = TextsOfTheWindow(TestFrame());
    // The lower bound catches a walk that finds nothing, which would otherwise let the loop below
    // pass with no checks.
    EXPECT_GE(texts.size(), 40u) << "menus, tools, stage labels: the walk missed some";
    for (const wxString& text : texts)
        EXPECT_NE(Translate(wxLANGUAGE_JAPANESE, text.utf8_str()), nullptr) << "no Japanese for \"" << text << "\"";
}

// Japanese has one form for every count; each counted text must reach it by its English
// singular whatever the count.
TEST_F(Catalogue, JapaneseCountsHaveTheirOneForm)
{
    // Called only so that the lookup path gets added. A separate wxTranslations follows because
    // Translate has no count argument.
    Translate(wxLANGUAGE_JAPANESE, "File(&F)");  // adds the lookup path
    wxTranslations translations;
    translations.SetLanguage(wxLANGUAGE_JAPANESE);
    translations.AddCatalog("Lumora");
    const struct {
        const char* singular;
        const char* japanese;
    } cases[] = {{"%zu vertex", "頂点 %zu"}, {"%zu polygon", "ポリゴン %zu"}};
    for (const auto& c : cases) {
        for (unsigned n : {1u, 2u, 5u}) {
            // With a count, the lookup picks a plural form by the catalogue's plural rule.
            // Japanese has one form, so 1, 2 and 5 must all reach the same text through the
            // English singular.
            const wxString* found = translations.GetTranslatedString(c.singular, n);
            ASSERT_NE(found, nullptr) << c.singular << " for " << n;
            EXPECT_EQ(*found, wxString::FromUTF8(c.japanese)) << c.singular << " for " << n;
        }
    }
}

TEST_F(Catalogue, OtherLanguagesStayEnglish)
{
    // No catalogue exists for these languages, so the lookup fails and the English text stays as
    // it is.
    EXPECT_EQ(Translate(wxLANGUAGE_FRENCH, "File(&F)"), nullptr);
    EXPECT_EQ(Translate(wxLANGUAGE_ENGLISH_US, "Search"), nullptr);
}

}  // namespace
