// The Windows command-line splitter: no crash on any string, the invariants
// its rules promise, and the same splitting of narrow and wide text.
#include "command_line.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Without quotes every backslash is ordinary: plain blank-separated words.
std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::string word;
    bool in_word = false;
    for (char c : s) {
        if (is_blank(c)) {
            if (in_word) out.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word) out.push_back(word);
    return out;
}

// Each byte as one wide character: the splitting must not change.
std::wstring widened(std::string_view s) {
    std::wstring out;
    for (char c : s)
        out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> arguments = split_command_line(input);

    // Splitting only removes characters, never adds any.
    std::size_t total = 0;
    for (const std::string& a : arguments)
        total += a.size();
    if (total > size) std::abort();

    const bool has_quote = input.find('"') != input.npos;
    const bool has_backslash = input.find('\\') != input.npos;
    if (!has_quote && arguments != words(input)) std::abort();
    if (!has_backslash) {
        for (const std::string& a : arguments)
            if (a.find('"') != a.npos) std::abort();
    }

    // The program's name is skipped, and what is left is the input's tail.
    const std::string_view rest = skip_program_name(input);
    if (rest.size() > size || rest != input.substr(size - rest.size())) std::abort();

    // Wide text splits exactly as narrow text does.
    const std::wstring wide = widened(input);
    const std::vector<std::wstring> wide_arguments = split_command_line(std::wstring_view(wide));
    if (wide_arguments.size() != arguments.size()) std::abort();
    for (std::size_t i = 0; i < arguments.size(); ++i)
        if (wide_arguments[i] != widened(arguments[i])) std::abort();
    if (skip_program_name(std::wstring_view(wide)) != widened(rest)) std::abort();
    return 0;
}
