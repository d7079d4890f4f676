#include "common/secret.h"

#include <cstring>

namespace {

void clear(void* data, std::size_t size)
{
    // Unlike memset, not left out by the compiler for memory about to be freed.
    explicit_bzero(data, size);
}

} // namespace

void Secret::wipe(QString& text)
{
    // Shared or read-only text (a literal) is not written.
    if (!text.isEmpty() && !text.data_ptr().needsDetach())
        clear(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text = QString();
}

void Secret::wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty() && !bytes.data_ptr().needsDetach())
        clear(bytes.data(), std::size_t(bytes.size()));
    bytes = QByteArray();
}
