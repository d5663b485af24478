#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// The game's small persistent store: switches, counters and texts by key, kept across launches in
/// one JSON file. Values live in memory; flush() writes them atomically, so after a crash or a kill the
/// file holds the values of one complete flush. A file that cannot be parsed is logged, kept aside as
/// NAME.corrupt-<n> for inspection and replaced by an empty store.
class KeyValueStore {
public:
    /// Opens the store kept in this file (missing file: an empty store).
    explicit KeyValueStore(std::string filePath);

    /// The file the store reads and writes.
    const std::string& filePath() const { return filePath_; }

    /// The boolean stored under the key, or the default when there is none (or not a boolean).
    bool getBool(const std::string& key, bool defaultValue = false) const;

    /// The integer stored under the key, or the default when there is none (or not an integer).
    int getInt(const std::string& key, int defaultValue = 0) const;

    /// The text stored under the key, or the default when there is none (or not a text).
    std::string getString(const std::string& key, const std::string& defaultValue = {}) const;

    /// Stores a boolean (replacing any value of another type under the key).
    void setBool(const std::string& key, bool value);

    /// Stores an integer.
    void setInt(const std::string& key, int value);

    /// Stores a text.
    void setString(const std::string& key, const std::string& value);

    /// Whether any value is stored under the key.
    bool contains(const std::string& key) const { return values_.count(key) != 0; }

    /// Forgets the key.
    void remove(const std::string& key);

    /// Every stored key that starts with `prefix`, in sorted order.
    std::vector<std::string> keysStartingWith(const std::string& prefix) const;

    /// Writes every value to the file atomically; false (and logged) when it could not be written.
    bool flush();

    /// One stored value and the whole set, as kept in memory and in the file.
    using Value = std::variant<bool, std::int64_t, std::string>;
    using Values = std::map<std::string, Value>;

    /// File text for a set of values (also used by tests to write fixtures).
    static std::string serialize(const Values& values);

    /// Strict reading of a file's text: nothing when the text is not one complete store document.
    static std::optional<Values> parse(const std::string& text);

private:
    void load();
    void keepAside(const char* reason);

    std::string filePath_;
    Values values_;
};

} // namespace engine
