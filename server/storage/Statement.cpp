/*
 * Forwards calls to one backend, owned or borrowed, and finishes it when the handle that still
 * points to it is destroyed.
 */
#include "server/storage/Statement.h"

Statement::Statement(std::unique_ptr<StatementBackend> owned)
    : owned_(std::move(owned))
    , backend_(owned_.get())
{
}

Statement::Statement(StatementBackend* kept)
    : backend_(kept)
{
}

Statement::Statement(Statement&& other) noexcept
    : owned_(std::move(other.owned_))
    , backend_(other.backend_)
{
    // Left set, the moved-from handle would call finish() too, on a statement the new handle still
    // uses.
    other.backend_ = nullptr;
}

Statement::~Statement()
{
    if (backend_) {
        backend_->finish();
    }
}

Statement& Statement::bind(int index, std::int64_t value)
{
    backend_->bind(index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view value)
{
    backend_->bind(index, value);
    return *this;
}

Statement& Statement::bindNull(int index)
{
    backend_->bindNull(index);
    return *this;
}

void Statement::run()
{
    while (step()) { }
}
