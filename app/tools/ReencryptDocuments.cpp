// Writes a deployment's data folder: a copy of the shipped one whose encrypted remote-configuration
// documents are under the deployed AES key and IV instead of the built-in test pair.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/Deployment/DeploymentSettings.h"
#include "core/Deployment/ShippedDocuments.h"
#include "services/VXPluginsSettings.h"

namespace {

const char* kUsage =
    "usage: reencrypt-documents --data DIR --out DIR [--deploy-settings FILE] [--from FILE]\n"
    "  --data DIR             the data folder to start from (its documents under the --from pair)\n"
    "  --out DIR              the new data folder to write; must not exist yet\n"
    "  --deploy-settings FILE the deployment settings with the new serverCryptoKey and serverIV\n"
    "                         (default: $RUNNER_DEPLOY_SETTINGS)\n"
    "  --from FILE            settings with the pair the documents are under now (default: the\n"
    "                         built-in test pair)\n";

// The pair a settings file sets; nothing unless it sets both, and validly.
std::optional<ShippedDocuments::KeyPair> pairFrom(const std::string& path) {
    // The settings are shared by the whole program. Without this reset, values loaded for --from
    // would still be there when the deployment's file is read.
    VXPluginsSettings::Set(VXPluginsSettings{});
    // Load's list of names is what tells a pair set by the file from the built-in one, since the
    // settings hold a pair either way.
    const std::vector<std::string> set = DeploymentSettings::Load(path);
    auto has = [&](const char* key) {
        for (const std::string& name : set)
            if (name == key) return true;
        return false;
    };
    // Both are required, because a file with only a new key would otherwise be combined with the
    // built-in IV.
    if (!has(DeploymentSettings::KEY_SERVER_CRYPTO_KEY) || !has(DeploymentSettings::KEY_SERVER_IV)) {
        std::fprintf(stderr, "reencrypt-documents: %s sets no valid %s and %s\n", path.c_str(),
                     DeploymentSettings::KEY_SERVER_CRYPTO_KEY, DeploymentSettings::KEY_SERVER_IV);
        return std::nullopt;
    }
    const VXPluginsSettings settings = VXPluginsSettings::Get();
    return ShippedDocuments::KeyPair{settings.serverCryptoKey, settings.serverIV};
}

} // namespace

// Exits with 0 when the folder is written or help was asked for, 2 for a bad command line, and 1
// when a pair is missing or the rewriting fails.
int main(int argc, char** argv) {
    std::optional<std::string> data, out, deploy, from;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Every option other than help takes a value, and an empty one is refused too. The count
        // is tested first, so the next argument is looked at only when it exists.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::fprintf(stderr, "reencrypt-documents: %s needs a value\n%s", flag.c_str(), kUsage);
            return 2;
        }
        const std::string value = argv[++i];
        if (flag == "--data")
            data = value;
        else if (flag == "--out")
            out = value;
        else if (flag == "--deploy-settings")
            deploy = value;
        else if (flag == "--from")
            from = value;
        else {
            std::fprintf(stderr, "reencrypt-documents: unknown option %s\n%s", flag.c_str(), kUsage);
            return 2;
        }
    }
    // Resolved before the check below, so a file named in the environment also satisfies the
    // requirement.
    deploy = DeploymentSettings::ResolvePath(deploy);
    if (!data || !out || !deploy) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // A fresh object carries the built-in pair whatever the shared settings hold, and pairFrom
    // does not touch it.
    const VXPluginsSettings builtIn;
    std::optional<ShippedDocuments::KeyPair> source =
        from ? pairFrom(*from) : ShippedDocuments::KeyPair{builtIn.serverCryptoKey, builtIn.serverIV};
    std::optional<ShippedDocuments::KeyPair> target = pairFrom(*deploy);
    // Tested after both files are read, so one run can report trouble in each, and before anything
    // is written to the new folder.
    if (!source || !target) return 1;
    return ShippedDocuments::Reencrypt(*data, *out, *source, *target) ? 0 : 1;
}
