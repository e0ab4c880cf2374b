#include "store/UpgradeData.h"

#include "store/UpgradeXMLReader.h"

void UpgradeData::awake() {
    instance = this;
    upgradeDataItem.assign(ROWS, UpgradeDataItem());
    UpgradeXMLReader::ReadUpgradesXML();
}

void UpgradeData::onDestroy() {
    if (instance == this) instance.reset();
}

void UpgradeData::ShowUpgradeData() {
    startRoutine("ShowUpgradeData", ShowUpgradeDataRoutine());
}

engine::Routine UpgradeData::ShowUpgradeDataRoutine() {
    co_await engine::nextFrame();
    for (UpgradeDataItem& record : upgradeDataItem) record.SetCurrentUpgradeLevel();
}

int UpgradeData::UpgradeRowOf(PowerUpTypes type) {
    switch (type) {
    case PowerUpTypes::CoinMagnet:
        return 0;
    case PowerUpTypes::DoubleCoin:
        return 1;
    case PowerUpTypes::Invincibility:
        return 2;
    case PowerUpTypes::SpeedIncrease:
        return 3;
    case PowerUpTypes::JetPack:
        return 4;
    default:
        return -1;
    }
}
