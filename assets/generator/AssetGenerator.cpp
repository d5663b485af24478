/*
 * Reads the manifests into one shared manifest and writes its entries under the output folder:
 * fonts, pictures, sheets, particle files, then sounds. Fonts come first because drawing uses the
 * FontBook they are registered in. Pictures and sheet frames are drawn through parallelFor, where
 * a job stores its result in its own slot; making folders, packing atlases and reporting stay
 * outside those jobs. A failed entry goes into the shared report and the run carries on, so the
 * report decides the final result.
 */
#include "AssetGenerator.h"

#include "AtlasPacker.h"
#include "ManifestReader.h"
#include "Painter.h"
#include "ParallelFor.h"
#include "SpeechRunner.h"
#include "ToneWriter.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace assetgen {

namespace {

namespace fs = std::filesystem;

// Padding between frames (and round the atlas edge) so that filtering never bleeds a neighbour in.
constexpr int kAtlasPadding = 2;
// Limit for both sides of an atlas. The packer doubles its widths from 64, so 4096 is also the
// last width it tries.
constexpr int kMaxAtlasSide = 4096;

// The size test comes first because the subtraction would wrap round for a string shorter than the
// suffix. Case matters: "a.JPG" does not end with ".jpg" and is therefore written as PNG.
bool endsWith(const std::string& s, const std::string& suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "ui/main.png" gives "main.png"; sheet and particle files refer to their textures this way,
// without a folder.
std::string fileName(const std::string& path)
{
    return fs::path(path).filename().string();
}

} // namespace

bool AssetGenerator::run(const std::vector<std::string>& manifestFiles)
{
    for (const std::string& file : manifestFiles) {
        ManifestReader::readFile(file, manifest_, report_);
    }
    // If the caller already has SDL_ttf running, this run neither starts it nor shuts it down.
    const bool ttfWasUp = TTF_WasInit() > 0;
    if (!ttfWasUp && TTF_Init() != 0) {
        report_.error("SDL2_ttf", TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    {
        // The inner block ends the book's life before TTF_Quit: its destructor closes the open
        // fonts, which must not happen after the library has shut down.
        FontBook fonts;
        makeFonts(fonts);
        makePictures(fonts);
        makeSheets(fonts);
    }
    makeParticles();
    makeSounds();
    if (!ttfWasUp) {
        TTF_Quit();
    }
    return report_.ok();
}

// Joins the game path to the output folder and creates the missing parent folders; folders that
// exist already are no error. gamePath has to be relative, because joining an absolute path would
// drop the output folder. An empty result means the failure is already in the report under
// `where`.
std::string AssetGenerator::outputPath(const std::string& gamePath, const std::string& where)
{
    const fs::path path = fs::path(options_.outputDir) / gamePath;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        report_.error(where, "cannot create " + path.parent_path().string() + ": " + ec.message());
        return {};
    }
    return path.string();
}

void AssetGenerator::makeFonts(FontBook& fonts)
{
    for (const FontEntry& font : manifest_.fonts) {
        const std::string where = font.origin + ": " + font.path;
        std::string error;
        // add records which source file was found; sourceOf below and later font lookups depend on
        // it. A font that fails here stays unknown to the book.
        if (!fonts.add(font, error)) {
            report_.error(where, error);
            continue;
        }
        const std::string out = outputPath(font.path, where);
        std::error_code ec;
        // overwrite_existing lets a second run into the same folder replace the earlier copy
        // instead of failing.
        if (out.empty()
            || !fs::copy_file(fonts.sourceOf(font.path), out, fs::copy_options::overwrite_existing, ec)) {
            report_.error(where, "cannot copy the font: " + ec.message());
        }
    }
}

// Pictures named ".jpg" are written as JPEG (backgrounds, opaque); everything else as PNG. Returns the
// error, empty on success; safe on several threads (the folder exists already).
std::string AssetGenerator::write(SDL_Surface* surface, const std::string& gamePath, const std::string& out)
{
    // 90 is the JPEG quality on SDL_image's scale up to 100. The error goes back as text, not into
    // report_, because makePictures calls this from worker threads.
    const int rc = endsWith(gamePath, ".jpg") ? IMG_SaveJPG(surface, out.c_str(), 90)
                                              : IMG_SavePNG(surface, out.c_str());
    return rc != 0 ? "cannot write " + out + ": " + IMG_GetError() : std::string();
}

// Makes the folder, writes and reports in one go. It touches report_, so it belongs on the calling
// thread; makePictures does the same steps separately.
bool AssetGenerator::save(SDL_Surface* surface, const std::string& gamePath, const std::string& where)
{
    const std::string out = outputPath(gamePath, where);
    if (out.empty()) {
        return false;
    }
    const std::string error = write(surface, gamePath, out);
    if (!error.empty()) {
        report_.error(where, error);
        return false;
    }
    return true;
}

// Every picture is drawn and written on the worker threads; the folders are made and the errors
// reported here, in manifest order.
void AssetGenerator::makePictures(FontBook& fonts)
{
    const std::vector<PictureEntry>& pictures = manifest_.pictures;
    // errors has its full size before the jobs start, so a job assigns to its own element and
    // nothing is resized meanwhile. outs is filled beforehand and then just read.
    std::vector<std::string> outs, errors(pictures.size());
    for (const PictureEntry& picture : pictures) {
        outs.push_back(outputPath(picture.path, picture.origin + ": " + picture.path));
    }
    parallelFor(pictures.size(), [&](size_t i) {
        // outputPath has reported this failure already; leaving errors[i] empty avoids a second
        // report.
        if (outs[i].empty()) {
            return;
        }
        Painter painter(fonts);
        std::string error;
        SDL_Surface* surface = painter.render(pictures[i], error);
        if (!surface) {
            errors[i] = "cannot draw the picture: " + error;
            return;
        }
        errors[i] = write(surface, pictures[i].path, outs[i]);
        SDL_FreeSurface(surface);
    });
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!errors[i].empty()) {
            report_.error(pictures[i].origin + ": " + pictures[i].path, errors[i]);
        }
    }
}

