#pragma once

#include "app/Common.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine
class ResponsePacket;

/// The first screen after launch, and the one every failure returns to: the loading artwork, the
/// server check (maintenance, a notice, a newer version in the store), the notification token, the
/// login (at once with a stored Facebook token, else the login choice), the start-up reward, and then
/// the lobby. The server check is sent once per scene; every retry is a new loading scene. Main
/// thread only.
///
/// The chain, step by step:
///
///     construction → checkServerAndUpdate → onHttpRequestCompleted_ServerAndUpdate
///         → setReadyToStart → loginUser (stored token) | showLoginUI → loginUser
///         → onHttpRequestCompleted_Login → the kept reports → checkReward
///         → onHttpRequestCompleted_CheckReward → getReward | the waiting step → the lobby
class LoadingScene : public Common {
public:
    /// The busy indicator, between the logo and the status line rather than over the logo.
    void startIndicator() override;

    /// The timer key of the waiting step before the lobby opens.
    static constexpr const char* kWaitKey = "ResourceLoading";
    static constexpr const char* kStatusFont = "fonts/NotoSansDisplay-BoldItalic.ttf";

    /// An engine scene holding a new loading scene; null if it cannot be built.
    static engine::RefPtr<engine::Scene> scene(bool autoLogin);
    /// The screen itself; null if construction fails.
    static engine::RefPtr<LoadingScene> create(bool autoLogin);

    // ---- Server check ---------------------------------------------------------------------------

    /// Sends the server check ("/notice/checkMaintenanceData", POST).
    void checkServerAndUpdate();
    /// The server check's reply: maintenance, notice, update, or ready to start.
    void onHttpRequestCompleted_ServerAndUpdate(engine::HttpClient* client, engine::HttpResponse* response);
    /// Registers the notification token and logs in at once or offers the login choice.
    void setReadyToStart();

    // ---- Login ----------------------------------------------------------------------------------

    /// The Facebook and guest buttons.
    void showLoginUI();
    /// Sends the login with the current `facebookToken` and `appleUserInfo`.
    void loginUser();
    /// The login's reply: the profile, the lobby event and promotions, their pictures, the reward check.
    void onHttpRequestCompleted_Login(engine::HttpClient* client, engine::HttpResponse* response);
    /// Downloads an event or promotion picture into "images/" unless it is there already.
    void loadEventImage(const std::string& url);

    // ---- Start-up reward ------------------------------------------------------------------------

    /// Asks the server whether a start-up reward waits.
    void checkReward();
    /// The reward check's reply: the offer, or the waiting step.
    void onHttpRequestCompleted_CheckReward(engine::HttpClient* client, engine::HttpResponse* response);
    /// Claims the reward (the one request sent without the envelope).
    void getReward();
    /// The claim's reply: the lobby, or the "Failed" alert first.
    void onHttpRequestCompleted_GetReward(engine::HttpClient* client, engine::HttpResponse* response);

    // Fields, in the order the start-up knows them.
    bool autoLogin = true;
    std::string facebookToken;
    std::string appleUserInfo;
    std::string androidId;
    std::vector<engine::RefPtr<engine::Button>> loginButtons;
    engine::RefPtr<engine::Label> statusLabel;
    int pendingImageCount = 0;

private:
    LoadingScene() = default;
    bool build(bool autoLogin);
    void addArtwork();
    void showServerAnswer(const ResponsePacket& packet);
    void showUpdate(const ResponsePacket& packet);
    void facebookLogin();
    void guestLogin();
    void setLoginButtonsEnabled(bool enabled);
    void takeLogin(const ResponsePacket& packet);
    void loadLoginPictures(const ResponsePacket& packet);
    void waitForPictures();
    void openLobby();
    void restart(bool withAutoLogin);
    void showConnectionAlert(bool withAutoLogin);

    bool serverChecked_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>(); // expires with the scene
};
