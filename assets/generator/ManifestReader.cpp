/*
 * Reads JSON manifest text and appends the entries that pass its checks to a Manifest the caller
 * owns. Loading a file yields its text and the assets folder; the parsed root is then split by
 * section name, and each section goes to its own reader. These share one helper that reads
 * optional fields, sends each problem to the Report and remembers that the entry failed. A
 * rejected entry is left out while its siblings are still read, so a false result means something
 * was refused, not that nothing was added. Name checks look at the Manifest being filled, so they
 * also reach back to files read into it earlier.
 */
#include "ManifestReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

using rapidjson::Value;

// Pictures larger than this are a typo in the manifest, not art.
constexpr int kMaxPictureSide = 4096;

bool endsWith(const std::string& s, const std::string& suffix)
{
    // The length test must come first: for "a" and ".png" the subtraction would wrap around, and
    // compare would throw on the huge position.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool startsWith(const std::string& s, const std::string& prefix)
{
    // Searching backwards from position 0 can only match at the very start, so the rest of the
    // string is not scanned.
    return s.rfind(prefix, 0) == 0;
}

// Needs v to be an object. A missing member and one of another type both give an empty string
// without a message, so the caller has to reject the empty value itself.
std::string stringMember(const Value& v, const char* name)
{
    const auto it = v.FindMember(name);
    return it != v.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
}

// Writes `out` only on success, so a bad colour leaves the default in place. "#FF8000" has 7
// characters, which gives the pairs FF, 80 and 00 and the colour 255, 128, 0 with alpha 255.
bool parseHexColor(const std::string& text, Color& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    // Alpha starts at 255 so that the six-digit form is opaque; only the nine-character form
    // reaches value[3].
    unsigned value[4] = { 0, 0, 0, 255 };
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair = text.substr(1 + i * 2, 2);
        // Both characters are checked before std::stoul, which would otherwise accept a sign or a
        // space, or stop early at "1G". The cast is needed because isxdigit is undefined for
        // negative char values.
        if (!std::all_of(pair.begin(), pair.end(),
                [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            return false;
        }
        value[i] = static_cast<unsigned>(std::stoul(pair, nullptr, 16));
    }
    out = Color { static_cast<uint8_t>(value[0]), static_cast<uint8_t>(value[1]),
        static_cast<uint8_t>(value[2]), static_cast<uint8_t>(value[3]) };
    return true;
}

// Reads the entries' fields; every problem is reported against the entry it belongs to.
class EntryReader {
public:
    // The label is copied because callers pass temporaries; the report is held by reference and
    // must outlive the reader.
    EntryReader(const std::string& where, Report& report)
        : where_(where)
        , report_(report)
    {
    }

    // Stays true through any number of absent optional fields; one call to fail turns it false for
    // good.
    bool ok() const { return ok_; }

    // Does not stop the reading. The caller goes on with the other fields, so one entry can report
    // several problems, and then drops the entry because ok() is false.
    void fail(const std::string& what)
    {
        report_.error(where_, what);
        ok_ = false;
    }

    // An absent colour is no error and leaves `out` and `present` alone. `present` is set only
    // after a valid parse, which lets the caller tell a colour that was given from a default that
    // looks the same.
    void color(const Value& v, const char* name, Color& out, bool* present = nullptr)
    {
        const auto it = v.FindMember(name);
        if (it == v.MemberEnd()) {
            return;
        }
        if (!it->value.IsString() || !parseHexColor(it->value.GetString(), out)) {
            fail(std::string("\"") + name + "\" is not a colour like \"#RRGGBB\" or \"#RRGGBBAA\"");
            return;
        }
        if (present) {
            *present = true;
        }
    }

    // An absent number keeps the default already in `out`. For an int field the cast drops the
    // fraction, so 5.7 is stored as 5.
    template <typename T> void number(const Value& v, const char* name, T& out)
    {
        const auto it = v.FindMember(name);
        if (it == v.MemberEnd()) {
            return;
        }
        // The bound keeps every later conversion to int defined; no look needs larger numbers.
        if (!it->value.IsNumber() || std::fabs(it->value.GetDouble()) > 100000.0) {
            fail(std::string("\"") + name + "\" is not a number between -100000 and 100000");
            return;
        }
        out = static_cast<T>(it->value.GetDouble());
    }

    // An absent text keeps what `out` held before, which is how defaults such as the caption's
    // shape survive.
    void text(const Value& v, const char* name, std::string& out)
    {
        const auto it = v.FindMember(name);
        if (it == v.MemberEnd()) {
            return;
        }
        if (!it->value.IsString()) {
            fail(std::string("\"") + name + "\" is not a string");
            return;
        }
        out = it->value.GetString();
    }

    // Returns false both when the array is absent, without a message, and when it is malformed,
    // with one. A caller that requires the field must therefore fail on false itself. After a bad
    // element the earlier ones have already been written to `out`.
    template <size_t N> bool intArray(const Value& v, const char* name, std::array<int, N>& out)
    {
        const auto it = v.FindMember(name);
        if (it == v.MemberEnd()) {
            return false;
        }
        if (!it->value.IsArray() || it->value.Size() != N) {
            fail(std::string("\"") + name + "\" must be an array of " + std::to_string(N) + " integers");
            return false;
        }
        for (size_t i = 0; i < N; ++i) {
            // RapidJSON keeps a number written with a fraction as a double, so 2.0 is refused here
            // just like 2.5.
            if (!it->value[static_cast<rapidjson::SizeType>(i)].IsInt()) {
                fail(std::string("\"") + name + "\" must hold integers");
                return false;
            }
            out[i] = it->value[static_cast<rapidjson::SizeType>(i)].GetInt();
        }
        return true;
    }

    // Works on a member of "layers", on a "caption" and on a whole picture entry that serves as
    // its own layer. It returns a layer even after a failure; the caller must look at ok() before
    // using the result.
    Layer layer(const Value& v, const char* defaultShape = "")
    {
        Layer l;
        l.shape = defaultShape;
        text(v, "shape", l.shape);
        // A caption passes "text" as its default and needs no "shape", but an explicit empty
        // string overrides that default and fails here.
        if (l.shape.empty()) {
            fail("a layer has no \"shape\"");
        }
        l.hasRect = intArray(v, "rect", l.rect);
        // Negative values are allowed so that a layer can hang over the picture's edge: -4096 and
        // 4096 pass, 4097 does not. The test is skipped without a "rect".
        if (l.hasRect && std::any_of(l.rect.begin(), l.rect.end(), [](int c) {
                return c < -kMaxPictureSide || c > kMaxPictureSide;
            })) {
            fail("\"rect\" must lie within " + std::to_string(kMaxPictureSide) + " pixels of the picture");
        }
        color(v, "fill", l.fill);
        // The extra flag is needed because the default colour, all zero, could also have been
        // written in the manifest on purpose.
        color(v, "fill2", l.fill2, &l.hasFill2);
        color(v, "border", l.border);
        number(v, "borderWidth", l.borderWidth);
        number(v, "radius", l.radius);
        number(v, "points", l.points);
        number(v, "inner", l.inner);
        text(v, "direction", l.direction);
        number(v, "rows", l.rows);
        number(v, "cols", l.cols);
        number(v, "gap", l.gap);
        number(v, "step", l.step);
        number(v, "count", l.count);
        number(v, "phase", l.phase);
        text(v, "text", l.text);
        text(v, "font", l.font);
        // The key is "fontSize" and not "size", because a picture that is its own layer already
        // uses "size" for its [width, height] array, which would fail as a number.
        number(v, "fontSize", l.size);
        color(v, "color", l.color);
        color(v, "outline", l.outline);
        number(v, "outlineWidth", l.outlineWidth);
        return l;
    }

private:
    // Put before every message of this reader, usually as "file: path".
    std::string where_;
    Report& report_;
    // Only ever goes from true to false.
    bool ok_ = true;
};

// "svg": a source below the assets folder, drawn first; "vars": values for its "{{name}}" placeholders.
void readVectorArt(const Value& v, const std::string& artRoot, EntryReader& r, PictureEntry& out)
{
    std::string svg;
    r.text(v, "svg", svg);
    // Without an "svg" the function ends here with no error, and "part" and "vars" are not looked
    // at.
    if (svg.empty()) {
        return;
    }
    // Checked before the path is joined to the root below: an absolute path would replace the root
    // in the join, and ".." would climb out of it.
    if (!ManifestReader::isSafeRelativePath(svg) || !endsWith(svg, ".svg")) {
        r.fail("\"svg\" must be a plain relative path \"....svg\" below the assets folder");
        return;
    }
    out.hasPart = r.intArray(v, "part", out.part);
    // The drawing may be up to 8192 on a side, twice the picture limit, because the picture is
    // only a window cut out of it.
    if (out.hasPart
        && (out.part[0] < 1 || out.part[1] < 1 || out.part[0] > kMaxPictureSide * 2
            || out.part[1] > kMaxPictureSide * 2)) {
        r.fail("\"part\" must be [drawing width, drawing height, x, y]");
    }
    // Made absolute so that the stored paths keep their meaning if the working directory changes;
    // an empty root stands for the current directory.
    const std::filesystem::path root = std::filesystem::absolute(artRoot.empty() ? "." : artRoot);
    // With the root "/work/assets" and "art/cat.svg" this gives "/work/assets/art/cat.svg", and
    // the art folder becomes "/work/assets/art". Nothing here looks whether the file exists.
    out.svgFile = (root / svg).string();
    out.artFolder = (root / "art").lexically_normal().string();
    const auto vars = v.FindMember("vars");
    if (vars == v.MemberEnd()) {
        return;
    }
    if (!vars->value.IsObject()) {
        r.fail("\"vars\" must be an object of strings");
        return;
    }
    // The pairs keep the order of the document. Those read before a bad value stay in `out`, but
    // the failure makes the caller drop the entry.
    for (const auto& m : vars->value.GetObject()) {
        if (!m.value.IsString()) {
            r.fail("\"vars\" must be an object of strings");
            return;
        }
        out.svgVars.emplace_back(m.name.GetString(), m.value.GetString());
    }
}

// A picture's look: its "layers", or the entry itself as one layer; a "caption" is a text layer on top.
bool readPicture(const Value& v, const std::string& path, const std::string& origin,
    const std::string& artRoot, Report& report, PictureEntry& out)
{
    EntryReader r(origin + ": " + path, report);
    // Has to run before the layers are chosen, since that choice depends on whether svgFile was
    // set.
    readVectorArt(v, artRoot, r, out);
    out.path = path;
    out.origin = origin;
    std::array<int, 2> size {};
    // "size" is required, so an absent array fails here too. The width and height it yields are
    // the bounds of the "slice9" test, which must come later.
    if (!r.intArray(v, "size", size) || size[0] < 1 || size[1] < 1 || size[0] > kMaxPictureSide
        || size[1] > kMaxPictureSide) {
        r.fail("\"size\" must be [width, height] between 1 and " + std::to_string(kMaxPictureSide));
    }
    out.width = size[0];
    out.height = size[1];
    out.hasSlice9 = r.intArray(v, "slice9", out.slice9);
    const auto& s9 = out.slice9;
    // The slice may touch the far edge: in a picture 100 wide, x 60 with width 40 ends at 100 and
    // passes, while width 41 fails.
    if (out.hasSlice9
        && (s9[0] < 0 || s9[1] < 0 || s9[2] < 1 || s9[3] < 1 || s9[0] + s9[2] > out.width
            || s9[1] + s9[3] > out.height)) {
        r.fail("\"slice9\" must be a centre slice [x, y, width, height] inside the picture");
    }
    const auto layers = v.FindMember("layers");
    if (layers != v.MemberEnd()) {
        if (!layers->value.IsArray() || layers->value.Empty()) {
            r.fail("\"layers\" must be a non-empty array");
        } else {
            for (const Value& l : layers->value.GetArray()) {
                if (l.IsObject()) {
                    out.layers.push_back(r.layer(l));
                } else {
                    r.fail("a layer is not an object");
                }
            }
        }
    } else if (out.svgFile.empty() || v.HasMember("shape")) {
        // Without vector art the entry must be a layer itself, so a missing "shape" is reported by
        // layer(). With vector art the picture is complete on its own, and a layer is added only
        // when "shape" is there.
        out.layers.push_back(r.layer(v));
    }
    const auto caption = v.FindMember("caption");
    if (caption != v.MemberEnd()) {
        if (caption->value.IsObject()) {
            // Appended after all other layers, because the order of the vector is the drawing
            // order and the caption belongs on top.
            out.layers.push_back(r.layer(caption->value, "text"));
        } else {
            r.fail("\"caption\" is not an object");
        }
    }
    return r.ok();
}

// Reports a mismatch itself, so callers only need to skip the entry. An empty path fails as well,
// which covers entries whose path member was missing or not a string.
bool checkPath(EntryReader& r, const std::string& path, const std::string& prefix, const std::string& suffix)
{
    if (!ManifestReader::isSafeRelativePath(path) || !startsWith(path, prefix) || !endsWith(path, suffix)) {
        r.fail("the path must be a plain relative path \"" + prefix + "..." + suffix + "\"");
        return false;
    }
    return true;
}

// "file: path" for messages, or "file: <kind> without "<key>"" when the entry has no path.
std::string label(
    const std::string& origin, const std::string& path, const char* kind, const char* key = "path")
{
    // An empty path in "a.json" with kind "sheet" and key "plist" gives: a.json: sheet without
    // "plist".
    return origin + ": " + (path.empty() ? std::string(kind) + " without \"" + key + "\"" : path);
}

// Works for any record with a `path`; for sheet frames that field holds the frame name. Rejected
// entries were never added, so they do not make a later entry with the same name a duplicate.
template <typename Entry> bool isNamed(const std::vector<Entry>& entries, const std::string& path)
{
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& s) { return s.path == path; });
}

