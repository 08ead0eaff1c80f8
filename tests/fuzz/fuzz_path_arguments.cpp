// The window program's command-line splitter on any UTF-16 text: no crash,
// no argument holding a quote, every other character kept in order except
// the blanks and tabs that separate, quoting each argument back splits the
// same, and the program's name skipped as the console tool skips it.
#include "path_arguments.h"
#include "program_name.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// Each byte is one code unit, except that 0xFF takes the next two bytes as
// any code unit at all (a surrogate, a fullwidth quote): the ASCII that takes
// part stays easy to reach.
std::u16string text_of(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF && i + 2 < size) {
            text += static_cast<char16_t>(data[i + 1] | data[i + 2] << 8);
            i += 2;
        } else {
            text += static_cast<char16_t>(data[i]);
        }
    }
    return text;
}

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// The input without its quotes and without the blanks and tabs outside them.
std::u16string kept_characters(std::u16string_view text) {
    std::u16string kept;
    bool quoted = false;
    for (char16_t c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted || !is_blank(c))
            kept += c;
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = text_of(data, size);
    const std::vector<std::u16string> arguments = split_path_arguments(text);

    std::u16string joined, quoted_back;
    for (const std::u16string& a : arguments) {
        check(a.find(u'"') == a.npos);
        joined += a;
        quoted_back += u"\t\"" + a + u"\" ";
    }
    check(joined == kept_characters(text));

    // Without quotes, the arguments are the blank-separated words.
    if (text.find(u'"') == text.npos) {
        std::vector<std::u16string> words;
        std::u16string word;
        for (char16_t c : text + u" ") {
            if (!is_blank(c)) {
                word += c;
            } else if (!word.empty()) {
                words.push_back(word);
                word.clear();
            }
        }
        check(arguments == words);
    }

    // A path cannot hold a quote, so quoting each argument always splits back.
    check(split_path_arguments(quoted_back) == arguments);

    // The whole command line: the name skipped as the console tool skips it,
    // and empty arguments left out.
    std::vector<std::u16string> paths =
        split_path_arguments(skip_program_name(std::u16string_view(text)));
    std::erase(paths, u"");
    check(paths_from_command_line(text) == paths);
    std::vector<std::u16string> after_name = arguments;
    std::erase(after_name, u"");
    check(paths_from_command_line(u"\"C:\\Program Files\\quill\\quill.exe\" " + text) ==
          after_name);
    return 0;
}
