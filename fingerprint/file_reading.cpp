#include "file_reading.h"
#include "digest_chain.h"
#include "sha512.h"

namespace {

constexpr std::size_t read_size = 16384;

// D1 of the stream's bytes into `digest`; closes the stream. False when a
// read failed or `progress` stopped the reading: the bytes read so far are
// not the file, so no fingerprint may be made of them. A pipe whose writer
// has gone reads as the end of the file, not as a failure.
bool digest_stream(std::FILE* stream, unsigned char digest[sha512_digest_size],
                   const read_progress* progress) {
    sha512_context context;
    sha512_init(&context);
    unsigned char chunk[read_size];
    std::size_t count;
    std::uint64_t bytes_read = 0;
    bool stopped = false;
    if (progress) progress->started(progress->context, opened_file_size(stream));
    while (!stopped && (count = std::fread(chunk, 1, read_size, stream)) > 0) {
        sha512_update(&context, chunk, static_cast<std::uint32_t>(count));
        bytes_read += count;
        stopped = progress && !progress->advanced(progress->context, bytes_read);
    }
    const bool failed = !stopped && std::ferror(stream) != 0;
    // The read's error, before closing can change it.
    const unsigned long system_error = failed ? last_system_error() : 0;
    std::fclose(stream);
    const bool whole = !stopped && !failed;
    sha512_finish(&context, nullptr, whole ? digest : nullptr);
    if (stopped) tell_failure(progress, read_failure::stopped, 0);
    if (failed) tell_failure(progress, read_failure::read_failed, system_error);
    return whole;
}

} // namespace

char* read_fingerprint(std::FILE* stream, char* text, const read_progress* progress) {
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