// The frames of every sheet are drawn at once on the worker threads, then packed sheet by sheet.
void AssetGenerator::makeSheets(FontBook& fonts)
{
    // One flat list lets frames of different sheets be drawn side by side. Sheets of 3 and 2
    // frames give indexes 0 to 2 and 3 to 4, and `first` below moves from 0 to 3 to cut them apart
    // again. The pointers refer into manifest_, which must not change meanwhile.
    std::vector<const PictureEntry*> frames;
    for (const SheetEntry& sheet : manifest_.sheets) {
        for (const PictureEntry& frame : sheet.frames) {
            frames.push_back(&frame);
        }
    }
    std::vector<SDL_Surface*> drawn(frames.size(), nullptr);
    std::vector<std::string> errors(frames.size());
    parallelFor(frames.size(), [&](size_t i) {
        Painter painter(fonts);
        // A failed frame leaves a null surface and its error text in the same slot; makeSheet
        // reports it.
        drawn[i] = painter.render(*frames[i], errors[i]);
    });
    size_t first = 0;
    for (const SheetEntry& sheet : manifest_.sheets) {
        std::vector<SDL_Surface*> own(drawn.begin() + static_cast<ptrdiff_t>(first),
            drawn.begin() + static_cast<ptrdiff_t>(first + sheet.frames.size()));
        std::vector<std::string> ownErrors(errors.begin() + static_cast<ptrdiff_t>(first),
            errors.begin() + static_cast<ptrdiff_t>(first + sheet.frames.size()));
        makeSheet(sheet, own, ownErrors);
        first += sheet.frames.size();
    }
    // The surfaces are freed here because makeSheet just borrows them and can return early.
    // SDL_FreeSurface ignores null, so failed frames need no check.
    for (SDL_Surface* s : drawn) {
        SDL_FreeSurface(s);
    }
}

// The sheet file is our own text format (engine/SpriteSheetFile.h) and the ".pvr.ccz" atlas is a PNG:
// the game keeps its file names, the pack chooses what is inside.
void AssetGenerator::makeSheet(
    const SheetEntry& sheet, const std::vector<SDL_Surface*>& drawn, const std::vector<std::string>& errors)
{
    std::vector<AtlasPacker::Size> sizes;
    // Sizes come from the manifest, so the layout works even if a frame failed to draw. A drawn
    // surface must have that same size, because the blit below uses just the position of its
    // target rectangle.
    for (const PictureEntry& frame : sheet.frames) {
        sizes.push_back({ frame.width, frame.height });
    }
    AtlasPacker::Layout layout;
    if (!AtlasPacker::pack(sizes, kAtlasPadding, kMaxAtlasSide, layout)) {
        report_.error(
            sheet.plist, "the frames do not fit one " + std::to_string(kMaxAtlasSide) + " px atlas");
        return;
    }
    SDL_Surface* atlas
        = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!atlas) {
        report_.error(sheet.plist, std::string("cannot make the atlas: ") + SDL_GetError());
        return;
    }
    bool ok = true;
    std::string text
        = "pellamor-sheet 1\n# frame x y width height rotated offsetX offsetY sourceWidth sourceHeight "
          "name\ntexture "
        + fileName(sheet.texture) + "\nsize " + std::to_string(layout.width) + " "
        + std::to_string(layout.height) + "\n";
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        const PictureEntry& frame = sheet.frames[i];
        if (!drawn[i]) {
            report_.error(frame.origin + ": " + frame.path, "cannot draw the frame: " + errors[i]);
            // Goes on so that further broken frames are reported too; ok then keeps both the atlas
            // and the sheet file from being written.
            ok = false;
            continue;
        }
        SDL_Rect to { layout.places[i].x, layout.places[i].y, frame.width, frame.height };
        // Copies colour and alpha unchanged. With blending, a translucent pixel would be
        // multiplied by its alpha on the empty atlas: a channel of 200 at alpha 128 would come out
        // near 100.
        SDL_SetSurfaceBlendMode(drawn[i], SDL_BLENDMODE_NONE);
        SDL_BlitSurface(drawn[i], nullptr, atlas, &to);
        const std::string w = std::to_string(frame.width), h = std::to_string(frame.height);
        // Frames are neither rotated nor trimmed, hence the three zeros and the size repeated as
        // source size. A 32x16 frame "a.png" at (2, 2) gives "frame 2 2 32 16 0 0 0 32 16 a.png".
        text += "frame " + std::to_string(to.x) + " " + std::to_string(to.y) + " " + w + " " + h + " 0 0 0 "
            + w + " " + h + " " + frame.path + "\n";
    }
    // The atlas goes first, so no sheet file is written for a texture that could not be saved.
    if (ok && save(atlas, sheet.texture, sheet.plist)) {
        const std::string out = outputPath(sheet.plist, sheet.plist);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) {
            report_.error(sheet.plist, "cannot write " + out);
        }
    }
    SDL_FreeSurface(atlas);
}

