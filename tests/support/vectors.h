// Readers for the shared test vectors: NIST CAVP .rsp files and the table of
// fingerprint cases.
#ifndef QUILL_TESTS_VECTORS_H
#define QUILL_TESTS_VECTORS_H

#include "support/hex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

std::string vectors_path(const std::string& name);

struct msg_vector {
    bytes message;
    std::string digest_hex;
};

// ShortMsg/LongMsg records. "Len = 0" (with "Msg = 00") is the empty message.
std::vector<msg_vector> read_msg_vectors(const std::string& name);

struct monte_vectors {
    bytes seed;
    std::vector<std::string> checkpoints; // COUNT = 0..99
};
monte_vectors read_monte_vectors(const std::string& name);

struct chain_case {
    std::string name;
    bytes message;
    std::string fingerprint;     // hex of D12
    std::string d11_first32_hex; // hex of D11 bytes 0..31
    std::string d1_hex;
};
// Every row of chain12.tsv, in order. A missing file or a row that does not
// parse is a test failure, so a table cut short cannot pass unnoticed.
std::vector<chain_case> read_chain_cases();

// The case of that name; the program stops with a message when the table
// has none (usable before any test runs).
chain_case chain_case_named(const std::string& name);

// The row of large_file.tsv: a file of `head` bytes of the mod251 pattern,
// zeros up to offset `size_before_tail`, then `tail` bytes of the pattern.
struct large_file_case {
    std::string name;
    bytes head;
    std::uint64_t size_before_tail = 0;
    bytes tail;
    std::string fingerprint;
};
large_file_case read_large_file_case();

// A row of file_names.tsv: a file name in UTF-8, the file's contents and
// their fingerprint (from the chain12.tsv case it names), and whether every
// character of the name is in Windows code page 1252.
struct named_file {
    std::string name;
    bytes contents;
    std::string fingerprint;
    bool in_code_page_1252;
};
std::vector<named_file> read_named_files();

} // namespace testing_support

#endif
