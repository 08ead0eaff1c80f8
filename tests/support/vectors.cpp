#include "support/vectors.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testing_support {

namespace {

std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// "Key = value" -> value when the line starts with key.
bool field(const std::string& line, const std::string& key, std::string& value) {
    const std::string prefix = key + " = ";
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    value = line.substr(prefix.size());
    return true;
}

std::vector<std::string> split_tabs(const std::string& line) {
    std::vector<std::string> out;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t'))
        out.push_back(cell);
    if (!line.empty() && line.back() == '\t') out.emplace_back();
    return out;
}

} // namespace

std::string vectors_path(const std::string& name) {
    return std::string(QUILL_VECTORS_DIR) + "/" + name;
}

std::vector<msg_vector> read_msg_vectors(const std::string& name) {
    std::vector<msg_vector> out;
    long bits = -1;
    std::string msg, value;
    for (const std::string& line : read_lines(vectors_path(name))) {
        if (field(line, "Len", value))
            bits = std::strtol(value.c_str(), nullptr, 10);
        else if (field(line, "Msg", value))
            msg = value;
        else if (field(line, "MD", value)) {
            bytes m = from_hex(msg);
            m.resize(static_cast<std::size_t>(bits / 8));
            out.push_back({m, value});
        }
    }
    return out;
}

monte_vectors read_monte_vectors(const std::string& name) {
    monte_vectors out;
    std::string value;
    for (const std::string& line : read_lines(vectors_path(name))) {
        if (field(line, "Seed", value))
            out.seed = from_hex(value);
        else if (field(line, "MD", value))
            out.checkpoints.push_back(value);
    }
    return out;
}

std::vector<chain_case> read_chain_cases() {
    std::vector<chain_case> out;
    const std::string path = vectors_path("chain12.tsv");
    const std::vector<std::string> lines = read_lines(path);
    if (lines.size() < 2) ADD_FAILURE() << path << ": missing or without cases";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::vector<std::string> c = split_tabs(lines[i]);
        if (c.size() < 7) {
            ADD_FAILURE() << path << ":" << i + 1 << ": " << c.size() << " fields, not 7";
            continue;
        }
        chain_case k;
        k.name = c[0];
        const std::size_t length = std::strtoul(c[1].c_str(), nullptr, 10);
        if (c[3] == "mod251")
            k.message = pattern251(length);
        else if (c[3] == "fill61")
            k.message.assign(length, 0x61);
        else
            k.message = from_hex(c[2]);
        if (k.message.size() != length)
            ADD_FAILURE() << path << ":" << i + 1 << ": " << k.message.size()
                          << " message bytes, not " << length;
        k.fingerprint = c[4];
        k.d11_first32_hex = c[5];
        k.d1_hex = c[6];
        out.push_back(k);
    }
    return out;
}

chain_case chain_case_named(const std::string& name) {
    for (const chain_case& c : read_chain_cases())
        if (c.name == name) return c;
    std::fprintf(stderr, "%s: no case named %s\n", vectors_path("chain12.tsv").c_str(),
                 name.c_str());
    std::abort();
}

large_file_case read_large_file_case() {
    const std::string path = vectors_path("large_file.tsv");
    const std::vector<std::string> lines = read_lines(path);
    const std::vector<std::string> c =
        lines.size() > 1 ? split_tabs(lines[1]) : std::vector<std::string>{};
    if (c.size() < 5) {
        ADD_FAILURE() << path << ": missing, or its case has fewer than 5 fields";
        return {};
    }
    return {c[0], pattern251(std::strtoul(c[1].c_str(), nullptr, 10)),
            std::strtoull(c[2].c_str(), nullptr, 10),
            pattern251(std::strtoul(c[3].c_str(), nullptr, 10)), c[4]};
}

std::vector<named_file> read_named_files() {
    const std::vector<chain_case> cases = read_chain_cases();
    std::vector<named_file> out;
    const std::vector<std::string> lines = read_lines(vectors_path("file_names.tsv"));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> c = split_tabs(lines[i]);
        if (c.size() < 3) continue;
        for (const chain_case& k : cases)
            if (k.name == c[1]) out.push_back({c[0], k.message, k.fingerprint, c[2] == "yes"});
    }
    return out;
}

} // namespace testing_support
