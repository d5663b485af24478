// pellamor_assetgen: builds the asset pack from the manifest files.
// Usage: pellamor_assetgen --out DIR [--speech PROGRAM] MANIFEST.json...

#include "AssetGenerator.h"

#include <chrono>
#include <cstdio>
#include <cstring>

// Exits with 0 when the pack was made, 1 when the run failed and 2 for unusable arguments.
// Warnings are printed but don't change the status, which follows run's result alone.
int main(int argc, char** argv)
{
    assetgen::AssetGenerator::Options options;
    std::vector<std::string> manifests;
    for (int i = 1; i < argc; ++i) {
        // An option needs a following argument, which keeps argv[++i] inside the array. When an
        // option is repeated, the last value wins.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            options.outputDir = argv[++i];
        } else if (std::strcmp(argv[i], "--speech") == 0 && i + 1 < argc) {
            options.speechProgram = argv[++i];
        } else {
            manifests.emplace_back(argv[i]);
        }
    }
    if (options.outputDir.empty() || manifests.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR [--speech PROGRAM] MANIFEST.json...\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    assetgen::AssetGenerator generator(options);
    const bool ok = generator.run(manifests);
    // Messages are read from the report after the run and go to stderr, apart from the summary on
    // stdout.
    for (const std::string& w : generator.report().warnings()) {
        std::fprintf(stderr, "pellamor_assetgen: warning: %s\n", w.c_str());
    }
    for (const std::string& e : generator.report().errors()) {
        std::fprintf(stderr, "pellamor_assetgen: error: %s\n", e.c_str());
    }
    // The steady clock can't jump when the system time is changed.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("pellamor_assetgen: %s asset pack in %s (%.2f s)\n", ok ? "made the" : "FAILED to make the",
        options.outputDir.c_str(), seconds);
    return ok ? 0 : 1;
}
