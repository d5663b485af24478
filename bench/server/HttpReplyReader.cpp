/*
 * Gathers one HTTP reply from whatever pieces the socket delivers and tells after each piece
 * whether it is complete. add() appends to buffer_; once the blank line after the head is there,
 * parseHead() finds the status and how the body ends, and later calls go straight to readBody() or
 * readChunks(). reset() must come between two replies, or the old bytes and headDone_ carry over.
 */
#include "HttpReplyReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    // Taken as unsigned char because tolower is undefined for negative char values.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void HttpReplyReader::reset()
{
    buffer_.clear();
    body_.clear();
    bodyStart_ = contentLength_ = 0;
    headDone_ = chunked_ = closes_ = false;
    status_ = 0;
}

HttpReplyReader::State HttpReplyReader::add(const char* data, std::size_t size)
{
    buffer_.append(data, size);
    if (!headDone_) {
        const std::size_t headEnd = buffer_.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return buffer_.size() > 65536 ? State::Malformed : State::Incomplete;
        }
        if (parseHead(headEnd) == State::Malformed) {
            return State::Malformed;
        }
    }
    return chunked_ ? readChunks() : readBody();
}

HttpReplyReader::State HttpReplyReader::parseHead(std::size_t headEnd)
{
    std::string_view head(buffer_.data(), headEnd);
    // In "HTTP/1.1 200" the status code takes positions 9 to 11, so a shorter head cannot hold
    // one.
    if (!head.starts_with("HTTP/1.") || head.size() < 12) {
        return State::Malformed;
    }
    auto [end, ec] = std::from_chars(head.data() + 9, head.data() + 12, status_);
    if (ec != std::errc() || end != head.data() + 12) {
        return State::Malformed;
    }
    bool sized = false;
    // at stands on the CRLF before a header line, which skips the status line. The last header has
    // no CRLF after it within head, so next is npos and substr takes the rest.
    for (std::size_t at = head.find("\r\n"); at != std::string_view::npos;) {
        const std::size_t next = head.find("\r\n", at + 2);
        std::string_view line = head.substr(at + 2, next == std::string_view::npos ? next : next - at - 2);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            const std::string name = lower(trim(line.substr(0, colon)));
            const std::string value = lower(trim(line.substr(colon + 1)));
            if (name == "content-length") {
                auto [e, err] = std::from_chars(value.data(), value.data() + value.size(), contentLength_);
                sized = err == std::errc() && e == value.data() + value.size();
            } else if (name == "transfer-encoding") {
                chunked_ = value.find("chunked") != std::string::npos;
            } else if (name == "connection") {
                closes_ = value.find("close") != std::string::npos;
            }
        }
        at = next;
    }
    headDone_ = true;
    bodyStart_ = headEnd + 4;
    // Without a length or chunks, only the connection closing could mark the end, and that is not
    // supported here. Incomplete means the head is good and add() goes on to the body.
    return sized || chunked_ ? State::Incomplete : State::Malformed;
}

HttpReplyReader::State HttpReplyReader::readBody()
{
    const std::size_t have = buffer_.size() - bodyStart_;
    if (have < contentLength_) {
        return State::Incomplete;
    }
    if (have > contentLength_) {
        return State::Malformed;
    }
    body_.assign(buffer_, bodyStart_, contentLength_);
    return State::Complete;
}

// Decodes the chunks from the start of the body each time: replies here are small.
HttpReplyReader::State HttpReplyReader::readChunks()
{
    std::string body;
    std::size_t at = bodyStart_;
    for (;;) {
        const std::size_t lineEnd = buffer_.find("\r\n", at);
        if (lineEnd == std::string::npos) {
            return State::Incomplete;
        }
        std::size_t size = 0;
        auto [end, ec] = std::from_chars(buffer_.data() + at, buffer_.data() + lineEnd, size, 16);
        if (ec != std::errc() || end == buffer_.data() + at) {
            return State::Malformed;
        }
        at = lineEnd + 2;
        // Waits for the data and the CRLF after it. For "5\r\nhello\r\n0\r\n\r\n", counted from
        // the body's start, the first size line moves at to 3 and 10 bytes are needed; the zero
        // chunk moves it to 13 and the reply must end at exactly 15.
        if (buffer_.size() < at + size + 2) {
            return State::Incomplete;
        }
        if (size == 0) {
            // No trailers expected: the last chunk ends the reply.
            if (buffer_.size() != at + 2) {
                return State::Malformed;
            }
            body_ = std::move(body);
            return State::Complete;
        }
        body.append(buffer_, at, size);
        at += size + 2;
    }
}
