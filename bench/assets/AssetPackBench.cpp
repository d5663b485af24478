// Making the asset pack's pictures from the real manifests (the build runs this at every art change;
// the goal is well under the few seconds a developer waits). Sounds are left out: espeak-ng's time is
// not ours to measure.

#include "AssetGenerator.h"

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The manifests with their sounds taken out, written beside a link to the real art folder.
std::vector<std::string> picturesOnly(const fs::path& scratch)
{
    fs::create_directories(scratch / "manifest");
    fs::create_symlink(fs::path(PELLAMOR_ASSET_MANIFEST_DIR).parent_path() / "art", scratch / "art");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(PELLAMOR_ASSET_MANIFEST_DIR)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        std::string json = text.str();
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        if (doc.IsObject() && doc.HasMember("sounds")) {
            doc.RemoveMember("sounds");
        }
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        doc.Accept(writer);
        const fs::path file = scratch / "manifest" / entry.path().filename();
        std::ofstream(file) << out.GetString();
        files.push_back(file.string());
    }
    return files;
}

void BM_AssetPackPictures(benchmark::State& state)
{
    const fs::path scratch = fs::temp_directory_path() / ("pellamor_asset_bench_" + std::to_string(getpid()));
    fs::remove_all(scratch);
    const std::vector<std::string> manifests = picturesOnly(scratch);
    for (auto _ : state) {
        fs::remove_all(scratch / "pack");
        assetgen::AssetGenerator generator({ (scratch / "pack").string(), "espeak-ng", 8 });
        if (!generator.run(manifests)) {
            state.SkipWithError("the pack has errors");
            break;
        }
    }
    fs::remove_all(scratch);
}
BENCHMARK(BM_AssetPackPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
