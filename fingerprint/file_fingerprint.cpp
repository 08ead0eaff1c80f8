#include "file_fingerprint.h"
#include "digest_chain.h"
#include "file_open.h"
#include "sha512.h"

#include <cstring>

namespace {

constexpr std::size_t read_size = 16384;

// D1 of the stream's bytes into `digest`. False when a read failed: the bytes
// read so far are not the file, so no fingerprint may be made of them. A pipe
// whose writer has gone reads as the end of the file, not as a failure.
bool digest_stream(std::FILE* stream, unsigned char digest[64], const read_progress* progress) {
    sha512_context context;
    sha512_init(&context);
    unsigned char chunk[read_size];
    std::size_t count;
    std::uint64_t bytes_read = 0;
    if (progress) progress->started(progress->context, stream);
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

int file_is_readable(const char* path) {
    std::FILE* stream = open_for_reading(path);
    if (!stream) return 0;
    std::fclose(stream);
    return 1;
}

char* compute_file_fingerprint_using(const char* path, char* text, open_function open_reading,
                                     const read_progress* progress) {
    std::memset(text, 0, 64);
    if (!file_is_readable(path)) return nullptr;

    // The file may have gone or been locked since the probe: that gives what
    // a failed probe gives.
    std::FILE* stream = open_reading(path);
    if (!stream) return nullptr;

    unsigned char digest[64];
    if (!digest_stream(stream, digest, progress)) return nullptr;
    quill::rehash_digest(digest, quill::rehash_rounds);

    sha512_context context;
    sha512_init(&context);
    sha512_update(&context, digest, 64);
    char* end = sha512_finish(&context, text, nullptr);
    quill::secure_wipe(digest, sizeof digest);
    return end;
}

char* compute_file_fingerprint_reporting(const char* path, char* text,
                                         const read_progress* progress) {
    return compute_file_fingerprint_using(path, text, open_for_reading, progress);
}

char* compute_file_fingerprint(const char* path, char* text) {
    return compute_file_fingerprint_using(path, text, open_for_reading);
}
