#pragma once
// One-time rewrite of the protected entries of earlier versions into the plain form, marked by
// "FirstTimeLaunch". The save data's start step runs it last, on every start. A launch without the
// deployed legacy password or without the cipher migrates nothing and marks nothing.
class LegacyPrefsMigration {
public:
    static constexpr const char* MarkerKey = "FirstTimeLaunch";

    static void SecurePlayerprefToPlayerPref();
};
