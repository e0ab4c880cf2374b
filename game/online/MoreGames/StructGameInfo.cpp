/*
 * Turns promoted-game records into JSON text and back, and writes the authored list to disk.
 * FromJson parses the text and hands each known key to a Read overload, which checks the type and
 * fills the field; the first bad value ends the whole read. GameJson is the opposite direction and
 * serves both the single record and the saved list. The key names appear once in each direction,
 * so a new field has to be added to both.
 */
#include "online/MoreGames/StructGameInfo.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Json.h"
#include "online/MoreGames/GameInfoSo.h"

namespace VXMoreGames {

namespace {

using Json = nlohmann::json;

// Carries the reason from a Read overload straight to the catch in FromJson, so the calls there
// need no check of their own. It does not leave this file.
struct ReadError {
    std::string text;
};

void Read(const Json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    // A missing key and an explicit null are treated alike: out is not touched and keeps the
    // default it came with. The other overloads do the same.
    if (it == j.end() || it->is_null()) return;
    if (!it->is_string()) throw ReadError{std::string(key) + ": expected a text"};
    out = it->get<std::string>();
}

void Read(const Json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_boolean()) throw ReadError{std::string(key) + ": expected true or false"};
    out = it->get<bool>();
}

void Read(const Json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // A number written with a fraction part, such as 5.0, is refused too, because the parser
    // stores it as floating point.
    if (!it->is_number_integer()) throw ReadError{std::string(key) + ": expected a whole number"};
    const auto v = it->get<std::int64_t>();
    // Read as 64 bits first so that the range can be tested: 3000000000 is reported as out of
    // range instead of turning into some other int.
    if (v < INT32_MIN || v > INT32_MAX) throw ReadError{std::string(key) + ": out of range"};
    out = static_cast<int>(v);
}

void Read(const Json& j, const char* key, engine::Color& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_object()) throw ReadError{std::string(key) + ": expected a colour object"};
    // Channels the object leaves out keep the clear colour's value, not the one out had before. So
    // {"r": 1} without "a" stays fully transparent.
    engine::Color c = engine::Color::clear();
    float* channels[] = {&c.r, &c.g, &c.b, &c.a};
    const char* names[] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        auto ch = it->find(names[i]);
        if (ch == it->end()) continue;
        if (!ch->is_number()) throw ReadError{std::string(key) + "." + names[i] + ": expected a number"};
        const double v = ch->get<double>();
        // Out-of-range channels would be drawn clamped anyway.
        *channels[i] = static_cast<float>(v < 0 ? 0 : v > 1 ? 1 : v);
    }
    // Assigned only after every channel has passed, so a bad channel leaves out unchanged.
    out = c;
}

} // namespace

std::optional<StructGameInfo> StructGameInfo::FromJson(std::string_view text, std::string& error) {
    const Json j = engine::parseJson<Json>(text, &error);
    if (j.is_discarded()) return std::nullopt;
    if (!j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    StructGameInfo g;
    // The member's type picks the overload, so changing a field's type in the struct also changes
    // which JSON values are accepted for its key. Unknown keys are ignored.
    try {
        Read(j, "m_GameName", g.m_GameName);
        Read(j, "m_bOverrideIconImage", g.m_bOverrideIconImage);
        Read(j, "m_IconImageName", g.m_IconImageName);
        Read(j, "m_bOverrideBannerImage", g.m_bOverrideBannerImage);
        Read(j, "m_BannerImageName", g.m_BannerImageName);
        Read(j, "m_bShowAd", g.m_bShowAd);
        Read(j, "m_AppleStoreLink", g.m_AppleStoreLink);
        Read(j, "m_GooglePlayStoreLink", g.m_GooglePlayStoreLink);
        Read(j, "m_AmazonStoreLink", g.m_AmazonStoreLink);
        Read(j, "m_SamsungStoreLink", g.m_SamsungStoreLink);
        Read(j, "m_GameId", g.m_GameId);
        Read(j, "m_DownloadBtnTxt", g.m_DownloadBtnTxt);
        Read(j, "m_DownloadBtnColor", g.m_DownloadBtnColor);
        Read(j, "m_DownloadBtnTxtColor", g.m_DownloadBtnTxtColor);
        Read(j, "m_ArrowColor", g.m_ArrowColor);
        Read(j, "m_DotSelectedColor", g.m_DotSelectedColor);
        Read(j, "m_DotUnSelectedColor", g.m_DotUnSelectedColor);
        Read(j, "m_CloseBtnColor", g.m_CloseBtnColor);
    } catch (const ReadError& e) {
        error = e.text;
        // The partly filled record is dropped; a caller gets a whole record or none.
        return std::nullopt;
    }
    return g;
}

namespace {

nlohmann::ordered_json ColorJson(engine::Color c) {
    // Channels are widened to double, so 0.1f is written as 0.10000000149011612; reading it back
    // and narrowing gives the same float.
    return {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}

nlohmann::ordered_json GameJson(const StructGameInfo& g) {
    // A braced list of pairs that each begin with a string becomes an object, and ordered_json
    // keeps the keys in the order written here.
    return {{"m_GameName", g.m_GameName},
            {"m_bOverrideIconImage", g.m_bOverrideIconImage},
            {"m_IconImageName", g.m_IconImageName},
            {"m_bOverrideBannerImage", g.m_bOverrideBannerImage},
            {"m_BannerImageName", g.m_BannerImageName},
            {"m_bShowAd", g.m_bShowAd},
            {"m_AppleStoreLink", g.m_AppleStoreLink},
            {"m_GooglePlayStoreLink", g.m_GooglePlayStoreLink},
            {"m_AmazonStoreLink", g.m_AmazonStoreLink},
            {"m_SamsungStoreLink", g.m_SamsungStoreLink},
            {"m_GameId", g.m_GameId},
            {"m_DownloadBtnTxt", g.m_DownloadBtnTxt},
            {"m_DownloadBtnColor", ColorJson(g.m_DownloadBtnColor)},
            {"m_DownloadBtnTxtColor", ColorJson(g.m_DownloadBtnTxtColor)},
            {"m_ArrowColor", ColorJson(g.m_ArrowColor)},
            {"m_DotSelectedColor", ColorJson(g.m_DotSelectedColor)},
            {"m_DotUnSelectedColor", ColorJson(g.m_DotUnSelectedColor)},
            {"m_CloseBtnColor", ColorJson(g.m_CloseBtnColor)}};
}

} // namespace

std::string StructGameInfo::ToJson() const {
    // dump throws when a text field is not valid UTF-8.
    return GameJson(*this).dump();
}

bool WriteAuthoredFile(const std::string& path, const std::string& text) {
    std::error_code ec;
    // The error code is there to keep this from throwing and is not examined: if the folder could
    // not be made, opening the file fails and the result is false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the test brings out write errors that would otherwise stay hidden in the
    // stream's buffer.
    return static_cast<bool>(out.flush());
}

bool GameInfoSo::SaveToJson(const std::string& configFolder) const {
    // Created as an array explicitly, so that an empty list is saved as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const StructGameInfo& g : GameInfoList) list.push_back(GameJson(g));
    const nlohmann::ordered_json doc = {{"GameInfoList", list}};
    return WriteAuthoredFile(configFolder + "/MoreGames/MoreGameInfo.txt", doc.dump(2));
}

} // namespace VXMoreGames
