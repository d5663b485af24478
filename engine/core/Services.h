#pragma once

#include "engine/core/Clock.h"
#include "engine/core/EntropySource.h"
#include "engine/core/RandomSource.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Locale.h"
#include "engine/platform/UrlOpener.h"

#include <memory>

namespace engine {

/// The platform services the game reaches through the Director: one instance of each, real by
/// default, each replaceable by a test. Services are used from the main thread only; the Director
/// calls httpClient().dispatchReplies() at the start of every frame.
class Services {
public:
    /// Real services: files in the XDG data home, SDL2_mixer audio (silent when there is no device),
    /// libcurl HTTP, xdg-open, the environment's locale, system randomness, entropy and clock.
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    /// The file service (writable directory, asset search paths).
    FileSystem& fileSystem() { return *fileSystem_; }
    void setFileSystem(std::unique_ptr<FileSystem> files);

    /// Music and effects.
    AudioEngine& audio() { return *audio_; }
    void setAudio(std::unique_ptr<AudioEngine> audio);

    /// The key-value store, opened on first use from kKeyValueFileName in the writable directory as it
    /// is then (so a test or host moves the writable directory first).
    KeyValueStore& keyValueStore();
    void setKeyValueStore(std::unique_ptr<KeyValueStore> store);

    /// The name of the key-value store's file in the writable directory.
    static constexpr const char* kKeyValueFileName = "keyvalues.json";

    /// The HTTP client.
    HttpClient& httpClient() { return *httpClient_; }
    void setHttpClient(std::unique_ptr<HttpClient> client);

    /// Opens web and store addresses.
    UrlOpener& urlOpener() { return *urlOpener_; }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener);

    /// The device's language.
    Locale& locale() { return *locale_; }
    void setLocale(std::unique_ptr<Locale> locale);

    /// Uniform 32-bit random numbers.
    RandomSource& random() { return *random_; }
    void setRandom(std::unique_ptr<RandomSource> random);

    /// The device's entropy ("/dev/urandom").
    EntropySource& entropy() { return *entropy_; }
    void setEntropy(std::unique_ptr<EntropySource> entropy);

    /// Wall-clock and calendar time.
    Clock& clock() { return *clock_; }
    void setClock(std::unique_ptr<Clock> clock);

private:
    // Declared first so it is destroyed last: the SDL audio engine resolves paths through it.
    std::unique_ptr<FileSystem> fileSystem_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<KeyValueStore> keyValueStore_;
    std::unique_ptr<HttpClient> httpClient_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<Locale> locale_;
    std::unique_ptr<RandomSource> random_;
    std::unique_ptr<EntropySource> entropy_;
    std::unique_ptr<Clock> clock_;
};

} // namespace engine