// Each section reader adds its valid entries and returns false when one is invalid.
bool readPictures(
    const Value& list, const std::string& origin, const std::string& artRoot, Manifest& into, Report& report)
{
    bool ok = true;
    for (const Value& v : list.GetArray()) {
        // An entry that is not an object gets an empty path and is refused by checkPath, so the
        // code after that check can rely on v being an object.
        const std::string path = v.IsObject() ? stringMember(v, "path") : std::string();
        EntryReader r(label(origin, path, "picture"), report);
        const bool picture = endsWith(path, ".png") || endsWith(path, ".jpg");
        // The expected ending is taken from the path itself: "images/a.jpg" is checked against
        // ".jpg", and a path with any other ending is measured against ".png" and fails. The
        // substr is reached only when at least four characters are known to be there.
        if (!checkPath(r, path, "images/", picture ? path.substr(path.size() - 4) : ".png")) {
            ok = false;
            continue;
        }
        const bool duplicate = isNamed(into.pictures, path);
        PictureEntry entry;
        if (duplicate) {
            r.fail("named twice");
            ok = false;
        } else if (readPicture(v, path, origin, artRoot, report, entry)) {
            into.pictures.push_back(std::move(entry));
        } else {
            ok = false;
        }
    }
    return ok;
}

// Finds the sheet by its plist or creates it, and returns null after reporting a different
// texture. The pointer goes into a vector, so adding another sheet can invalidate it; use it only
// until the next call.
SheetEntry* sheetFor(Manifest& into, const std::string& plist, const std::string& texture, EntryReader& r)
{
    for (SheetEntry& s : into.sheets) {
        if (s.plist == plist) {
            if (s.texture != texture) {
                r.fail("the sheet is named with two textures: " + s.texture + " and " + texture);
                return nullptr;
            }
            return &s;
        }
    }
    into.sheets.push_back(SheetEntry { plist, texture, {} });
    return &into.sheets.back();
}

