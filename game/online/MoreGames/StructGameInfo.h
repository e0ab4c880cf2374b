#pragma once
// One promoted game as the news feed's call-of-action text describes it, with the pictures the
// manager loads for it. A key the text leaves out keeps its default (false, 0, "", clear colour).
#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/render/Texture2D.h"

namespace VXMoreGames {

class StructGameInfo {
public:
    std::string m_GameName;
    bool m_bOverrideIconImage = false;
    std::string m_IconImageName;
    bool m_bOverrideBannerImage = false;
    std::string m_BannerImageName;
    bool m_bShowAd = false;
    std::string m_AppleStoreLink;
    std::string m_GooglePlayStoreLink;
    std::string m_AmazonStoreLink;
    std::string m_SamsungStoreLink;
    int m_GameId = 0;
    std::string m_DownloadBtnTxt;
    engine::Color m_DownloadBtnColor = engine::Color::clear();
    engine::Color m_DownloadBtnTxtColor = engine::Color::clear();
    engine::Color m_ArrowColor = engine::Color::clear();
    engine::Color m_DotSelectedColor = engine::Color::clear();
    engine::Color m_DotUnSelectedColor = engine::Color::clear();
    engine::Color m_CloseBtnColor = engine::Color::clear();

    // The feed entry's position.
    int Index = 0;
    std::shared_ptr<engine::Texture2D> m_Image;
    std::shared_ptr<engine::Texture2D> m_Icon;

    bool bOverrideIconImage() const { return m_bOverrideIconImage; }
    bool bOverrideBannerImage() const { return m_bOverrideBannerImage; }
    const std::string& IconImageName() const { return m_IconImageName; }
    const std::string& BannerImageName() const { return m_BannerImageName; }
    bool bShowAdImage() const { return m_bShowAd; }
    const std::string& StoerURL() const { return m_GooglePlayStoreLink; }
    int GameId() const { return m_GameId; }
    const std::string& DownloadBtnTxt() const { return m_DownloadBtnTxt; }
    engine::Color DownloadBtnColor() const { return m_DownloadBtnColor; }
    engine::Color DownloadBtnTxtColor() const { return m_DownloadBtnTxtColor; }
    engine::Color ArrowColor() const { return m_ArrowColor; }
    engine::Color DotSelectedColor() const { return m_DotSelectedColor; }
    engine::Color DotUnSelectedColor() const { return m_DotUnSelectedColor; }
    engine::Color CloseBtnColor() const { return m_CloseBtnColor; }

    // Nothing, with the reason in error, when the text is not a JSON object or a known key holds the
    // wrong type.
    static std::optional<StructGameInfo> FromJson(std::string_view text, std::string& error);
    // The record's JSON form, as FromJson reads it (the pictures and Index are not part of it).
    std::string ToJson() const;
};

// Writes text to path, making its folders; false when it cannot. For the authoring commands.
bool WriteAuthoredFile(const std::string& path, const std::string& text);

} // namespace VXMoreGames
