// The engine's one spelling of "always inline", for the helpers of the
// vector block functions: their values must stay in registers across calls
// that the compiler might otherwise leave out of line.
#ifndef QUILL_ENGINE_SHA512_INLINE_H
#define QUILL_ENGINE_SHA512_INLINE_H

#define QUILL_INLINE inline __attribute__((always_inline))

#endif