// Sheets of the same ".plist" in several manifest files are merged, so a later screen can add frames.
bool readSheets(
    const Value& list, const std::string& origin, const std::string& artRoot, Manifest& into, Report& report)
{
    bool ok = true;
    for (const Value& v : list.GetArray()) {
        const std::string plist = v.IsObject() ? stringMember(v, "plist") : std::string();
        const std::string texture = v.IsObject() ? stringMember(v, "texture") : std::string();
        EntryReader r(label(origin, plist, "sheet", "plist"), report);
        const auto frames = v.IsObject() ? v.FindMember("frames") : v.MemberEnd();
        if (!checkPath(r, plist, "images/Pack/", ".plist")
            || !checkPath(r, texture, "images/Pack/", ".pvr.ccz")) {
            ok = false;
            continue;
        }
        if (frames == v.MemberEnd() || !frames->value.IsArray()) {
            r.fail("\"frames\" must be an array");
            ok = false;
            continue;
        }
        SheetEntry* sheet = sheetFor(into, plist, texture, r);
        if (!sheet) {
            ok = false;
            continue;
        }
        for (const Value& f : frames->value.GetArray()) {
            const std::string name = f.IsObject() ? stringMember(f, "name") : std::string();
            EntryReader fr(label(origin + ": " + plist, name, "frame", "name"), report);
            PictureEntry entry;
            // Frame names are not held to the path rules, only to being non-empty and on one line.
            if (name.empty() || name.find_first_of("\n\r") != std::string::npos) {
                fr.fail("a frame needs a one-line \"name\"");
                ok = false;
            } else if (isNamed(sheet->frames, name)) {
                // Names are compared within this sheet only, so two sheets may each have a frame
                // of the same name. Frames merged in from an earlier file count too.
                fr.fail("named twice in the sheet");
                ok = false;
            } else if (readPicture(f, name, origin + ": " + plist, artRoot, report, entry)) {
                sheet->frames.push_back(std::move(entry));
            } else {
                ok = false;
            }
        }
    }
    return ok;
}

