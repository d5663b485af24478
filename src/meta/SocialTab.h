#pragma once

/// The tabs of the social popup, by the number the tab buttons carry.
enum class SocialTab {
    None = 0, // before the first tab is shown
    Friends = 1,
    Invite = 2,
    Inbox = 3,
};
