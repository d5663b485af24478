#pragma once

#include "app/ServerEndpoint.h"
#include "app/TabbedPopup.h"
#include "engine/core/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "meta/SocialTab.h"
#include "protocol/FriendData.h"
#include "protocol/InboxData.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class HttpClient;
class HttpResponse;
class NineSliceSprite;
class ScrollView;
class Sprite;
} // namespace engine

/// The social popup of the lobby for players connected through Facebook: the friends who play (each
/// row sends a friend one Bingo Chip or asks for a power item), the invitation through the platform's
/// share sheet, and the inbox of gifts, requests and answered requests. Every action is a request to
/// the game server, which keeps the friendships, the inbox and the daily limits; the popup applies the
/// goods the server grants to the profile. Opened on the friends tab, which is fetched at once; the
/// first tap on another tab fetches it, a tap on the tab on show rebuilds it from the stored list.
/// Main thread only.
class SocialLayer : public TabbedPopup {
public:
    /// Called with no arguments: the lobby refreshes its message count.
    using Callback = std::function<void()>;

    /// The panel's size.
    static constexpr float kPanelWidth = 740;
    static constexpr float kPanelHeight = 556;
    /// The visible height of a tab's list, and the list's height for n rows plus the "+ Add Friends"
    /// row (friends) or for n messages (inbox).
    static constexpr float kListHeight = 458;
    static float friendsHeight(std::size_t friends);
    static float inboxHeight(std::size_t messages);
    /// Tags of a friend row's buttons.
    static constexpr int kRequestTag = 400;
    static constexpr int kGiftTag = 500;
    /// The byte of a friend's flags that marks a confirmed gift or request.
    static constexpr std::size_t kSentFlag = 2;
    /// The invitation the share sheet offers.
    static constexpr const char* kInviteText
        = "Let's play Bingo together in Pellamor! Come and accept my request.";

    /// A popup on the friends tab; `onMessageCount` runs whenever the profile's `msgCount` changes
    /// (the inbox shown, a message handled) and `onClose` once, after the close button removed it.
    /// Null if the base popup cannot be set up.
    static engine::RefPtr<SocialLayer> create(Callback onClose, Callback onMessageCount = {});

    /// Switches tabs: the friends and inbox tabs fetch their list when they were not on show and are
    /// built from the stored list when they were; the invite tab is built at once.
    void refreshTab(SocialTab tab);

    /// Asks the server for the friends who play.
    void getFriendList();
    /// Asks the server for the inbox.
    void getInbox();

    /// Sends friend `index` a gift ("gift") or a request for a power item ("request").
    void sendToFriend(const std::string& kind, int index);

    /// Answers inbox message `index`: "gift", "request", "response" or "delete".
    void allowInbox(const std::string& action, int index);

    /// Shows a cached picture on `sprite`, or keeps its picture and downloads the URL into the cache
    /// to show it once stored. GIF pictures are never fetched.
    void loadImage(const std::string& url, engine::Sprite* sprite);

    void onHttpRequestCompleted_GetFriendList(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompleted_GetInbox(engine::HttpClient* client, engine::HttpResponse* response);
    void onHttpRequestCompleted_SendToFriend(
        engine::HttpClient* client, engine::HttpResponse* response, const std::string& kind, int index);
    void onHttpRequestCompleted_AllowInbox(
        engine::HttpClient* client, engine::HttpResponse* response, const std::string& action, int index);

    /// The tab on show.
    SocialTab currentTab() const { return currentTab_; }
    /// The friends of the last friend list reply (none before the first).
    const std::vector<FriendData>& friends() const;
    /// The messages of the last inbox reply (none before the first).
    const std::vector<InboxData>& inbox() const;
    /// The row nodes of the tab on show; a row's index is its record's.
    const std::vector<engine::RefPtr<engine::Node>>& rows() const { return rows_; }

protected:
    SocialLayer() = default;
    bool initSocial(Callback onClose, Callback onMessageCount);

private:
    void popIn();
    void close(engine::Button& button);
    void showTab(SocialTab tab);
    void buildFriendsTab();
    void buildInviteTab();
    void buildInboxTab();
    engine::ScrollView* addList(float height);
    engine::RefPtr<engine::Node> friendRow(int index, float y);
    void addFriendsRow(engine::ScrollView& list, float y);
    bool addInboxRow(engine::ScrollView& list, int index, float y);
    void addPicture(engine::Node& row, const std::string& url);
    void send(ServerEndpoint endpoint, const std::string& fields, engine::HttpRequest::Callback onReply);
    void changeMessageCount(int count);
    void popItem(int item);
    void showLimit(const char* what);

    Callback onClose_;
    Callback onMessageCount_;
    SocialTab currentTab_ = SocialTab::None;
    std::optional<std::vector<FriendData>> friends_;
    std::optional<std::vector<InboxData>> inbox_;
    std::vector<engine::RefPtr<engine::Node>> rows_;
};