// The unnamed parameter is the art root, which fonts do not need; it stays so that the function
// fits the section table in readText.
bool readFonts(
    const Value& list, const std::string& origin, const std::string&, Manifest& into, Report& report)
{
    bool ok = true;
    for (const Value& v : list.GetArray()) {
        FontEntry entry;
        entry.path = v.IsObject() ? stringMember(v, "path") : std::string();
        entry.origin = origin;
        EntryReader r(label(origin, entry.path, "font"), report);
        if (!checkPath(r, entry.path, "fonts/", ".ttf")) {
            ok = false;
            continue;
        }
        r.text(v, "systemName", entry.systemName);
        const auto sources = v.FindMember("sources");
        if (sources != v.MemberEnd() && sources->value.IsArray()) {
            for (const Value& s : sources->value.GetArray()) {
                // Elements that are not strings are passed over without a message; the entry fails
                // only when no string is left. Whether a source exists is not checked here.
                if (s.IsString()) {
                    entry.sources.emplace_back(s.GetString());
                }
            }
        }
        if (entry.sources.empty()) {
            r.fail("\"sources\" must list at least one installed font file");
        }
        // Does not skip ahead, so a font can report missing sources and a repeated name in one
        // run. ok() below decides for both.
        if (isNamed(into.fonts, entry.path)) {
            r.fail("named twice");
        }
        if (r.ok()) {
            into.fonts.push_back(std::move(entry));
        } else {
            ok = false;
        }
    }
    return ok;
}

