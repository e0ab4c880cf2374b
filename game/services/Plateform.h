#pragma once
// The platforms the service layer knows; the numbers are stored and sent, so they never change.
enum class Plateform { None = 0, Android = 1, IOS = 2, Amazon = 3, TVOS_IOS = 4, TIZEN = 5 };

// The enumerator's name, as log lines print it ("Android"); empty text for an unknown value.
inline const char* PlateformName(Plateform plateform) {
    switch (plateform) {
    case Plateform::None:
        return "None";
    case Plateform::Android:
        return "Android";
    case Plateform::IOS:
        return "IOS";
    case Plateform::Amazon:
        return "Amazon";
    case Plateform::TVOS_IOS:
        return "TVOS_IOS";
    case Plateform::TIZEN:
        return "TIZEN";
    }
    return "";
}
