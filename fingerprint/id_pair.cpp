#include "id_pair.h"
#include "digest_chain.h"
#include "sha512.h"

namespace {

// Group lengths in source bytes: 4-2-2-2-6, a hyphen after each but the last.
void write_id_text(const unsigned char source[16], char* out) {
    static constexpr int groups[] = {4, 2, 2, 2, 6};
    int at = 0, from = 0;
    for (int g = 0; g < 5; ++g) {
        if (g > 0) out[at++] = '-';
        for (int i = 0; i < groups[g]; ++i, at += 2)
            put_id_hex_byte(source[from++], out + at);
    }
    out[at] = '\0';
}

} // namespace

void put_id_hex_byte(unsigned char byte, char* out) {
    out[0] = id_alphabet[(byte >> 4) & 15];
    out[1] = id_alphabet[byte & 15];
}

void derive_id_pair(const void* data, std::uint32_t length, char* first, char* second) {
    unsigned char digest[sha512_digest_size];
    sha512_context context;
    sha512_init(&context);
    sha512_update(&context, data, length);
    sha512_finish(&context, nullptr, digest);
    quill::rehash_digest(digest, quill::rehash_rounds);
    write_id_text(digest, first);
    write_id_text(digest + 16, second);
    quill::secure_wipe(digest, sizeof digest);
}