// Overwrites the defaults, "sine" and volume 0.5, only where the tone gives its own values. It
// stops at the first bad note; the notes already added do no harm because the caller discards an
// entry whose reader failed.
void readTone(const Value& tone, EntryReader& r, SoundEntry& entry)
{
    r.text(tone, "wave", entry.wave);
    r.number(tone, "volume", entry.volume);
    const auto notes = tone.FindMember("notes");
    if (notes == tone.MemberEnd() || !notes->value.IsArray() || notes->value.Empty()) {
        r.fail("\"tone\" needs \"notes\": [[frequency, seconds], ...]");
        return;
    }
    for (const Value& n : notes->value.GetArray()) {
        if (!n.IsArray() || n.Size() < 2 || n.Size() > 3 || !n[0].IsNumber() || !n[1].IsNumber()
            || (n.Size() == 3 && !n[2].IsNumber())) {
            r.fail("a note must be [frequency, seconds] or [frequency, seconds, end frequency]");
            return;
        }
        ToneNote note;
        note.frequency = static_cast<float>(n[0].GetDouble());
        note.seconds = static_cast<float>(n[1].GetDouble());
        // [440, 0.5] ends at 440 and holds its pitch, while [440, 0.5, 880] sweeps up to 880
        // within the half second.
        note.endFrequency = n.Size() == 3 ? static_cast<float>(n[2].GetDouble()) : note.frequency;
        // Exactly 10 seconds passes and 0 seconds does not. Frequency 0 has to pass because it
        // marks a rest.
        if (note.seconds <= 0 || note.seconds > 10 || note.frequency < 0 || note.endFrequency < 0) {
            r.fail("a note lasts between 0 and 10 seconds at a frequency of 0 or more");
            return;
        }
        entry.notes.push_back(note);
    }
}

