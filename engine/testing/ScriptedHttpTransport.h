#pragma once

#include "engine/net/HttpTransport.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A transport that never touches the network, for screen tests and the headless driver: every
/// transfer waits until the test answers it (any status, any body, late or never), or a responder
/// answers it as it is sent.
class ScriptedHttpTransport : public HttpTransport {
public:
    /// A scripted answer.
    struct Answer {
        long statusCode = 200;
        std::string body;
    };

    /// Answers a transfer as it is sent, or returns nothing to leave it waiting.
    using Responder = std::function<std::optional<Answer>(const HttpTransfer& transfer)>;

    void submit(HttpTransfer transfer) override;
    std::vector<HttpTransferResult> takeResults() override;
    void stop() override;

    /// Answers every transfer from now on as it is sent (empty: leave them waiting).
    void setResponder(Responder responder) { responder_ = std::move(responder); }

    /// Answers the oldest waiting transfer whose URL contains this text; false when none waits.
    bool reply(const std::string& urlPart, long statusCode, std::string body);

    /// Ends the oldest waiting transfer whose URL contains this text without a reply (refused, timed
    /// out); false when none waits.
    bool fail(const std::string& urlPart, std::string error);

    /// Transfers sent and not answered yet, oldest first.
    const std::vector<HttpTransfer>& waiting() const { return waiting_; }

    /// Every transfer ever sent, oldest first (to check URLs and bodies).
    const std::vector<HttpTransfer>& sent() const { return sent_; }

private:
    bool finish(const std::string& urlPart, HttpTransferResult result);

    Responder responder_;
    std::vector<HttpTransfer> waiting_;
    std::vector<HttpTransfer> sent_;
    std::vector<HttpTransferResult> results_;
    bool stopped_ = false;
};

} // namespace engine
