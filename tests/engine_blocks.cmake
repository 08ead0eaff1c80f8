# Every block function the build has, each run directly (not through the
# dispatch), against the portable one and through whole messages.
quill_add_test(engine_blocks_test SOURCES engine_blocks_test.cpp LIBS quill_engine
    LABELS "engine")