bool readSounds(
    const Value& list, const std::string& origin, const std::string&, Manifest& into, Report& report)
{
    bool ok = true;
    for (const Value& v : list.GetArray()) {
        SoundEntry entry;
        entry.path = v.IsObject() ? stringMember(v, "path") : std::string();
        entry.origin = origin;
        EntryReader r(label(origin, entry.path, "sound"), report);
        // A path ending in ".wav" is accepted as it is; every other path is measured against
        // ".mp3".
        if (!checkPath(r, entry.path, "sounds/", endsWith(entry.path, ".wav") ? ".wav" : ".mp3")) {
            ok = false;
            continue;
        }
        const auto tone = v.FindMember("tone");
        r.text(v, "speech", entry.speech);
        // A tone object is read even when there is a speech text, and the entry then carries both.
        // The text alone is enough when there is no tone.
        if (tone != v.MemberEnd() && tone->value.IsObject()) {
            readTone(tone->value, r, entry);
        } else if (entry.speech.empty()) {
            r.fail("a sound needs a \"tone\" object or a \"speech\" text");
        }
        if (isNamed(into.sounds, entry.path)) {
            r.fail("named twice");
        }
        if (r.ok()) {
            into.sounds.push_back(std::move(entry));
        } else {
            ok = false;
        }
    }
    return ok;
}

