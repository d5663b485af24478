#pragma once

#include <string>
#include <vector>

namespace assetgen {

/// Speaks texts into WAV files with espeak-ng, several processes at a time.
class SpeechRunner {
public:
    /// One text to speak into one file.
    struct Job {
        std::string text;
        std::string outputPath;
    };

    /// A runner starting `program` (looked up in PATH) at most `parallel` times at once.
    SpeechRunner(std::string program, int parallel)
        : program_(std::move(program))
        , parallel_(parallel)
    {
    }

    /// Runs every job; the result holds true for each job whose file was written as a WAV.
    /// `programMissing` is set when the program could not be started at all.
    std::vector<bool> run(const std::vector<Job>& jobs, bool& programMissing) const;

private:
    int start(const Job& job, bool& programMissing) const;
    static bool finish(int pid, const Job& job);

    std::string program_;
    int parallel_;
};

} // namespace assetgen
