#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Collects the bytes of one HTTP/1.1 reply until it is complete: a head, then a body sized by
// Content-Length or sent in chunks. One request is in flight per connection, so bytes after the
// reply's end mean the server sent something nobody asked for.
class HttpReplyReader {
public:
    enum class State { Incomplete, Complete, Malformed };

    State add(const char* data, std::size_t size);
    void reset();

    int status() const { return status_; }
    std::string_view body() const { return body_; }
    // The server said it closes the connection after this reply.
    bool closes() const { return closes_; }

private:
    State parseHead(std::size_t headEnd);
    State readBody();
    State readChunks();

    std::string buffer_;
    std::string body_;
    std::size_t bodyStart_ = 0;
    std::size_t contentLength_ = 0;
    bool headDone_ = false;
    bool chunked_ = false;
    bool closes_ = false;
    int status_ = 0;
};
