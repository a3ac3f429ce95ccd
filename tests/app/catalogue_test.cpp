// The Japanese message catalogue as the build compiled it.

#include <gtest/gtest.h>
#include <wx/translation.h>

namespace {

class Catalogue : public testing::Test {
protected:
    static const wxString* Translate(wxLanguage language, const char* text)
    {
        static bool prefixAdded = false;
        if (!prefixAdded) {
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(LUMORA_CATALOGUE_DIR);
            prefixAdded = true;
        }
        wxTranslations translations;
        translations.SetLanguage(language);
        translations.AddCatalog("Lumora");
        const wxString* found = translations.GetTranslatedString(text);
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
        {"File(&F)", "ファイル(&F)"}, {"Edit(&E)", "編集(&E)"}, {"Help(&H)", "ヘルプ(&H)"}, {"View(&V)", "表示(&V)"}, {"Reset view", "視点をリセット"},
        {"New Script", "新規スクリプト"}, {"Open Script", "スクリプトを開く"},
        {"Save Script", "スクリプトを保存"}, {"Save Script As", "名前を付けてスクリプトを保存"},
        {"Search", "検索"}, {"Goto line", "指定行へ移動"}, {"Home", "ホーム"}, {"Texture", "テクスチャ"},
        {"Object", "オブジェクト"}, {"About", "Lumora について"}, {"line:", "行:"}, {"line number", "行番号"},
        {"Open Shader File", "シェーダーファイルを開く"}, {"Save Script File", "スクリプトファイルを保存"},
        {"Sphere", "球"}, {"Cube", "立方体"}, {"Plane", "平面"},
    };
    for (const Case& c : cases) {
        const wxString* translated = Translate(wxLANGUAGE_JAPANESE, c.english);
        ASSERT_NE(translated, nullptr) << c.english;
        EXPECT_EQ(*translated, wxString::FromUTF8(c.japanese)) << c.english;
    }
}

TEST_F(Catalogue, OtherLanguagesStayEnglish)
{
    EXPECT_EQ(Translate(wxLANGUAGE_FRENCH, "File(&F)"), nullptr);
    EXPECT_EQ(Translate(wxLANGUAGE_ENGLISH_US, "Search"), nullptr);
}

}  // namespace
