# Every block function the build has, each reached through the engine's
# table, and the dispatched engine beside them (support/engine_rows.h).
set(engine_blocks_tests engine_blocks_test.cpp)
if(QUILL_X86_32)
    # Each row also leaves the x87 state as it found it.
    list(APPEND engine_blocks_tests engine_x87_state_x86_32_test.cpp)
endif()
quill_add_test(engine_blocks_test SOURCES ${engine_blocks_tests} LIBS quill_engine
    LABELS "engine")
target_include_directories(engine_blocks_test PRIVATE ${PROJECT_SOURCE_DIR}/engine)
