#pragma once
// Limits on the start-up chain's waits for outside answers: past them the chain goes on, so a
// configuration server or a permission prompt that never answers cannot hold the game at start.
struct StartupSettings {
    float remoteConfigTimeoutSeconds = 30.0f;
    float permissionPromptTimeoutSeconds = 30.0f;

    static StartupSettings& Get();
};
