/*
 * Builds a copy of a data folder in which the encrypted documents are sealed under another key
 * pair. Reencrypt checks its arguments, copies the folder to a temporary neighbour of the target,
 * hands each regular file among the documents to reencryptOne, and renames the copy as its last
 * step. The first failure ends the walk and leads to the clean-up at the end, which removes the
 * temporary folder.
 */
#include "core/Deployment/ShippedDocuments.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Json.h"
#include "engine/Log.h"
#include "services/Utils/CryptoUtil.h"

namespace fs = std::filesystem;

namespace {

const std::string kPrefix = "ShippedDocuments->>Reencrypt->>";

// An empty file gives an empty text; nullopt is kept for a file that cannot be opened or read.
std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Flushed before the state is tested, because a full disk may show only when the buffer is written
// out.
bool writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Read as the game reads it, so a document the game would refuse is not passed on as JSON.
bool isJson(std::string_view text) {
    return !engine::parseJson(text).is_discarded();
}

// One document of the copy; false (logged) when it is neither plain JSON nor encrypted under `from`.
bool reencryptOne(const fs::path& path, const std::string& name, const ShippedDocuments::KeyPair& from,
                  const ShippedDocuments::KeyPair& to, int& rekeyed) {
    const std::optional<std::string> text = readFile(path);
    if (!text) {
        engine::Log::error(kPrefix + name + " could not be read");
        return false;
    }
    if (isJson(*text)) {
        engine::Log::info(kPrefix + name + ": plain JSON, copied as it is");
        return true;
    }
    // Decrypting with the wrong pair usually breaks the PKCS7 padding but can pass by chance, so
    // the result must also parse as JSON before it is accepted.
    const std::optional<std::string> plain =
        CryptoUtil::DecryptData(trimmed(*text), from.key, from.iv, PaddingMode::PKCS7);
    if (!plain || !isJson(*plain)) {
        engine::Log::error(kPrefix + name + " is neither JSON nor a document encrypted under the source key");
        return false;
    }
    const std::optional<std::string> sealed =
        CryptoUtil::EncryptData(*plain, to.key, to.iv, PaddingMode::PKCS7);
    if (!sealed || !writeFile(path, *sealed)) {
        engine::Log::error(kPrefix + name + " could not be encrypted again");
        return false;
    }
    engine::Log::info(kPrefix + name + ": encrypted under the deployed key");
    ++rekeyed;
    return true;
}

} // namespace

bool ShippedDocuments::Reencrypt(const std::string& source, const std::string& target, const KeyPair& from,
                                 const KeyPair& to) {
    std::error_code ec;
    if (from.key.size() != 32 || from.iv.size() != 16 || to.key.size() != 32 || to.iv.size() != 16) {
        engine::Log::error(kPrefix + "a key of 32 and an IV of 16 characters are needed");
        return false;
    }
    if (!fs::is_directory(fs::path(source) / Folder, ec)) {
        engine::Log::error(kPrefix + source + " is not a data folder (no " + Folder + ")");
        return false;
    }
    if (fs::exists(target, ec)) {
        engine::Log::error(kPrefix + target + " already exists; name a new folder");
        return false;
    }
    // Built beside the target and renamed at the end, so a failure leaves no half-keyed folder.
    const fs::path partial = fs::path(target).string() + ".partial-" + std::to_string(::getpid());
    // A folder left by a stopped run with the same process id would make the copy fail on files
    // that already exist.
    fs::remove_all(partial, ec);
    fs::copy(source, partial, fs::copy_options::recursive, ec);
    bool ok = !ec;
    if (!ok) engine::Log::error(kPrefix + source + " could not be copied: " + ec.message());

    int rekeyed = 0;
    if (ok) {
        const fs::path documents = partial / Folder;
        // A failed increment turns the iterator into the end one, so only ec, tested after the
        // loop, tells a broken listing from a finished one.
        for (fs::recursive_directory_iterator it(documents, ec), end; ok && !ec && it != end;
             it.increment(ec)) {
            // Kept apart from ec, which the loop condition reads as the state of the listing.
            std::error_code typeEc;
            if (!it->is_regular_file(typeEc)) continue;
            // Relative to the copy, so the log does not show the temporary folder's name.
            const std::string name = fs::relative(it->path(), partial, typeEc).string();
            ok = reencryptOne(it->path(), name, from, to, rekeyed);
        }
        if (ec) {
            engine::Log::error(kPrefix + "the documents could not be listed: " + ec.message());
            ok = false;
        }
    }
    if (ok) {
        fs::rename(partial, target, ec);
        if (ec) engine::Log::error(kPrefix + target + " could not be created: " + ec.message());
        ok = !ec;
    }
    if (!ok) {
        // Reusing ec loses nothing, as the failure has been logged by now.
        fs::remove_all(partial, ec);
        return false;
    }
    // A count of 0 is still a success: every document was plain JSON.
    engine::Log::info(kPrefix + std::to_string(rekeyed) + " documents encrypted under the deployed key in " +
                      target);
    return true;
}
