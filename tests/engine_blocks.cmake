# Every block function the build has, each reached through the engine's
# table, and the dispatched engine beside them (support/engine_rows.h).
quill_add_test(engine_blocks_test SOURCES engine_blocks_test.cpp LIBS quill_engine
    LABELS "engine")
target_include_directories(engine_blocks_test PRIVATE ${PROJECT_SOURCE_DIR}/engine)
