#pragma once
// One leaderboard row. The picture lives only in its row: every fetch downloads it again.
#include <memory>
#include <string>

#include "engine/render/Texture2D.h"

class FBUserData {
public:
    std::string id;
    std::string name;
    // -1: unranked, shown as "-".
    int rank = 0;
    // 0 is shown as "-".
    int score = 0;
    std::string picUrl;
    std::shared_ptr<engine::Texture2D> profile_pic;

    bool IsMinor() const { return name == "Me"; }
};
