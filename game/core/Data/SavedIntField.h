#pragma once
// A whole-number field that other parts read and change directly and whose every change also
// reaches its entry of the preference store at once, so a phone that kills the game in the
// background, without a destroy step, keeps it. Writes go to the in-memory store only; committing
// that store to disk is the save data's business.
#include "core/Data/SaveDataPrefs.h"
#include "engine/Prefs.h"

class SavedIntField {
public:
    explicit SavedIntField(const char* key) : key_(key) {}
    SavedIntField(const SavedIntField&) = delete;
    SavedIntField& operator=(const SavedIntField&) = delete;

    operator int() const { return value_; }
    int value() const { return value_; }
    const char* key() const { return key_; }

    SavedIntField& operator=(int value) {
        value_ = value;
        write();
        return *this;
    }
    SavedIntField& operator+=(int amount) { return *this = SaveDataPrefs::Sum(value_, amount); }
    SavedIntField& operator-=(int amount) {
        return *this = SaveDataPrefs::Sum(value_, -static_cast<long long>(amount));
    }
    SavedIntField& operator++() { return *this += 1; }
    int operator++(int) {
        const int before = value_;
        *this += 1;
        return before;
    }

    // Takes the stored value (or the fallback) without writing.
    void load(int fallback = 0) { value_ = engine::Prefs::getInt(key_, fallback); }
    void write() const { engine::Prefs::setInt(key_, value_); }

private:
    const char* key_;
    int value_ = 0;
};
