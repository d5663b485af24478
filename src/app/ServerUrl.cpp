/*
 * Holds the base address in a function-local static, created from the build's setting on first
 * use, whether that use reads or replaces it.
 */
#include "app/ServerUrl.h"

#include "PellamorSettings.h"

namespace {

std::string& current()
{
    static std::string url = pellamor::settings::kServerUrl;
    return url;
}

} // namespace

const std::string& ServerUrl::get()
{
    return current();
}

void ServerUrl::set(const std::string& url)
{
    std::string base = url.empty() ? std::string(pellamor::settings::kServerUrl) : url;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    current() = std::move(base);
}

void ServerUrl::reset()
{
    set("");
}
