# The console tool's pure parts.
quill_add_fuzzer(fuzz_command_line SOURCES fuzz_command_line.cpp LIBS quill_tool_parts)
quill_add_fuzzer(fuzz_key_filter SOURCES fuzz_key_filter.cpp LIBS quill_tool_parts)
