#pragma once

#include "hosts/desktop/DesktopNotification.h"

#include <map>
#include <string>

/// The desktop host's record of planned local notifications: a file in the writable directory that
/// survives the program, so a player (or `pellamor-tool notifications`) can see what a phone would
/// show and when. A notification replaces a planned one of the same id; every change is written at
/// once, atomically, so the file always holds a whole book.
class DesktopNotificationBook {
public:
    /// The book's file name in the writable directory.
    static constexpr const char* kFileName = "notifications.json";

    /// Opens the book kept in this file; a missing file is an empty book, an unreadable one is logged
    /// and replaced at the next change.
    explicit DesktopNotificationBook(std::string filePath);

    /// The book's file.
    const std::string& filePath() const { return filePath_; }

    /// Records a notification, replacing one of the same id; false when the file could not be written.
    bool schedule(const DesktopNotification& notification);

    /// Removes every notification; false when the file could not be written.
    bool clear();

    /// The planned notifications, by id.
    const std::map<int, DesktopNotification>& notifications() const { return notifications_; }

    /// One line per notification, in the order they fire: id, the moment in UTC, the delay it was
    /// planned with, title and body. "No notifications planned." for an empty book.
    std::string describe() const;

private:
    void load();
    bool save() const;

    std::string filePath_;
    std::map<int, DesktopNotification> notifications_;
};
