#include "DesktopSession.h"

#include "DesktopLaunch.h"

#include "app/ServerUrl.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SilentAudioEngine.h"
#include "engine/platform/UrlOpener.h"
#include "host/NativeHelper.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/DesktopNotificationBook.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <utility>

namespace {

// The address as it may be logged: a "user:password@" part, should one be given, is left out.
std::string loggableUrl(const std::string& url)
{
    const std::string::size_type scheme = url.find("://");
    const std::string::size_type start = scheme == std::string::npos ? 0 : scheme + 3;
    const std::string::size_type at = url.find('@', start);
    if (at == std::string::npos || url.find('/', start) < at) {
        return url;
    }
    return url.substr(0, start) + url.substr(at + 1);
}

} // namespace

DesktopSession::DesktopSession(DesktopOptions options)
    : options_(std::move(options))
{
}

DesktopSession::~DesktopSession()
{
    // The application first: it shuts the audio engine of the Director's services down.
    app_.reset();
    NativeHelper::reset();
    ServerUrl::reset();
    DesktopLaunch::tearDown();
    host_.reset();
}

bool DesktopSession::launch(const engine::Size& frame, bool silent)
{
    installServices(silent);
    installHost();
    engine::Director& director = engine::Director::getInstance();
    director.setFrameSize(frame);
    if (options_.safeInset) {
        director.setSafeArea(safeAreaFor(frame, *options_.safeInset));
    }
    app_.emplace();
    return app_->launch();
}

void DesktopSession::installServices(bool silent)
{
    auto services = std::make_unique<engine::Services>();
    services->fileSystem().setWritablePath(options_.dataDir.empty()
            ? engine::FileSystem::defaultWritablePath(GameApp::kDataFolder)
            : options_.dataDir);
    const std::string& dataDir = services->fileSystem().writablePath();
    if (!engine::FileSystem::createDirectories(dataDir)) {
        engine::Log::print("pellamor: cannot create the data directory %s", dataDir.c_str());
    }
    if (!options_.caFile.empty()) {
        services->httpClient().setCaFile(options_.caFile);
    }
    if (silent) {
        services->setAudio(
            std::make_unique<engine::SilentAudioEngine>(engine::SilentAudioEngine::Recording::Nothing));
    }
    // Store and promotion links show in the log; a window opens them in the browser, a headless run
    // only logs them.
    services->urlOpener().setHandler([silent](const std::string& url) {
        engine::Log::print("pellamor: opening %s", loggableUrl(url).c_str());
        return silent || engine::UrlOpener::launch("xdg-open", url);
    });
    DesktopLaunch::useAssets(*services, DesktopLaunch::assetFolder());
    ServerUrl::set(options_.serverUrl);
    // Addresses and paths only: the cipher key and IV never reach the log.
    engine::Log::print("pellamor: server %s, CA file %s, data in %s", loggableUrl(ServerUrl::get()).c_str(),
        services->httpClient().caFile().empty() ? "(system store)" : services->httpClient().caFile().c_str(),
        dataDir.c_str());
    engine::Director::getInstance().setServices(std::move(services));
}

void DesktopSession::installHost()
{
    host_ = std::make_unique<DesktopHost>(engine::Director::getInstance().services());
    host_->config().useFacebookAccount(options_.facebookAccount);
    host_->config().onRestart = [this] {
        restartRequested_ = true;
    };
    // The launch installs the rest: NativeHelper's services, the frame pump that runs the host's
    // answers, the protocol log bridge.
    // The development store key of the local set-up (server/start-local.sh), so sandbox purchases
    // carry a signature the local server can check.
    if (const char* key = std::getenv("PELLAMOR_STORE_SIGNING_KEY")) {
        host_->config().storeSigningKeyFile = key;
    }
    NativeHelper::setHost(host_.get());
}

engine::Rect DesktopSession::safeAreaFor(const engine::Size& frame, const SafeInset& inset)
{
    return inset.safeArea(frame);
}

void DesktopSession::listNotifications(const std::string& dataDir, std::ostream& out)
{
    std::string dir
        = dataDir.empty() ? engine::FileSystem::defaultWritablePath(GameApp::kDataFolder) : dataDir;
    if (dir.back() != '/') {
        dir += '/';
    }
    out << DesktopNotificationBook(dir + DesktopNotificationBook::kFileName).describe();
}
