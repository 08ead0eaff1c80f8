// The stand-in fingerprint derivations' settings and counters.
#ifndef QUILL_TESTS_FAKE_FINGERPRINT_H
#define QUILL_TESTS_FAKE_FINGERPRINT_H

struct fake_fingerprint_state {
    int probe_result = 1;
    bool reading_open_succeeds = true;
    int probes = 0;
    int computes = 0;
};

extern fake_fingerprint_state fake_fingerprint;

#endif
