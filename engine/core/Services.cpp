/*
 * Builds the default services and swaps them on request, each slot owning one object. Every setter
 * but setFileSystem() goes through replace(). The SDL audio engine refers to the file service, so
 * construction, replacement and destruction are ordered to keep the files alive longer than the
 * engine. The key-value store is the one service opened on first use.
 */
#include "engine/core/Services.h"

#include "engine/backend/SdlAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemClock.h"
#include "engine/core/SystemRandomSource.h"
#include "engine/core/UrandomEntropySource.h"
#include "engine/platform/SilentAudioEngine.h"

namespace engine {

namespace {

// A null argument would leave the service missing; keep the current one instead.
template <typename T> void replace(std::unique_ptr<T>& slot, std::unique_ptr<T> next, const char* name)
{
    if (!next) {
        Log::print("Services: ignored an empty %s", name);
        return;
    }
    // This destroys the old service, so a reference taken earlier from its getter must not be used
    // afterwards.
    slot = std::move(next);
}

} // namespace

// Members are built in declaration order, so the file service exists when the audio engine takes
// its reference.
Services::Services()
    : fileSystem_(std::make_unique<FileSystem>())
    , audio_(std::make_unique<SdlAudioEngine>(*fileSystem_))
    , httpClient_(std::make_unique<HttpClient>())
    , urlOpener_(std::make_unique<UrlOpener>())
    , locale_(std::make_unique<Locale>())
    , random_(std::make_unique<SystemRandomSource>())
    , entropy_(std::make_unique<UrandomEntropySource>())
    , clock_(std::make_unique<SystemClock>())
{
}

Services::~Services()
{
    // The audio engine may point at the file service; make sure it goes first whatever was set.
    audio_.reset();
}

void Services::setFileSystem(std::unique_ptr<FileSystem> files)
{
    if (!files) {
        Log::line("Services: ignored an empty file system");
        return;
    }
    // The default SDL audio engine holds a reference to the file service it was built with.
    const bool rebuildAudio = dynamic_cast<SdlAudioEngine*>(audio_.get()) != nullptr;
    if (rebuildAudio) {
        // The silent engine takes the slot so that the SDL one is destroyed before the files it
        // refers to.
        audio_ = std::make_unique<SilentAudioEngine>();
    }
    fileSystem_ = std::move(files);
    if (rebuildAudio) {
        audio_ = std::make_unique<SdlAudioEngine>(*fileSystem_);
    }
}

void Services::setAudio(std::unique_ptr<AudioEngine> audio)
{
    replace(audio_, std::move(audio), "audio engine");
}

KeyValueStore& Services::keyValueStore()
{
    // A store already set or opened is kept, even if the file service or writable directory
    // changes later.
    if (!keyValueStore_) {
        FileSystem::createDirectories(fileSystem_->writablePath());
        keyValueStore_ = std::make_unique<KeyValueStore>(fileSystem_->writablePath() + kKeyValueFileName);
    }
    return *keyValueStore_;
}

void Services::setKeyValueStore(std::unique_ptr<KeyValueStore> store)
{
    // A store set before the first use keeps the default file from being opened.
    replace(keyValueStore_, std::move(store), "key-value store");
}

void Services::setHttpClient(std::unique_ptr<HttpClient> client)
{
    replace(httpClient_, std::move(client), "HTTP client");
}

void Services::setUrlOpener(std::unique_ptr<UrlOpener> opener)
{
    replace(urlOpener_, std::move(opener), "URL opener");
}

void Services::setLocale(std::unique_ptr<Locale> locale)
{
    replace(locale_, std::move(locale), "locale");
}

void Services::setRandom(std::unique_ptr<RandomSource> random)
{
    replace(random_, std::move(random), "random source");
}

void Services::setEntropy(std::unique_ptr<EntropySource> entropy)
{
    replace(entropy_, std::move(entropy), "entropy source");
}

void Services::setClock(std::unique_ptr<Clock> clock)
{
    replace(clock_, std::move(clock), "clock");
}

} // namespace engine
