#include "digest_chain.h"
#include "file_steps.h"
#include "sha512.h"

namespace {

constexpr std::size_t read_size = 16384;

// D1 of the stream's bytes into `digest`. False when a read failed: the bytes
// read so far are not the file, so no fingerprint may be made of them. A pipe
// whose writer has gone reads as the end of the file, not as a failure.
bool digest_stream(std::FILE* stream, unsigned char digest[sha512_digest_size],
                   const read_progress* progress) {
    sha512_context context;
    sha512_init(&context);
    unsigned char chunk[read_size];
    std::size_t count;
    std::uint64_t bytes_read = 0;
    if (progress) progress->started(progress->context, opened_file_size(stream));
    while ((count = std::fread(chunk, 1, read_size, stream)) > 0) {
        sha512_update(&context, chunk, static_cast<std::uint32_t>(count));
        bytes_read += count;
        if (progress) progress->advanced(progress->context, bytes_read);
    }
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    sha512_finish(&context, nullptr, failed ? nullptr : digest);
    return !failed;
}

} // namespace

char* fingerprint_stream(std::FILE* stream, char* text, const read_progress* progress) {
    unsigned char digest[sha512_digest_size];
    if (!digest_stream(stream, digest, progress)) return nullptr;
    quill::rehash_digest(digest, quill::rehash_rounds);

    sha512_context context;
    sha512_init(&context);
    sha512_update(&context, digest, sha512_digest_size);
    char* end = sha512_finish(&context, text, nullptr);
    quill::secure_wipe(digest, sizeof digest);
    return end;
}
