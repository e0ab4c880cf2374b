#pragma once
// The full-screen splash picture drawn by the native layer while the first scenes load: read from
// the build's streaming assets, handed to the native background-picture class, shown, then hidden.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "platform/NativeBridge.h"

class BGImageManager : public engine::Component {
public:
    static constexpr const char* CLASS_NAME = "BGImageManager";
    static constexpr const char* ANDROID_CLASS_NAME = "VXBackgroundImage";
    static constexpr const char* PICTURE_FOLDER = "MorvantaGamesPlugins";

    using onImageInitializationComplete = std::function<void(bool)>;

    // Null until the manager exists, and again once it is destroyed.
    static BGImageManager* instance();

    // Reads the picture and hands it to the native layer; the callback then gets true, also when the
    // read failed.
    static void InitializeImage(const std::string& imgName, onImageInitializationComplete callback);
    // Shows at once when the native layer holds the picture; otherwise reads it first.
    static void ShowImage(const std::string& imgName);
    static void HideAndDestroyImage();

    void awake() override;
    void onDestroy() override;

private:
    static BGImageManager& GetOrCreate();
    engine::Routine ReadImage(std::string imgName, bool display, onImageInitializationComplete callback);

    static bool IsImageAlreadyInitialized();
    static void InitializeNativeImage(const platform::NativeBytes& bytes);
    static void DisplayImage();
    static void HideImage();
};
