#pragma once

#include "FontBook.h"
#include "Manifest.h"
#include "Report.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace assetgen {

/// Turns the manifest files into the asset pack: pictures, sheets with their atlases, fonts,
/// particle files and sounds, each under the game's own path inside the output folder.
class AssetGenerator {
public:
    /// Where the pack goes and how sounds are spoken.
    struct Options {
        std::string outputDir;
        std::string speechProgram = "espeak-ng";
        int parallelSpeech = 8;
    };

    /// A generator writing with these options.
    explicit AssetGenerator(Options options)
        : options_(std::move(options))
    {
    }

    /// Reads every manifest file and writes every asset it can; false when any entry failed
    /// (the report names each one). Nothing in a broken entry stops the others from being made.
    bool run(const std::vector<std::string>& manifestFiles);

    /// What went wrong or was replaced.
    const Report& report() const { return report_; }

private:
    void makeFonts(FontBook& fonts);
    void makePictures(FontBook& fonts);
    void makeSheets(FontBook& fonts);
    void makeSheet(const SheetEntry& sheet, const std::vector<SDL_Surface*>& drawn,
        const std::vector<std::string>& errors);
    void makeParticles();
    void makeSounds();
    void makeTone(const SoundEntry& sound);
    std::string outputPath(const std::string& gamePath, const std::string& where);
    static std::string write(SDL_Surface* surface, const std::string& gamePath, const std::string& out);
    bool save(SDL_Surface* surface, const std::string& gamePath, const std::string& where);

    Options options_;
    Manifest manifest_;
    Report report_;
};

} // namespace assetgen
