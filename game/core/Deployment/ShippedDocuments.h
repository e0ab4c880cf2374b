#pragma once
// Re-keys the remote-configuration documents shipped in a data folder: the build ships them encrypted
// under the test key and IV, a deployment needs them under its own pair. Documents that are plain JSON
// are copied as they are.
#include <string>

class ShippedDocuments {
public:
    // The documents' folder inside a data folder.
    static constexpr const char* Folder = "MorvantaGamesData/game_variable_api_files";

    struct KeyPair {
        std::string key; // 32 ASCII characters
        std::string iv;  // 16 ASCII characters
    };

    // Copies the data folder `source` to `target` (which must not exist yet), with every encrypted
    // document decrypted under `from` and encrypted again under `to`. All or nothing: on any failure
    // (logged, naming the file) `target` is not created. Keys are never logged.
    static bool Reencrypt(const std::string& source, const std::string& target, const KeyPair& from,
                          const KeyPair& to);
};