bool readParticles(
    const Value& list, const std::string& origin, const std::string&, Manifest& into, Report& report)
{
    bool ok = true;
    for (const Value& v : list.GetArray()) {
        ParticleEntry entry;
        entry.path = v.IsObject() ? stringMember(v, "path") : std::string();
        entry.texture = v.IsObject() ? stringMember(v, "texture") : std::string();
        entry.origin = origin;
        EntryReader r(label(origin, entry.path, "particles"), report);
        if (!checkPath(r, entry.path, "images/", ".plist")
            || !checkPath(r, entry.texture, "images/", ".png")) {
            ok = false;
            continue;
        }
        const auto settings = v.FindMember("settings");
        if (settings == v.MemberEnd() || !settings->value.IsObject()) {
            r.fail("\"settings\" must be an object");
            ok = false;
            continue;
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        // The settings are written back to text because the parsed document ends with readText
        // while the entry lives on in the Manifest. Whitespace is lost: { "a" : 1 } becomes
        // {"a":1}.
        settings->value.Accept(writer);
        entry.settingsJson = buffer.GetString();
        into.particles.push_back(std::move(entry));
    }
    return ok;
}

// The pieces' places: "centres" as the popup places them (origin bottom-left) turned to the picture's
// top-left origin, each piece rectangle inside the area.
bool readCut(const Value& v, EntryReader& r, PuzzleCut& cut)
{
    std::array<int, 2> area {}, piece {};
    // The order of the tests matters: the arrays are filled by the first two calls, and only then
    // do their elements mean anything.
    if (!r.intArray(v, "area", area) || !r.intArray(v, "pieceSize", piece) || area[0] < 1 || area[1] < 1
        || area[0] > kMaxPictureSide || area[1] > kMaxPictureSide || piece[0] < 1 || piece[1] < 1) {
        r.fail("a puzzle needs \"area\" and \"pieceSize\" as [width, height]");
        return false;
    }
    // The whole picture covers the full area unless "picture" says otherwise below.
    cut = PuzzleCut { area[0], area[1], piece[0], piece[1], { 0, 0, area[0], area[1] }, {} };
    // HasMember separates absent from malformed, since intArray returns false for both.
    if (v.HasMember("picture")
        && (!r.intArray(v, "picture", cut.picture) || cut.picture[2] < 1 || cut.picture[3] < 1
            || cut.picture[2] > kMaxPictureSide || cut.picture[3] > kMaxPictureSide)) {
        r.fail("\"picture\" must be the rectangle [x, y, width, height] the whole picture covers");
        return false;
    }
    const auto centres = v.FindMember("centres");
    if (centres == v.MemberEnd() || !centres->value.IsArray() || centres->value.Empty()) {
        r.fail("a puzzle needs \"centres\": [[x, y], ...]");
        return false;
    }
    for (const Value& c : centres->value.GetArray()) {
        if (!c.IsArray() || c.Size() != 2 || !c[0].IsNumber() || !c[1].IsNumber()) {
            r.fail("a centre must be [x, y]");
            return false;
        }
        const float x = static_cast<float>(c[0].GetDouble());
        // Turns y over: in an area 200 high, a centre at 150 from the bottom lies at 50 from the
        // top.
        const float y = static_cast<float>(area[1] - c[1].GetDouble());
        // Halves are taken in floating point so that odd sizes keep their half pixel. Touching the
        // edge is allowed: a piece 100 wide centred at x 50 spans 0 to 100 and passes, at x 40 it
        // would start at -10 and fails.
        if (x - piece[0] / 2.0f < 0 || y - piece[1] / 2.0f < 0 || x + piece[0] / 2.0f > area[0]
            || y + piece[1] / 2.0f > area[1]) {
            r.fail("a piece centred on a \"centres\" point must lie inside the area");
            return false;
        }
        // The position in this list is the piece's index, which readPuzzles uses for puzzlePiece
        // and for the number in the path.
        cut.centres.push_back({ x, y });
    }
    return true;
}

// A set of collection pictures cut the same way: "pictures" of {"pieces": "images/...%d.png", "svg"}
// become one picture per piece; "board" is the picture the pieces lie on, with a slot for each.
bool readPuzzles(
    const Value& list, const std::string& origin, const std::string& artRoot, Manifest& into, Report& report)
{
    bool ok = true;
    for (const Value& v : list.GetArray()) {
        EntryReader r(origin + ": puzzle", report);
        // One cut is shared by the board and all pieces of this puzzle. It is filled completely
        // before any entry gets it, and the entries hold it as const.
        auto cut = std::make_shared<PuzzleCut>();
        const auto pictures = v.IsObject() ? v.FindMember("pictures") : v.MemberEnd();
        if (!v.IsObject() || !readCut(v, r, *cut) || pictures == v.MemberEnd()
            || !pictures->value.IsArray()) {
            r.fail("a puzzle is an object with \"area\", \"pieceSize\", \"centres\" and \"pictures\"");
            ok = false;
            continue;
        }
        const auto board = v.FindMember("board");
        if (board != v.MemberEnd()) {
            const std::string path
                = board->value.IsObject() ? stringMember(board->value, "path") : std::string();
            PictureEntry entry;
            // The order matters: readPicture fills svgFile, which the last test reads. A failed
            // board does not stop the pieces below from being read.
            if (!checkPath(r, path, "images/", ".png") || isNamed(into.pictures, path)
                || !readPicture(board->value, path, origin, artRoot, report, entry)
                || entry.svgFile.empty()) {
                r.fail("\"board\" must be a new picture with an \"svg\"");
                ok = false;
            } else {
                // puzzlePiece keeps its default of -1, which tells the board from the pieces.
                entry.puzzle = cut;
                into.pictures.push_back(std::move(entry));
            }
        }
        for (const Value& p : pictures->value.GetArray()) {
            const std::string pattern = p.IsObject() ? stringMember(p, "pieces") : std::string();
            const size_t mark = pattern.find("%d");
            // A mark can only be found when p is an object with a "pieces" string, so HasMember is
            // not called on anything else.
            if (mark == std::string::npos || !p.HasMember("svg")) {
                r.fail("a puzzle picture needs \"pieces\" (a path with %d) and \"svg\"");
                ok = false;
                continue;
            }
            // With three centres "images/cat%d.png" becomes cat0.png, cat1.png and cat2.png. Each
            // number replaces the first "%d" in a fresh copy of the pattern, so `mark` stays right
            // for every piece.
            for (int i = 0; i < static_cast<int>(cut->centres.size()); ++i) {
                std::string path = pattern;
                path.replace(mark, 2, std::to_string(i));
                EntryReader pr(origin + ": " + path, report);
                PictureEntry entry;
                entry.path = path;
                entry.origin = origin;
                // The size comes from the cut, not from a "size" member, so all pieces of a puzzle
                // are equally large.
                entry.width = cut->pieceWidth;
                entry.height = cut->pieceHeight;
                // Read anew for each piece, so a bad "svg" is reported once per piece, under that
                // piece's path.
                readVectorArt(p, artRoot, pr, entry);
                entry.puzzle = cut;
                entry.puzzlePiece = i;
                if (!checkPath(pr, path, "images/", ".png") || isNamed(into.pictures, path)) {
                    pr.fail("a puzzle piece must be a new \"images/....png\" picture");
                }
                if (pr.ok()) {
                    into.pictures.push_back(std::move(entry));
                } else {
                    ok = false;
                }
            }
        }
    }
    return ok;
}

} // namespace

