/*
 * Turns the command line into a LoadOptions. parse() looks each name up in a table of setters,
 * which convert the value, store it in the caller's object and report whether it is usable; a
 * final check covers what must be given together. Options left out keep the values they had in
 * out, and after a failure out may already hold some of the new ones.
 */
#include "LoadOptions.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace {

bool toDouble(const std::string& text, double& out)
{
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "30s" leaves end on the "s" and is
    // rejected, as are zero and negative numbers.
    return !text.empty() && end && *end == '\0' && out > 0;
}

bool toInt(const std::string& text, int& out)
{
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

bool toPorts(const std::string& text, std::vector<int>& out)
{
    std::stringstream list(text);
    std::string item;
    // A second --port replaces the earlier list instead of adding to it.
    out.clear();
    while (std::getline(list, item, ',')) {
        int port = 0;
        // An empty item fails in toInt, so "8443,,8444" is refused.
        if (!toInt(item, port) || port > 65535) {
            return false;
        }
        out.push_back(port);
    }
    return !out.empty();
}

} // namespace

const char* LoadOptions::usage()
{
    return "usage: pellamor_load_client --port P[,P...] (--requests FILE | --fixed-path PATH) --ca CA.crt\n"
           "       [--host 127.0.0.1] [--connections 256] [--rate 20000] [--seconds 30] [--threads 4]\n"
           "       [--label NAME] [--handshake-seconds 10] [--grace-seconds 2]\n";
}

bool LoadOptions::parse(int argc, char** argv, LoadOptions& out, std::string& error)
{
    using Setter = std::function<bool(const std::string&)>;
    // The setters hold references to out, so they write straight into the caller's object. Each
    // must return false for a value that cannot be used, since that is what raises the error
    // below.
    const std::map<std::string, Setter> setters {
        { "--host",
            [&](const std::string& v) {
                return !(out.host = v).empty();
            } },
        { "--port",
            [&](const std::string& v) {
                return toPorts(v, out.ports);
            } },
        { "--requests",
            [&](const std::string& v) {
                return !(out.requestsFile = v).empty();
            } },
        { "--fixed-path",
            [&](const std::string& v) {
                return !(out.fixedPath = v).empty();
            } },
        { "--ca",
            [&](const std::string& v) {
                return !(out.caFile = v).empty();
            } },
        { "--label",
            [&](const std::string& v) {
                return !(out.label = v).empty();
            } },
        { "--connections",
            [&](const std::string& v) {
                return toInt(v, out.connections);
            } },
        { "--rate",
            [&](const std::string& v) {
                return toDouble(v, out.rate);
            } },
        { "--seconds",
            [&](const std::string& v) {
                return toDouble(v, out.seconds);
            } },
        { "--threads",
            [&](const std::string& v) {
                return toInt(v, out.threads);
            } },
        { "--handshake-seconds",
            [&](const std::string& v) {
                return toDouble(v, out.handshakeSeconds);
            } },
        { "--grace-seconds",
            [&](const std::string& v) {
                return toDouble(v, out.graceSeconds);
            } },
    };
    for (int i = 1; i < argc; i += 2) {
        auto setter = setters.find(argv[i]);
        // A name in last place has no value after it; testing this here keeps the setter from
        // reading past the arguments.
        if (setter == setters.end() || i + 1 >= argc) {
            error = std::string("unknown or incomplete option: ") + argv[i];
            return false;
        }
        if (!setter->second(argv[i + 1])) {
            error = std::string("bad value for ") + argv[i] + ": " + argv[i + 1];
            return false;
        }
    }
    // The two empty() results are equal when both sources are given or neither is, so exactly one
    // of them passes.
    if (out.ports.empty() || out.caFile.empty() || out.requestsFile.empty() == out.fixedPath.empty()) {
        error = "need --port, --ca and one of --requests or --fixed-path";
        return false;
    }
    return true;
}