// Particle files are JSON of our own: the texture beside the file and the emitter settings as given.
void AssetGenerator::makeParticles()
{
    for (const ParticleEntry& p : manifest_.particles) {
        const std::string where = p.origin + ": " + p.path;
        // Compares whole game paths with the picture list. A sheet frame does not count, while a
        // listed picture passes even if drawing it failed.
        const bool hasTexture = std::any_of(manifest_.pictures.begin(), manifest_.pictures.end(),
            [&](const PictureEntry& s) { return s.path == p.texture; });
        if (!hasTexture) {
            report_.error(where, "its texture " + p.texture + " is not a picture of the manifest");
            continue;
        }
        const std::string out = outputPath(p.path, where);
        std::ofstream file(out, std::ios::binary | std::ios::trunc);
        // The settings are inserted as they are, without quotes, so settingsJson must already be a
        // valid JSON value.
        file << "{\"format\":\"pellamor-particles\",\"version\":1,\"textureFileName\":\""
             << fileName(p.texture) << "\",\"settings\":" << p.settingsJson << "}\n";
        if (!file) {
            report_.error(where, "cannot write " + out);
        }
    }
}

void AssetGenerator::makeTone(const SoundEntry& sound)
{
    const std::string where = sound.origin + ": " + sound.path;
    // Checked before outputPath, so an unknown wave leaves no empty folder behind.
    if (!ToneWriter::isKnownWave(sound.wave)) {
        report_.error(where, "unknown wave \"" + sound.wave + "\"");
        return;
    }
    const std::string out = outputPath(sound.path, where);
    std::string error;
    if (!out.empty() && !ToneWriter::writeWav(out, ToneWriter::synthesize(sound), error)) {
        report_.error(where, error);
    }
}

void AssetGenerator::makeSounds()
{
    // jobs and spoken grow together, so done[i] below belongs to spoken[i]; a sound without an
    // output path enters neither.
    std::vector<SpeechRunner::Job> jobs;
    std::vector<const SoundEntry*> spoken;
    for (const SoundEntry& sound : manifest_.sounds) {
        if (sound.speech.empty()) {
            makeTone(sound);
            continue;
        }
        const std::string out = outputPath(sound.path, sound.origin + ": " + sound.path);
        if (!out.empty()) {
            jobs.push_back({ sound.speech, out });
            spoken.push_back(&sound);
        }
    }
    bool missing = false;
    const std::vector<bool> done
        = SpeechRunner(options_.speechProgram, options_.parallelSpeech).run(jobs, missing);
    // One warning stands for the whole batch here, and the loop below then leaves out its warning
    // per sound.
    if (missing) {
        report_.warning(options_.speechProgram,
            "cannot be started (install espeak-ng); " + std::to_string(jobs.size())
                + " spoken sounds are tones instead");
    }
    for (size_t i = 0; i < spoken.size(); ++i) {
        if (done[i]) {
            continue;
        }
        if (!missing) {
            report_.warning(spoken[i]->origin + ": " + spoken[i]->path, "speech failed; a tone stands in");
        }
        // The copy keeps path and origin, so the tone lands under the file name meant for the
        // speech; just the wave and the notes are replaced.
        SoundEntry beep = *spoken[i];
        beep.wave = "sine";
        beep.notes = { { 660, 0.15f, 660 }, { 0, 0.05f, 0 }, { 880, 0.2f, 880 } };
        makeTone(beep);
    }
}

} // namespace assetgen
