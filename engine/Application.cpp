/*
 * Static calls pass straight through to the Runtime that is current at that moment, most of them
 * to a field of its settings. Nothing is cached here, so once another Runtime becomes current the
 * next call answers from that one. Setters write the same fields the getters read. isPlaying is
 * the one call that allows for there being no Runtime at all.
 */
#include "engine/Application.h"

#include "engine/Runtime.h"

namespace engine {

// The reference points into the current Runtime's settings, so copy the string if it has to
// outlive that Runtime.
const std::string& Application::persistentDataPath() { return Runtime::current().settings().saveFolder; }
const std::string& Application::dataPath() { return Runtime::current().settings().dataFolder; }
RuntimePlatform Application::platform() { return Runtime::current().settings().platform; }
const std::string& Application::version() { return Runtime::current().settings().version; }
const std::string& Application::systemLanguage() { return Runtime::current().settings().systemLanguage; }
const std::string& Application::identifier() { return Runtime::current().settings().identifier; }
bool Application::isDebugBuild() { return Runtime::current().settings().debugBuild; }
NetworkReachability Application::internetReachability() { return Runtime::current().settings().reachability; }
void Application::setInternetReachability(NetworkReachability r) { Runtime::current().settings().reachability = r; }
bool Application::runInBackground() { return Runtime::current().settings().runInBackground; }
void Application::setRunInBackground(bool run) { Runtime::current().settings().runInBackground = run; }
int Application::targetFrameRate() { return Runtime::current().settings().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { Runtime::current().settings().targetFrameRate = fps; }
const std::string& Application::absoluteURL() { return Runtime::current().settings().launchUrl; }
// Keep the returned token: removeDeepLinkHandler needs it to drop this handler.
int Application::addDeepLinkHandler(std::function<void(const std::string&)> handler) {
    return Runtime::current().addDeepLinkHandler(std::move(handler));
}
void Application::removeDeepLinkHandler(int token) { Runtime::current().removeDeepLinkHandler(token); }
void Application::quit() { Runtime::current().quit(); }
bool Application::isQuitting() { return Runtime::current().quitRequested(); }
bool Application::isPaused() { return Runtime::current().applicationPaused(); }
bool Application::isFocused() { return Runtime::current().applicationFocused(); }
// False both when no Runtime exists and once the current one is quitting.
bool Application::isPlaying() {
    Runtime* rt = Runtime::currentOrNull();
    return rt && !rt->quitting();
}

} // namespace engine
