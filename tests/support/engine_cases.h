// Message cases shared by the engine's tests: the CAVP Monte Carlo step and
// the ways a message is cut into pieces.
#ifndef QUILL_TESTS_ENGINE_CASES_H
#define QUILL_TESTS_ENGINE_CASES_H

#include "support/hex.h"

#include <cstring>
#include <random>
#include <vector>

namespace testing_support {

// One SHAVS Monte Carlo checkpoint from `seed`: MD0 = MD1 = MD2 = seed,
// M(i) = MD(i-3) || MD(i-2) || MD(i-1), MD(i) = digest(M(i)) for i = 3..1002;
// returns MD1002. `digest(data, length)` gives a 64-byte digest.
template <typename Digest> bytes monte_carlo_checkpoint(const bytes& seed, Digest digest) {
    unsigned char window[192];
    for (int k = 0; k < 3; ++k)
        std::memcpy(window + 64 * k, seed.data(), 64);
    bytes md;
    for (int i = 3; i < 1003; ++i) {
        md = digest(window, sizeof window);
        std::memmove(window, window + 64, 128);
        std::memcpy(window + 128, md.data(), 64);
    }
    return md;
}

// A message length and the pieces it is fed in (the last piece takes the rest).
struct piece_shape {
    std::size_t length;
    std::vector<std::size_t> pieces;
};

// Pieces that end on block edges, cross them, are single bytes, are empty, or
// span many blocks.
inline std::vector<piece_shape> named_piece_shapes() {
    return {
        {128, {64, 64}},
        {208, {5, 200, 3}},
        {128, {1, 127}},
        {16385, {16384, 1}},
        {16385, {3}},
        {16384 * 3 + 1, {16384, 16384, 1}},
        {300, std::vector<std::size_t>(300, 1)},
        {1000, {0, 0, 128, 0, 255, 1}},
    };
}

// Random pieces covering `length`: a third of them 0 to 3 bytes, the rest up
// to 20000.
inline std::vector<std::size_t> random_pieces(std::mt19937& rng, std::size_t length) {
    std::vector<std::size_t> pieces;
    for (std::size_t at = 0; at < length;) {
        const std::size_t n = rng() % 3 == 0 ? rng() % 4 : rng() % 20000;
        pieces.push_back(n);
        at += n;
    }
    return pieces;
}

} // namespace testing_support

#endif
