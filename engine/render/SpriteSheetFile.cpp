/*
 * Turns sheet text into a texture name, an atlas size and a list of frames, all or nothing. load
 * reads the whole file and passes it to parse, which empties the object, lets parseText walk the
 * lines and empties it again on failure. parseText wants the header before any other content, then
 * sends each line through parseLine, which passes frame lines on to parseFrame. The helpers eat a
 * view from its front, so fields must be read in the order they stand on the line.
 */
#include "engine/render/SpriteSheetFile.h"

#include "engine/core/Log.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

// Compared with the whole trimmed line, so another number after the name is refused too.
constexpr std::string_view kHeader = "pellamor-sheet 1";
// Larger atlases than this are not made by the generator and would not fit any GPU texture.
constexpr int kMaxTextureSide = 16384;

std::string_view trim(std::string_view s)
{
    // A '\r' is dropped only at the back, where a CRLF line ending leaves it.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits off the first space-separated word of `s`.
std::string_view nextWord(std::string_view& s)
{
    s = trim(s);
    const size_t end = s.find_first_of(" \t");
    std::string_view word = s.substr(0, end);
    // The rest keeps its leading space, which the next call trims: "size 1024 512" gives "size"
    // and leaves " 1024 512". With nothing left the word is empty.
    s = end == std::string_view::npos ? std::string_view() : s.substr(end);
    return word;
}

// Reads the next word as a decimal number from low to high, both included. A number out of range
// is still written to `value`, so callers must drop the result on false.
bool readInt(std::string_view& s, int& value, int low, int high)
{
    const std::string_view word = nextWord(s);
    if (word.empty()) {
        return false;
    }
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // The end pointer must reach the end of the word, otherwise "12px" would pass as 12.
    return result.ec == std::errc() && result.ptr == word.data() + word.size() && value >= low
        && value <= high;
}

} // namespace

bool SpriteSheetFile::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        clear();
        Log::print("Sprite sheet %s: cannot open the file", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

bool SpriteSheetFile::parse(std::string_view text, const std::string& origin)
{
    clear();
    if (parseText(text, origin)) {
        return true;
    }
    // parseText fills the members as it goes, so a bad line late in the text would otherwise leave
    // the earlier frames behind.
    clear();
    return false;
}

bool SpriteSheetFile::parseText(std::string_view text, const std::string& origin)
{
    int lineNumber = 0;
    bool sawHeader = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so log messages match the line
        // numbers of the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = origin + ":" + std::to_string(lineNumber);
        if (!sawHeader) {
            if (line != kHeader) {
                Log::print(
                    "Sprite sheet %s: not a sheet file (expected \"%s\")", where.c_str(), kHeader.data());
                return false;
            }
            sawHeader = true;
        } else if (!parseLine(line, where)) {
            return false;
        }
    }
    // A width of 0 can only mean that no size line came, since readInt accepts 1 or more. A sheet
    // without frames is valid.
    if (!sawHeader || textureFile_.empty() || textureWidth_ == 0) {
        Log::print("Sprite sheet %s: header, texture or size missing", origin.c_str());
        return false;
    }
    // Checked after the last line because the size line may follow the frames. A frame may touch
    // the edge: in a 1024 wide atlas, x 942 with width 82 ends at 1024 and passes, x 943 does not.
    // Both terms are at most 16384, so the sums cannot overflow.
    for (const Frame& f : frames_) {
        if (f.x + f.width > textureWidth_ || f.y + f.height > textureHeight_) {
            Log::print("Sprite sheet %s: frame %s lies outside the %dx%d texture", origin.c_str(),
                f.name.c_str(), textureWidth_, textureHeight_);
            return false;
        }
    }
    return true;
}

bool SpriteSheetFile::parseLine(std::string_view line, const std::string& where)
{
    const std::string_view key = nextWord(line);
    if (key == "texture") {
        // Takes the rest of the line, so a texture name may contain spaces.
        textureFile_ = std::string(trim(line));
        if (textureFile_.empty() || textureFile_.find("..") != std::string::npos
            || textureFile_.front() == '/') {
            Log::print("Sprite sheet %s: bad texture name", where.c_str());
            return false;
        }
        return true;
    }
    if (key == "size") {
        if (!readInt(line, textureWidth_, 1, kMaxTextureSide)
            || !readInt(line, textureHeight_, 1, kMaxTextureSide) || !trim(line).empty()) {
            Log::print("Sprite sheet %s: bad texture size", where.c_str());
            return false;
        }
        return true;
    }
    if (key == "frame") {
        return parseFrame(line, where);
    }
    // The key is a view into the line with no terminating zero, hence the explicit length.
    Log::print(
        "Sprite sheet %s: unknown line \"%.*s\"", where.c_str(), static_cast<int>(key.size()), key.data());
    return false;
}

bool SpriteSheetFile::parseFrame(std::string_view rest, const std::string& where)
{
    Frame f;
    int rotated = 0;
    // The order of these calls is the order of the columns. The chain stops at the first bad
    // number, leaving the remaining text in `rest`, so the name below means something only when
    // numbersOk is true.
    const bool numbersOk = readInt(rest, f.x, 0, kMaxTextureSide) && readInt(rest, f.y, 0, kMaxTextureSide)
        && readInt(rest, f.width, 1, kMaxTextureSide) && readInt(rest, f.height, 1, kMaxTextureSide)
        && readInt(rest, rotated, 0, 1) && readInt(rest, f.offsetX, -kMaxTextureSide, kMaxTextureSide)
        && readInt(rest, f.offsetY, -kMaxTextureSide, kMaxTextureSide)
        && readInt(rest, f.sourceWidth, 1, kMaxTextureSide)
        && readInt(rest, f.sourceHeight, 1, kMaxTextureSide);
    f.name = std::string(trim(rest));
    if (!numbersOk || f.name.empty()) {
        Log::print("Sprite sheet %s: bad frame line", where.c_str());
        return false;
    }
    f.rotated = rotated == 1;
    // find returns the first match, so a second frame of the same name could never be reached by
    // name.
    if (find(f.name)) {
        Log::print("Sprite sheet %s: frame %s appears twice", where.c_str(), f.name.c_str());
        return false;
    }
    frames_.push_back(std::move(f));
    return true;
}

void SpriteSheetFile::clear()
{
    textureFile_.clear();
    textureWidth_ = textureHeight_ = 0;
    frames_.clear();
}

// Walks the frames in file order and compares names exactly. The pointer leads into frames_, so
// the next load or parse makes it invalid.
const SpriteSheetFile::Frame* SpriteSheetFile::find(std::string_view name) const
{
    for (const Frame& f : frames_) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

} // namespace engine
