#pragma once
// The result screen's run coins and tokens counting up over one second after a reward video. Each
// count needs the component enabled again (which resets it) and StartAnimation; the target is read
// anew every frame, so a reward doubled mid-count still ends on its new value.
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"

class DataManager;

class RollingAnimation : public engine::Component {
public:
    float score = 0;           // the target when the count was set up
    float scoreMultiplier = 0; // the value shown

    void start() override;
    void onEnable() override;
    void StartAnimation();

protected:
    virtual int target(const DataManager& data) const = 0;
    virtual float& elapsed() = 0;
    virtual std::string_view what() const = 0;

private:
    engine::Routine DelayedStartAnimation();
    int currentTarget() const;
};

class CoinsRollingAnimation : public RollingAnimation {
public:
    float CoinAnimationTime = 0;

protected:
    int target(const DataManager& data) const override;
    float& elapsed() override { return CoinAnimationTime; }
    std::string_view what() const override { return "CoinsRollingAnimation"; }
};

class GemsRollingAnimation : public RollingAnimation {
public:
    float GemsAnimationTime = 0;

protected:
    int target(const DataManager& data) const override;
    float& elapsed() override { return GemsAnimationTime; }
    std::string_view what() const override { return "GemsRollingAnimation"; }
};
