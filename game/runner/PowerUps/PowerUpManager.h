#pragma once
// The power-ups of a run, published when it wakes: one slot for the ordinary power-up and one for the
// special item spent from the in-run panel. Each slot's timer is a routine started by name, so that
// stopping it by name stops whichever instance runs. The ordinary timer is stopped on pause and
// restarted with what was left (activePowerUpData); the special timer counts only unpaused frames.
// The hero's own reactions to a power-up belong to the hero; this decides only when they start and end.
#include "core/Utils/CoroutineData.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "runner/PowerUps/PowerUpTypes.h"
#include "runner/PowerUps/SpecialPowerUpTypes.h"
#include "services/EventList.h"

class DataManager;
class GameManager;
class PlayerController;

class PowerUpManager : public engine::Component {
public:
    static inline engine::Handle<PowerUpManager> instance;

    PowerUpTypes activePowerUp = PowerUpTypes::None;
    SpecialPowerUpTypes activeSpecialPowerUp = SpecialPowerUpTypes::None;
    CoroutineData activePowerUpData;
    CoroutineData activeSpecialPowerUpData;
    float headStartDuration = 5;
    float megaHeadStartDuration = 10;
    float revivePowerUpDuration = 2.1f;
    // Seconds before a head start ends at which obstacles come back; recomputed from the horizon at
    // the start step.
    float respawnOriginalOffset = 1.8f;
    int activePowerUpData_distance = 0;
    float startDistance = 0;
    // Index and level of the special model running.
    int selection = 0;
    int currentLevel = 0;
    // The ordinary timer counts; false once a pause froze it.
    bool m_pauseCheck = true;

    engine::Handle<GameManager> gameManager;
    engine::Handle<DataManager> dataManager;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void activatePowerUp(PowerUpTypes type);
    void activatePowerUpHeadStart(PowerUpTypes type, int distance);
    void deactivatePowerUpHeadStart();
    void deactivatePowerUp();
    void StopPowerUps();
    void reset();
    bool isPowerUpActive(PowerUpTypes powerUpType) const { return activePowerUp == powerUpType; }
    PowerUpTypes getActivePowerUp() const { return activePowerUp; }
    void gamePaused(bool paused);

    void ActivateSpecialPowerUp(SpecialPowerUpTypes type);
    void DeactivateSpecialPowerUp();
    void StopSpecialPowerUps();

    // Whether the ordinary slot holds what a running special head start wrote into it, which no
    // pickup may end as if it were its own.
    bool holdsSpecialHeadStart() const;

private:
    void emptySlot(PowerUpTypes type);
    engine::Routine runPowerUp();
    engine::Routine PowerupOverAction();
    engine::Routine RunSpecialPowerUp();
    // The ordinary slot's end steps; blinkOut false leaves out the blink-out, for a special power-up
    // that takes over the slot.
    void endPowerUp(bool blinkOut);
    // Ends whatever the ordinary slot holds before a special power-up takes it over.
    void endOrdinaryForSpecial();
    void landingSteps();
    float ordinaryDuration(PowerUpTypes type);
    float blinkTime() const;
    PlayerController* hero() const;
    GameManager* game() const;
    DataManager* data() const;

    EventList<bool>::Token pauseToken_ = 0;
    engine::Handle<GameManager> pauseOwner_;
};
