/*
 * Stands in for the Java host in tests, with no JVM involved. A test first offers methods, then
 * runs the code under test, which calls through the HostBridge overrides. Each override records
 * the call and afterwards looks up the pair of method name and signature, so calls to methods not
 * offered are recorded too. Tests then read the record directly or through callsOf.
 */
#pragma once

#include "host/HostBridge.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace hosttest {

/// A host that offers only the methods a test gives it (by name and signature) and records every call.
class FakeHostBridge : public HostBridge {
public:
    struct Call {
        std::string method;
        std::string signature;
        std::vector<HostArgument> arguments;
    };

    void offerVoid(const std::string& method, const std::string& signature)
    {
        // Only the presence of the key counts; the stored true is not read.
        voids_[{ method, signature }] = true;
    }
    void offerString(const std::string& method, std::string value)
    {
        // The signature is fixed to a method without arguments that returns a String, so a call
        // with another signature finds nothing.
        strings_[{ method, "()Ljava/lang/String;" }] = std::move(value);
    }
    void offerBool(const std::string& method, bool value) { bools_[{ method, "()Z" }] = value; }

    HostCallStatus callVoid(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override
    {
        calls.push_back({ method, signature, arguments });
        return voids_.count({ method, signature }) ? HostCallStatus::Done : HostCallStatus::MethodMissing;
    }
    Result<std::string> callString(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override
    {
        return answer(strings_, method, signature, arguments);
    }
    Result<bool> callBool(const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments) override
    {
        return answer(bools_, method, signature, arguments);
    }

    /// Every call of this method, oldest first.
    std::vector<Call> callsOf(const std::string& method) const
    {
        std::vector<Call> found;
        for (const Call& call : calls) {
            if (call.method == method) {
                found.push_back(call);
            }
        }
        return found;
    }

    // Oldest first, shared by the void, string and bool calls, so a test can check order across
    // them.
    std::vector<Call> calls;

private:
    using Key = std::pair<std::string, std::string>;

    // Shared by callString and callBool; the two differ only in the map they pass.
    template <typename T>
    Result<T> answer(const std::map<Key, T>& offered, const std::string& method, const std::string& signature,
        const std::vector<HostArgument>& arguments)
    {
        calls.push_back({ method, signature, arguments });
        const auto found = offered.find({ method, signature });
        if (found == offered.end()) {
            return {};
        }
        return { HostCallStatus::Done, found->second };
    }

    std::map<Key, bool> voids_;
    std::map<Key, std::string> strings_;
    std::map<Key, bool> bools_;
};

} // namespace hosttest
