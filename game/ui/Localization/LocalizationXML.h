#pragma once
// The two dictionaries of interface texts by label id, English and the second-language slot, read
// from the "Localization" text resource when the component wakes on the main scene. They belong to
// the running launch (each Runtime is one) and are never cleared: waking again (the scene loaded a
// second time) finds every id already there, logs it and keeps the first texts.
#include <map>
#include <string>

#include "engine/Component.h"

class LocalizationXML : public engine::Component {
public:
    using Dictionary = std::map<std::string, std::string, std::less<>>;

    static Dictionary& English_Dic();
    static Dictionary& Arabic_Dic();
    static bool isXMLDone();

    // Reads every <Localization> element (ID, EnglishID, ArabicID) into the dictionaries; a repeated
    // id is logged and keeps its first texts. A missing or unreadable resource leaves isXMLDone false.
    static void ReadXMLData();

    void awake() override { ReadXMLData(); }
};
