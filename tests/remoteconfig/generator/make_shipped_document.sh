#!/bin/sh
# Writes the shipped remote-configuration documents (data/MorvantaGamesData/game_variable_api_files/
# game_variable_<platform>.txt) from game_variable_default.json: compact JSON, AES-256-CBC with PKCS7
# under the shared key and IV of game/services/VXPluginsSettings.h, as Base64 text on one line.
# Run once after changing the source document or the key; the remote-configuration tests check that
# the result decrypts with CryptoUtil. A deployment re-keys a copy with scripts/reencrypt-documents.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
settings="$root/game/services/VXPluginsSettings.h"
key=$(sed -n 's/.*serverCryptoKey = "\([^"]*\)".*/\1/p' "$settings")
iv=$(sed -n 's/.*serverIV = "\([^"]*\)".*/\1/p' "$settings")
[ ${#key} -eq 32 ] && [ ${#iv} -eq 16 ] || { echo "key or IV not found in $settings" >&2; exit 1; }
hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
out="$root/data/MorvantaGamesData/game_variable_api_files"
mkdir -p "$out"
compact=$(python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1])), separators=(",", ":")), end="")' "$here/game_variable_default.json")
for platform in android ios amazon; do
    printf '%s' "$compact" | openssl enc -aes-256-cbc -K "$(hex "$key")" -iv "$(hex "$iv")" -base64 -A \
        > "$out/game_variable_$platform.txt"
done
echo "written to $out"
