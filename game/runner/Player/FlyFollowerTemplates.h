#pragma once
// The flight followers of the main scene, read from one data file: each entry is a template whose
// object carries an Animator (states for the "FlyRight" and "FlyLeft" triggers) and one follower
// component. A refused file is logged and the scene runs without followers.
#include <string>
#include <string_view>
#include <vector>

#include "runner/Player/FlyFollowerProfile.h"

class FlyFollowerTemplates {
public:
    static constexpr std::string_view FileName = "Runner/Followers.json";

    // The follower kinds the file may use; idempotent.
    static void DefineKinds();
    // The profiles of the text (without animators yet); empty with the reason in error when refused.
    static std::vector<FlyFollowerProfile> Read(std::string_view json, std::string& error);
    // Builds the shipped followers by the hero; each profile then holds its follower's animator.
    static std::vector<FlyFollowerProfile> BuildScene();
};