bool ManifestReader::readFile(const std::string& path, Manifest& into, Report& report)
{
    // Binary mode keeps line ends as they are, so the parser's error offset matches the position
    // in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        report.error(path, "cannot open the manifest file");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Vector sources are named from the assets folder, the one above the manifest folder.
    const std::string artRoot = std::filesystem::path(path).parent_path().parent_path().string();
    // The file path also serves as the origin that starts every message.
    return readText(text.str(), path, into, report, artRoot);
}

bool ManifestReader::readText(const std::string& text, const std::string& origin, Manifest& into,
    Report& report, const std::string& artRoot)
{
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        report.error(origin,
            std::string("not a JSON object: ") + rapidjson::GetParseError_En(doc.GetParseError())
                + " at offset " + std::to_string(doc.GetErrorOffset()));
        return false;
    }
    using SectionReader = bool (*)(const Value&, const std::string&, const std::string&, Manifest&, Report&);
    // This order, not the one in the document, decides what is read first. Puzzles come after
    // pictures, so their boards and pieces are checked against this file's plain pictures too.
    // Top-level members not listed here are ignored.
    const std::pair<const char*, SectionReader> sections[] = {
        { "pictures", readPictures },
        { "sheets", readSheets },
        { "fonts", readFonts },
        { "sounds", readSounds },
        { "particles", readParticles },
        { "puzzles", readPuzzles },
    };
    bool ok = true;
    const Value& root = doc; // const, so member iterators compare without C++20 ambiguity
    for (const auto& [name, read] : sections) {
        // A section is optional; a missing one does not affect the result.
        const auto it = root.FindMember(name);
        if (it == root.MemberEnd()) {
            continue;
        }
        if (!it->value.IsArray()) {
            report.error(origin, std::string("\"") + name + "\" must be an array");
            ok = false;
            continue;
        }
        // The call stands left of && so that it runs even after an earlier section failed; the
        // other way round, the first failure would keep later sections from being read.
        ok = read(it->value, origin, artRoot, into, report) && ok;
    }
    return ok;
}

// Judges the text alone and does not touch the disk. "images/a.png" passes; "images/../a.png",
// "images//a.png" and "./a.png" do not.
bool ManifestReader::isSafeRelativePath(const std::string& path)
{
    // The empty test has to come first because front() needs at least one character. Backslashes
    // are refused since only '/' is used to split the path below.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
    }
    // std::getline yields no empty part after a final '/', so "images/" gets through the loop and
    // has to be refused here.
    return path.back() != '/';
}

} // namespace assetgen
