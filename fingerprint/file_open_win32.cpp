// Windows: msvcrt's fopen asks for read access with read and write sharing
// (no delete sharing) and refuses a directory by itself.
#include "file_open.h"

std::FILE* open_for_reading(const char* path) { return std::fopen(path, "rb"); }
